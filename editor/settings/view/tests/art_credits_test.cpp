// The Art and Credits sections of the main page and their pages: what a
// project's starter art and borrowed files show, the style change as one step
// of the project's files with its note and undo, the thanks field and the
// CREDITS.txt preview.
#include <string>
#include <vector>

#include "editor/assets/art_record.h"
#include "editor/assets/art_request.h"
#include "editor/project/document_views.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/view/tests/settings_view_fixture.h"
#include "test-support/pack_library_add.h"

namespace tvu::settings {
namespace {

// Passes the length along with the bytes, so the text needs no terminator and may be empty.
void setText(game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes == nullptr ? std::string("<none>") : std::string(bytes->begin(), bytes->end());
}

class ArtAndCredits : public LibraryViewTest {
 public:
  // A project made with starter art in the given style; the view is attached and holds its settings.
  game::Session& artProject(TVUViewHandle* v, const std::string& style, uint32_t seed = 0) {
    // The order matters: the session is attached first, art::apply then writes the pictures and
    // the art record into it, and the stored settings are loaded last so that the view's document
    // holds that record too.
    game::Session& session = attach(v, "{}");
    art::Request request;
    // The style is pasted into the JSON without escaping, so it has to be a plain identifier such
    // as "pixel".
    const std::string text = R"({"art":{"style":")" + style + R"(","seed":)" + std::to_string(seed) +
                             R"(,"roles":[{"role":"hero"},{"role":"coin"}]}})";
    EXPECT_TRUE(art::readRequest(text.c_str(), &request));
    EXPECT_TRUE(art::apply(session, request, "2026-01-02T03:04:05Z"));
    load(v, storedFile(session));
    return session;
  }
  // Lists the pictures in the order of the art record. Callers rely on that order when they take
  // front() as their sample or pair the names with texts saved by index.
  static std::vector<std::string> artFiles(game::Session& session) {
    art::Record record;
    EXPECT_TRUE(art::readRecord(session, &record));
    std::vector<std::string> names;
    for (const art::Record::FileHash& file : record.files) names.push_back(file.name);
    return names;
  }
};

// Covers settings with no record, a record that is not an object and one with an unknown style.
// Each has to hide the whole section, not show it with blanks.
TEST_F(ArtAndCredits, TheArtSectionShowsOnlyForAReadableRecord) {
  for (const char* settings : {"{}", R"({"art": 5})", R"({"art": {"style": "crayon"}})"}) {
    SCOPED_TRACE(settings);
    TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
    attach(v, settings);
    load(v, settings);
    EXPECT_EQ(find(v, "settings.section.art"), nullptr);
    EXPECT_EQ(find(v, "settings.art.change"), nullptr);
    // Called directly because there is no button to press. The page must stay on the main one even
    // when the request comes by another way.
    view(v).openArt();
    EXPECT_EQ(view(v).page, kPageMain);
  }
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = artProject(v, "pixel");
  ASSERT_NE(find(v, "settings.section.art"), nullptr);
  EXPECT_EQ(value(v, "settings.art.style"), "Pixel");
  EXPECT_EQ(find(v, "settings.art.seed"), nullptr);
  const size_t files = artFiles(session).size();
  ASSERT_GT(files, 0u);
  EXPECT_EQ(label(v, "settings.art.pictures"), std::to_string(files) + " still the style\u2019s");
  // An edited picture is named as the person's own.
  const std::string first = artFiles(session).front();
  setText(session, first, "mine");
  // The frame lets the view notice the file write before the label is read again.
  tvu_view_frame(v, 0);
  EXPECT_NE(label(v, "settings.art.pictures").find("1 you made (" + first + ")"), std::string::npos);
}

TEST_F(ArtAndCredits, TheArtPageProposesAnotherStyleAndSeed) {
  // The first two fields describe the project, and the last two what the page should offer when it
  // opens. The proposed style is the number held in artStyle, where 0 is pixel, 1 generated, 3
  // flat and 4 placeholders.
  struct Case {
    const char* style;
    uint32_t seed;
    uint8_t proposed;
    uint32_t proposedSeed;
  };
  const Case cases[] = {
      {"pixel", 0, 1, 4},         // generated, with the first curated seed
      {"generated", 4, 0, 10},    // pixel, with the seed after the project's
      {"flat", 0, 4, 4},          // placeholders
      {"placeholders", 0, 0, 4},  // pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
    artProject(v, c.style, c.seed);
    ASSERT_TRUE(press(v, "settings.art.change"));
    EXPECT_EQ(view(v).page, kPageArt);
    EXPECT_EQ(view(v).artStyle, c.proposed);
    EXPECT_EQ(view(v).artSeed, c.proposedSeed);
  }
}

// Uses the generation of the cover's pixels as evidence: it stays the same when the page is merely
// laid out again and changes once the style or seed does.
TEST_F(ArtAndCredits, TheArtPageMakesItsPicturesOnceForAChoice) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  artProject(v, "pixel");
  ProjectSettingsView& s = view(v);
  press(v, "settings.art.change");
  EXPECT_NE(find(v, "settings.art.style.generated")->flags & kTargetSelected, 0u);
  const size_t made = s.pictures.size();
  ASSERT_GE(made, 5u);
  // The view's own pictures are numbered from kOwnPictures upwards, so the first is the cover, and
  // the number just past the last one must give null instead of reading beyond the list.
  const TVUPixels* cover = s.pixels(kOwnPictures);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->width, 320u);
  EXPECT_EQ(cover->height, 180u);
  const uint32_t generation = cover->generation;
  EXPECT_EQ(s.pixels(kOwnPictures + static_cast<uint32_t>(made)), nullptr);
  s.edited();
  s.ensureLayout();
  EXPECT_EQ(s.pixels(kOwnPictures)->generation, generation);  // laid out again, not made again

