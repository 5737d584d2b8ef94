// The Asset Packs pages over packs added as the host adds them: the list with
// its buttons and download words, linking and unlinking as undo steps, one
// pack's page with its credit card, files and sound previews, and the request
// by which another pane opens the view on a pack.
#include <string>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "editor/project/document_views.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/pack_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/tests/settings_view_fixture.h"
#include "editor/settings/view/voice_numbers.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"

namespace tvu::settings {
namespace {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Entries keep the order of the list. Each turn starts from a fresh entry with just its name and
// data set, so nothing carries over from the file before it.
std::vector<uint8_t> archiveOf(const Files& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, data] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data = data;
    zip.add(std::move(entry));
  }
  return zip.finish();
}

// Without an archive the pack is described by its manifest alone: the call then gets null and size
// 0, not a pointer into an empty vector.
bool addPack(const std::string& manifest, const std::vector<uint8_t>& archive = {}) {
  return tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()),
                       archive.empty() ? nullptr : archive.data(), static_cast<uint32_t>(archive.size()));
}

// A square wave with a period of 20 samples, ten at 0.5 and then ten at -0.5, so samples 0 to 9
// are high and 10 to 19 low. 441 samples hold 22 full periods and one more sample.
std::vector<uint8_t> beep() {
  std::vector<double> samples(441);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 20 < 10) ? 0.5 : -0.5;
  return tavlo_test::writeWav(samples);
}

// "forest": an installed pack of two pictures (one too wide for a picture), two sounds and a broken one.
void addForest(const std::string& extra = R"("author": "Ada", "licence": "CC0-1.0", "license": "CC0")") {
  const Files files = {{"tree.png", tavlo_test::solidPng(16, 16, 0x228822FFu)},
                       {"wide.png", tavlo_test::solidPng(3000, 10)},
                       {"chirp.wav", beep()},
                       {"hoot.wav", beep()},
                       {"broken.wav", {1, 2, 3, 4}}};
  // The extra members are spliced in after a trailing comma and before the closing brace, so they
  // must be at least one member without a comma at the end, or the manifest is no longer JSON. A
  // failed assertion here returns from this helper, not from the test that called it.
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest", "version": "1.2", "provider": "North Tiles", )" + extra +
                          "}",
                      archiveOf(files)));
}

// The pack library and the pending request belong to no single view and outlive each test, so the
// fixture clears both around the views it makes.
class AssetPacks : public SettingsViewTest {
 public:
  void SetUp() override { packs::resetLibrary(); }
  // The views are destroyed before the library they show is emptied. The pending request goes too,
  // because the next view made would otherwise take it, even in another test.
  void TearDown() override {
    SettingsViewTest::TearDown();
    packs::resetLibrary();
    ProjectSettingsView::openNextOn("");
  }
  // The last thing the view asked the host to open, as its kind, a space and its name. A null name
  // leaves the part after the space empty.
  static std::string opened(TVUViewHandle* handle) {
    const ProjectSettingsView& v = view(handle);
    return std::to_string(v.openKind) + " " + (v.openName.data != nullptr ? v.openName.data : "");
  }
};

TEST_F(AssetPacks, AnEmptyLibraryShowsTheIntroductionAlone) {
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  EXPECT_NE(itemWords(v).find("Ready-made assets for your games."), std::string::npos);
  EXPECT_TRUE(hasItem(v, "No asset packs are here yet."));
  // Going to the page of a pack that the library does not hold must still lay out, with the same
  // words as the empty list.
  view(v).goTo(kPagePack, "forest");
  EXPECT_TRUE(hasItem(v, "No asset packs are here yet."));
}