  // "Another" picks the generated tile with the next seed and makes the previews again.
  press(v, "settings.art.style.flat");
  EXPECT_EQ(s.artStyle, 3);
  press(v, "settings.art.another");
  EXPECT_EQ(s.artStyle, 1);
  // The seed was 4 when the page opened, as for any pixel project with seed 0, and picking flat
  // left it alone. "Another" therefore moves on from 4, which the table in the test above puts at
  // 10.
  EXPECT_EQ(s.artSeed, art::nextSeed(4));
  s.ensureLayout();
  EXPECT_NE(s.pixels(kOwnPictures)->generation, generation);

  press(v, "settings.art.cancel");
  EXPECT_EQ(s.page, kPageMain);
}

// A picture whose content no longer matches its record counts as the person's own and is kept.
// With all of them edited the page has nothing left to make, so it has to explain why and disable
// the apply button.
TEST_F(ArtAndCredits, NothingToMakeWhenThePersonEditedEveryPicture) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = artProject(v, "pixel");
  const std::vector<std::string> files = artFiles(session);
  for (const std::string& name : files) setText(session, name, "edited " + name);
  press(v, "settings.art.change");
  const std::string words = itemWords(v);
  EXPECT_NE(words.find("Nothing to make again in Generated."), std::string::npos) << words;
  EXPECT_NE(words.find("Kept as you made them \u00B7 " + std::to_string(files.size())), std::string::npos);
  EXPECT_NE(words.find("changed since it was made"), std::string::npos);
  const Target* apply = find(v, "settings.art.apply");
  ASSERT_NE(apply, nullptr);
  EXPECT_NE(apply->flags & kTargetDisabled, 0u);
  // The press must be refused as well as drawn disabled, and the page stays open so that another
  // style can be picked.
  EXPECT_FALSE(press(v, "settings.art.apply"));
  EXPECT_EQ(view(v).page, kPageArt);
}

// The change touches many pictures and the settings at once, yet has to land as a single step. The
// texts saved up front let the test compare each picture after the undo, and the settings text
// shows that the record went back with them.
TEST_F(ArtAndCredits, ChangingTheStyleIsOneStepThatUndoPutsBack) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = artProject(v, "pixel");
  const std::vector<std::string> files = artFiles(session);
  std::vector<std::string> before;
  for (const std::string& name : files) before.push_back(textOf(session.file(name)));
  const std::string settingsBefore = storedFile(session);

  press(v, "settings.art.change");
  // None of the pictures was edited, so the number made again equals the number in the record.
  const std::string heading = "Made again in Generated \u00B7 " + std::to_string(files.size());
  EXPECT_NE(itemWords(v).find(heading), std::string::npos) << itemWords(v);
  ASSERT_TRUE(press(v, "settings.art.apply"));
  ProjectSettingsView& s = view(v);
  EXPECT_EQ(s.page, kPageMain);
  EXPECT_EQ(s.noteText, "Art changed to Generated \u00B7 " + std::to_string(files.size()) + " pictures made again");
  EXPECT_EQ(label(v, "mechanics.note.undo"), "Undo Changing the Art to Generated");
  EXPECT_NE(drawn(v).find(s.noteText), std::string::npos);
  EXPECT_EQ(value(v, "settings.art.style"), "Generated");  // the view followed the journal
  // One sample is enough to show that new pictures were written. The undo below is checked against
  // all of them.
  EXPECT_NE(textOf(session.file(files.front())), before.front());

  ASSERT_TRUE(press(v, "mechanics.note.undo"));
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(textOf(session.file(files[i])), before[i]) << files[i];
  art::Record record;
  ASSERT_TRUE(art::readRecord(session, &record));
  // Style 0 is pixel, the style the project was made with.
  EXPECT_EQ(record.style, 0u);
  EXPECT_EQ(storedFile(session), settingsBefore);
  EXPECT_TRUE(s.noteText.empty());
  EXPECT_EQ(find(v, "mechanics.note.undo"), nullptr);
  EXPECT_EQ(value(v, "settings.art.style"), "Pixel");
  // Redo goes through the keyboard, since the note and its undo button are gone by now.
  key(v, TVU_KEY_CHARACTER, TVU_MOD_COMMAND | TVU_MOD_SHIFT, 'z');
  EXPECT_EQ(value(v, "settings.art.style"), "Generated");
}