TEST_F(AssetPacks, ARemotePackIsDownloadedWithItsProgressShown) {
  const std::string digest(64, 'c');
  const std::string catalogue = R"({"base": "https://packs.invalid/", "packs": [{"id": "caves", "title": "Caves", )"
                                R"("path": "caves.tavlopack", "manifest": "caves.json", "size": 1500, )"
                                R"("manifestSize": 64, "sha256": ")" + digest + R"(", "manifestSha256": ")" + digest +
                                R"("}]})";
  ASSERT_EQ(tvu_packs_catalogue(catalogue.data(), static_cast<uint32_t>(catalogue.size())), 1u);
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  EXPECT_EQ(value(v, "packs.caves.download"), "Download \u00B7 1.5 KB");
  EXPECT_EQ(label(v, "packs.caves.download"), "Download Caves");
  // A pack without its files offers a download and no toggle, so it cannot be linked into a
  // project from this page yet.
  EXPECT_EQ(find(v, "packs.caves.toggle"), nullptr);
  EXPECT_TRUE(hasItem(v, "Its files are not here yet."));

  // The view does not fetch anything itself: the press leaves a request of kind 12 with the pack's
  // id, and the host reports back through the download calls used below.
  ASSERT_TRUE(press(v, "packs.caves.download"));
  EXPECT_EQ(opened(v), "12 caves");
  // Progress arrives in the library and not as an event to the view, so the view has to ask for
  // frames while a download runs.
  EXPECT_TRUE(view(v).wantsFrame());
  EXPECT_TRUE(hasItem(v, "Downloading\u2026 0%"));
  EXPECT_EQ(find(v, "packs.caves.download"), nullptr);
  EXPECT_EQ(find(v, "packs.caves.toggle"), nullptr);
  // 750 of 1500 bytes is the 50% expected below.
  tvu_packs_download_progress("caves", 750, 1500);
  tvu_view_frame(v, 0);  // the library's generation moved: the frame lays the page out again
  EXPECT_TRUE(hasItem(v, "Downloading\u2026 50%"));

  tvu_packs_download_failed("caves", packs::kFailedOffline);
  tvu_view_frame(v, 0);
  const packs::Pack& caves = *packs::find("caves");
  // The expected words come from the same function as the page's, so the test checks that the
  // reason is shown without fixing its wording.
  EXPECT_TRUE(hasItem(v, packs::downloadWords(caves)));
  EXPECT_EQ(value(v, "packs.caves.download"), "Try Again");
  // The first press left kind 12 and this same name behind. Clearing the kind makes sure that the
  // check below sees a new request and not the old one.
  view(v).openKind = 0;
  ASSERT_TRUE(press(v, "packs.caves.download"));
  EXPECT_EQ(opened(v), "12 caves");
  // The retry moves the pack from failed to downloading at the press itself, before the host has
  // reported any progress.
  EXPECT_EQ(tvu_packs_state("caves"), TVU_PACK_DOWNLOADING);
}

TEST_F(AssetPacks, AddingLinksThePackAsOneUndoStepAndTheGameGetsItsFiles) {
  addForest();
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  EXPECT_EQ(label(v, "packs.forest.toggle"), "Add Forest");
  EXPECT_EQ(value(v, "packs.forest"), packs::summary(*packs::find("forest")));
  ASSERT_TRUE(press(v, "packs.forest.toggle"));
  ASSERT_EQ(view(v).doc.packs.size(), 1u);
  EXPECT_EQ(view(v).doc.packs[0].version, "1.2");
  // The link records a revision beside the version; it is looked up in the link's raw JSON.
  EXPECT_NE(view(v).doc.packs[0].json.get("revision"), nullptr);
  EXPECT_EQ(label(v, "packs.forest.toggle"), "Remove Forest");
  const std::string shown = drawn(v);
  // The helper ends each drawn text with a line break, so searching with the break matches the end
  // of a text: "Remove" is found, while "Remove Forest" would not count.
  EXPECT_NE(shown.find("In Project\n"), std::string::npos);
  EXPECT_NE(shown.find("Remove\n"), std::string::npos);

  // One undo must take the whole link away, not just one of its members, and one redo must bring
  // it back.
  key(v, TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_EQ(view(v).doc.packIndex("forest"), kNoLink);
  EXPECT_EQ(label(v, "packs.forest.toggle"), "Add Forest");
  key(v, TVU_KEY_CHARACTER, TVU_MOD_COMMAND | TVU_MOD_SHIFT, 'Z');
  EXPECT_NE(view(v).doc.packIndex("forest"), kNoLink);

  // The main page names the link by its folder: the alias, else the id.
  TVUViewHandle* main = make(TVU_VIEW_SETTINGS);
  // The second view learns of the link only through the settings text taken from the first one.
  load(main, stored(v));
  EXPECT_NE(find(main, "settings.pack.forest.remove"), nullptr);
  EXPECT_TRUE(hasItem(main, "forest"));
  load(main, R"({"packs": [{"id": "forest", "title": "Forest", "alias": "woods"}]})");
  EXPECT_TRUE(hasItem(main, "woods"));

  // The host hands the new settings to the game and syncs it.
  game::Session& session = attach(v, stored(v));
  // Attaching has just written the settings with the link into the game's settings file. The sync
  // works from that, and each file lands under the link's folder, so "tree.png" becomes
  // "forest/tree.png".
  EXPECT_GT(tvu_packs_sync_game(game_), 0u);
  EXPECT_NE(session.file("forest/tree.png"), nullptr);
  EXPECT_NE(session.file("forest/chirp.wav"), nullptr);
}

TEST_F(AssetPacks, APackRowOpensItsPageAndBackReturnsToTheSameScroll) {
  // Six packs with only a manifest are here to make the list taller than the view.
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
    ASSERT_TRUE(addPack(std::string(R"({"id": ")") + id + R"(", "title": "Pack )" + id + R"("})"));
  }
  addForest();
  TVUViewHandle* v = make(TVU_VIEW_PACKS, 800, 500);
  ProjectSettingsView& s = view(v);
  s.ensureLayout();
  // More than 700 of content in a view 500 high leaves enough room that a scroll of 150 is not cut
  // short.
  ASSERT_GT(s.contentHeight, 700);
  s.setScroll(150);
  ASSERT_TRUE(press(v, "packs.forest"));
  EXPECT_EQ(s.page, kPagePack);
  EXPECT_EQ(s.packId, "forest");
  EXPECT_EQ(s.pageTitle(), "Forest");
  // The pack's page starts at its own top; the list's 150 is kept aside until the way back.
  EXPECT_EQ(s.scrollY, 0);
  press(v, "packs.back");
  EXPECT_EQ(s.page, kPagePacks);
  EXPECT_EQ(s.scrollY, 150);

  // A press on a card's button is the button's, not the row's.
  s.setScroll(0);
  const Target* add = find(v, "packs.a.toggle");
  ASSERT_NE(add, nullptr);
  // Real events at the button's middle are needed here, since the press helper activates a target
  // directly and would skip the choice between the button and the row beneath it. Targets are
  // placed in page coordinates, which match the view's only because the scroll was set to 0
  // before.
  const float x = (add->x0 + add->x1) / 2;
  const float y = (add->y0 + add->y1) / 2;
  send(v, TVU_EVENT_PRESS, x, y);
  send(v, TVU_EVENT_RELEASE, x, y);
  EXPECT_EQ(s.page, kPagePacks);
  EXPECT_NE(s.doc.packIndex("a"), kNoLink);
}

TEST_F(AssetPacks, TheCreditCardSaysWhatTheLicenceAsks) {
  struct Case {
    const char* name;
    const char* members;
    const char* words;  // a piece of the explanation; null: no card
    bool copies;        // a "Copy the Credit" button
  };
  const Case cases[] = {
      {"CC0 by its author", R"("author": "Ada", "licence": "CC0-1.0")", "Ada made this and gave it to everyone (CC0).",
       false},
      {"no licence and no credit needed, named by its provider",
       R"("provider": "North Tiles", "credit": "Trees by North Tiles")",
       "North Tiles made this and gave it to everyone (CC0).", true},
      {"a licence asking for credit", R"("author": "Ada", "licence": "CC-BY-4.0", "creditRequired": true, )"
                                      R"("credit": "Forest by Ada, CC BY 4.0")",
       "Ada made this. If your game uses it, it must give the credit below.", true},
      {"neither author, provider nor credit", R"("licence": "CC0-1.0")", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one id, so each must start from an empty library or it could read the
    // members of the case before it.
    packs::resetLibrary();
    ASSERT_TRUE(addPack(std::string(R"({"id": "forest", "title": "Forest", )") + c.members +
                        "}"));
    TVUViewHandle* v = make(TVU_VIEW_PACKS);
    view(v).goTo(kPagePack, "forest");
    const std::string words = itemWords(v);
    // Both sides are compared as truth values, so the case with null words also proves that the
    // card's heading is absent.
    EXPECT_EQ(words.find("Who made it, and how you may use it") != std::string::npos, c.words != nullptr);
    if (c.words != nullptr) {
      EXPECT_NE(words.find(c.words), std::string::npos) << words;
    }
    // The copy button depends on there being a credit text, not on the credit being required: the
    // second case has the button without the requirement.
    EXPECT_EQ(find(v, "packs.forest.credit") != nullptr, c.copies);
  }
  // A required credit shows its chip on both pages.
  packs::resetLibrary();
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest", "creditRequired": true, "credit": "c"})"));
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  EXPECT_TRUE(hasItem(v, "Credit required"));
  view(v).goTo(kPagePack, "forest");
  EXPECT_TRUE(hasItem(v, "Credit required"));
}