// A project with two copied pack files and the record of one that is gone.
game::Session& creditedProject(SettingsViewTest& test, TVUViewHandle* v) {
  const std::vector<uint8_t> hero = {1, 2, 3};
  game::Session& session = test.attach(
      v, R"({"assets":[{"id":"H","name":"hero.png"},{"id":"C","name":"coin.png"},{"id":"G","name":"gone.png"}]})");
  session.setFile("hero.png", hero.data(), hero.size());
  setText(session, "coin.png", "coin");
  setText(session, ".credits.json",
          R"({"files":{)"
          R"("H":{"name":"hero.png","from":{"id":"forest","title":"Forest","file":"hero.png"},)"
          R"("author":"Ada","licence":"CC-BY-4.0","arrived":")" + credits::hashOf(hero) + R"("},)"
          R"("C":{"name":"coin.png","from":{"id":"forest","file":"coins.png","frame":[0,0,16,8],)"
          R"("author":"Bo","licence":"CC0-1.0"},"arrived":"sha256:0"},)"
          R"("G":{"name":"gone.png","from":{"id":"forest","file":"gone.png"},"author":"Cy"}}})");
  return session;
}

TEST_F(ArtAndCredits, CopiedFilesShowWhereTheyCameFromOnWhatTermsAndWhetherTheyChanged) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = creditedProject(*this, v);
  EXPECT_TRUE(hasItem(v, "Files you copied from packs"));
  EXPECT_EQ(label(v, "settings.credits.file.hero.png"),
            "hero.png, from Forest, Ada \u00B7 CC BY 4.0 \u00B7 credit required, Unchanged");
  // With no title in the record the pack's id stands in, and the frame [0,0,16,8] is described by
  // its last two numbers, 16 wide and 8 high. CC0 asks for no credit, so that remark is absent.
  EXPECT_EQ(label(v, "settings.credits.file.coin.png"),
            "coin.png, from forest \u00B7 a 16 \u00D7 8 frame, Bo \u00B7 CC0, Changed");
  EXPECT_EQ(find(v, "settings.credits.file.gone.png"), nullptr);
  EXPECT_FALSE(hasItem(v, "Nothing in this project was made by someone else yet."));

  // Editing a copy turns its badge; a write the credits do not read leaves the rows as they were.
  setText(session, "hero.png", "drawn over");
  tvu_view_frame(v, 0);
  EXPECT_NE(label(v, "settings.credits.file.hero.png").find(", Changed"), std::string::npos);
  // The credits carry a key of their own, so a write to an unrelated file such as storage.json
  // does not have them worked out again.
  const uint64_t key = view(v).credits.key;
  setText(session, "storage.json", "{}");
  tvu_view_frame(v, 0);
  EXPECT_EQ(view(v).credits.key, key);
}