TEST_F(AssetPacks, TheSourceAndTheCreditGoToTheHost) {
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest", "author": "Ada", "credit": "Forest by Ada", )"
                      R"("sourceURL": "https://art.invalid/forest"})"));
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  view(v).goTo(kPagePack, "forest");
  EXPECT_EQ(label(v, "packs.forest.source"), "Source \u2197");
  ASSERT_TRUE(press(v, "packs.forest.credit"));
  // A view holds one request at a time and the next press replaces it, so each request is checked
  // right after its press. The credit goes out as kind 7 and the source address as kind 5.
  EXPECT_EQ(opened(v), "7 Forest by Ada");
  ASSERT_TRUE(press(v, "packs.forest.source"));
  EXPECT_EQ(opened(v), "5 https://art.invalid/forest");
}

TEST_F(AssetPacks, FilesAreListedByKindWithTheirSizes) {
  addForest();
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  view(v).goTo(kPagePack, "forest");
  EXPECT_TRUE(hasItem(v, "Images"));
  EXPECT_TRUE(hasItem(v, "Sounds"));
  EXPECT_FALSE(hasItem(v, "Fonts"));
  EXPECT_TRUE(hasItem(v, "In your code: forest/tree.png"));
  // The size in pixels is known for the wide image as well, although it gets no picture.
  EXPECT_EQ(value(v, "packs.forest.file.wide.png"), "3000 \u00D7 10");
  EXPECT_EQ(value(v, "packs.forest.file.tree.png"), "16 \u00D7 16");
  // Besides the cover only the small picture is drawn: the wide one has none.
  const packs::Pack& forest = *packs::find("forest");
  uint32_t pictures = 0;
  for (const PageItem& item : view(v).items) {
    // The cover is told apart by its picture number. The final count of one also shows that the
    // cover's number differs from that of tree.png, which would otherwise be skipped here.
    if (item.kind == kItemPicture && item.value != forest.cover) {
      EXPECT_EQ(item.value, forest.asset("tree.png")->picture);
      ++pictures;
    }
  }
  EXPECT_EQ(pictures, 1u);
  // Zero is the number of an asset without a picture.
  EXPECT_EQ(forest.asset("wide.png")->picture, 0u);
  // Sounds have play buttons; pictures do not.
  EXPECT_EQ(label(v, "packs.forest.play.chirp.wav"), "Play chirp.wav");
  EXPECT_EQ(find(v, "packs.forest.play.tree.png"), nullptr);
}

TEST_F(AssetPacks, APlayButtonPlaysStopsAndSwitchesSounds) {
  addForest();
  TVUViewHandle* v = make(TVU_VIEW_PACKS);
  game::Session& session = attach(v, "{}");
  ProjectSettingsView& s = view(v);
  s.goTo(kPagePack, "forest");
  ASSERT_TRUE(press(v, "packs.forest.play.chirp.wav"));
  EXPECT_TRUE(session.audition.playing());
  // The voice number ties a playing sound to the view that started it, and is what lets several
  // views share the session's one audition player.
  EXPECT_EQ(session.audition.lastVoice(), voiceNumberIfKnown(&s));
  EXPECT_TRUE(s.playingHere());
  EXPECT_EQ(label(v, "packs.forest.play.chirp.wav"), "Stop chirp.wav");
  // Frames are wanted during playback because the button's label has to follow a player that can
  // change without any event to the view.
  EXPECT_TRUE(s.wantsFrame());

  // One press switches: the first sound's button goes back to "Play" without having to be stopped.
  // Pressing the button of the sound that is playing stops it.
  ASSERT_TRUE(press(v, "packs.forest.play.hoot.wav"));
  EXPECT_EQ(label(v, "packs.forest.play.chirp.wav"), "Play chirp.wav");
  EXPECT_EQ(label(v, "packs.forest.play.hoot.wav"), "Stop hoot.wav");
  ASSERT_TRUE(press(v, "packs.forest.play.hoot.wav"));
  EXPECT_FALSE(session.audition.playing());
  EXPECT_EQ(label(v, "packs.forest.play.hoot.wav"), "Play hoot.wav");

  // A sound that does not decode stays silent.
  press(v, "packs.forest.play.broken.wav");
  EXPECT_FALSE(session.audition.playing());
  EXPECT_EQ(s.previewPlay, 0u);

  // Another view's sound is not this view's to show as playing.
  ASSERT_TRUE(press(v, "packs.forest.play.chirp.wav"));
  // The same clip is started again, this time from the session and not by this view, so it is the
  // owner and not the clip that must decide the label.
  session.audition.play(session.audition.lastClip(), 0, 7);
  tvu_view_frame(v, 0);
  EXPECT_EQ(label(v, "packs.forest.play.chirp.wav"), "Play chirp.wav");
}

TEST_F(AssetPacks, ARequestOpensTheNextViewOnAPackOnlyWhereItFits) {
  addForest();
  // The request must be set before the view is made, because the view takes it while it is being
  // created.
  ProjectSettingsView::openNextOn("pack:forest");
  TVUViewHandle* packsView = make(TVU_VIEW_PACKS);
  EXPECT_EQ(view(packsView).page, kPagePack);
  EXPECT_EQ(view(packsView).packId, "forest");
  TVUViewHandle* again = make(TVU_VIEW_PACKS);
  EXPECT_EQ(view(again).page, kPagePacks);  // taken once

  // A request for an unknown pack does not open an empty pack page; the view starts on its list.
  ProjectSettingsView::openNextOn("pack:nothing");
  EXPECT_EQ(view(make(TVU_VIEW_PACKS)).page, kPagePacks);
  ProjectSettingsView::openNextOn("credits");
  TVUViewHandle* notHere = make(TVU_VIEW_PACKS);
  EXPECT_EQ(view(notHere).page, kPagePacks);
  EXPECT_FALSE(view(notHere).scrollToCredits);
  ProjectSettingsView::openNextOn("pack:forest");
  EXPECT_EQ(view(make(TVU_VIEW_SETTINGS)).page, kPageMain);
  // A request that does not fit is used up as well, so it cannot surprise a later view.
  EXPECT_EQ(ProjectSettingsView::nextOn(), "");

  // "credits" before Project Settings scrolls its Credits heading to the top.
  ProjectSettingsView::openNextOn("credits");
  TVUViewHandle* main = make(TVU_VIEW_SETTINGS, 800, 420);
  ProjectSettingsView& s = view(main);
  // Where the heading lies is known only once the page is laid out, so the layout does the
  // scrolling and then clears the flag. Later layouts thus leave the user's own scroll alone.
  s.ensureLayout();
  const Target* heading = find(main, "settings.section.credits");
  ASSERT_NE(heading, nullptr);
  EXPECT_GT(s.scrollY, 0);
  // The heading's position is in page coordinates; less the scroll, it must sit just under the
  // header, where content normally begins.
  EXPECT_EQ(heading->y0 - s.scrollY, s.headerBottom + kContentTop);
  EXPECT_FALSE(s.scrollToCredits);
}

}  // namespace
}  // namespace tvu::settings