TEST_F(ArtAndCredits, LinkedPacksAndMechanicsAreCreditedAndAnEmptyListSaysSo) {
  TVUViewHandle* bare = make(TVU_VIEW_SETTINGS);
  EXPECT_TRUE(hasItem(bare, "Nothing in this project was made by someone else yet."));
  // This view has no session attached, so there is no project to store the thanks in and the field
  // is disabled.
  EXPECT_NE(find(bare, "settings.credits.thanks")->flags & kTargetDisabled, 0u);

  const std::string manifest = R"({"id": "forest", "title": "Forest", "author": "Ada", "licence": "CC-BY-4.0"})";
  // The settings link the pack by id and title alone. The author and licence in the expected label
  // come from this manifest in the library.
  ASSERT_TRUE(tavlo_test::addPack(manifest));
  const std::string settings =
      R"({"title": "Hop", "packs": [{"id": "forest", "title": "Forest"}], "mechanics": [{"id": "jump"}]})";
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  attach(v, settings);
  load(v, settings);
  const std::string words = itemWords(v);
  EXPECT_NE(words.find("Everything in Hop that someone else made."), std::string::npos) << words;
  EXPECT_TRUE(hasItem(v, "Packs your game reads"));
  EXPECT_EQ(label(v, "settings.credits.pack.0"), "Forest, by Ada \u00B7 CC BY 4.0");
  // The mechanic is linked by id with nothing else, so its id serves as the label.
  EXPECT_EQ(label(v, "settings.credits.mechanic.jump"), "jump");
  EXPECT_FALSE(hasItem(v, "Nothing in this project was made by someone else yet."));
}

// The preview is compared with credits::projectText for the same session, so the page cannot drift
// from the text that function gives.
TEST_F(ArtAndCredits, ThePreviewShowsTheCreditsTextAnExportCarries) {
  TVUViewHandle* empty = make(TVU_VIEW_SETTINGS);
  attach(empty, "{}");
  press(empty, "settings.credits.preview");
  EXPECT_EQ(view(empty).page, kPageCredits);
  EXPECT_EQ(view(empty).pageTitle(), "CREDITS.txt");
  EXPECT_TRUE(hasItem(empty, "Nothing in this project was made by someone else yet."));

  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = creditedProject(*this, v);
  press(v, "settings.credits.preview");
  const std::string text = credits::projectText(session);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(label(v, "settings.credits.text"), text);
  EXPECT_TRUE(hasItem(v, "Credits"));
  size_t lines = 0;
  for (const PageItem& item : view(v).items) {
    if (item.kind != kItemCodeColour) continue;
    ++lines;
    // Each line of the text is its own item, and a value other than 0 marks exactly the lines
    // indented by two spaces.
    EXPECT_EQ(item.value != 0, item.text.starts_with("  ")) << item.text;
  }
  // Guards the loop above, which would pass without checking anything if the page had no such
  // items.
  EXPECT_GT(lines, 3u);
  press(v, "packs.back");
  EXPECT_EQ(view(v).page, kPageMain);
}

// A project folder keeps no ".credits.json"; its starter art is still credited,
// in the section and in the preview, from the settings' art record.
TEST_F(ArtAndCredits, AFolderWithoutACreditsFileStillCreditsItsStarterArt) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = artProject(v, "pixel");
  // Null bytes take the credits file out of the session, so what the section and the preview show
  // afterwards has to come from the art record in the settings.
  session.setFile(credits::kCreditsFile, nullptr, 0);
  tvu_view_frame(v, 0);
  EXPECT_FALSE(hasItem(v, "Nothing in this project was made by someone else yet."));
  const std::string hero = artFiles(session).front();
  EXPECT_EQ(label(v, ("settings.credits.file." + hero).c_str()),
            hero + ", from The house art family, Brennock \u00B7 CC0, Unchanged");
  const std::string text = credits::projectText(session);
  EXPECT_TRUE(text.starts_with("- The house art family by Brennock, CC0\n")) << text;
  press(v, "settings.credits.preview");
  EXPECT_EQ(label(v, "settings.credits.text"), text);
}

// The thanks are stored in the project's ".credits.json" rather than in the settings, yet they
// must follow the view's undo like any settings edit. A cancelled edit may not even create the
// file.
TEST_F(ArtAndCredits, TheThanksFieldIsOneUndoStepAndACancelIsNone) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = attach(v, "{}");
  type(v, "settings.credits.thanks", "Mum", kFieldCancelled);
  EXPECT_EQ(session.file(".credits.json"), nullptr);
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);

  type(v, "settings.credits.thanks", "Mum");
  EXPECT_NE(textOf(session.file(".credits.json")).find("\"thanks\": \"Mum\""), std::string::npos)
      << textOf(session.file(".credits.json"));
  EXPECT_EQ(value(v, "settings.credits.thanks"), "Mum");
  // The state reads 0 with nothing to undo or redo, 1 once a step can be undone, and 2 after the
  // undo, when it can only be redone.
  EXPECT_EQ(documentEditState(viewOf(v)), 1u);
  key(v, TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_EQ(textOf(session.file(".credits.json")).find("Mum"), std::string::npos);
  EXPECT_EQ(value(v, "settings.credits.thanks"), "");
  EXPECT_EQ(documentEditState(viewOf(v)), 2u);
}

}  // namespace
}  // namespace tvu::settings
