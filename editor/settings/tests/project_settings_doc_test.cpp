// The settings document's reading and writing: defaults, the modelled keys'
// rules, unknown keys kept, and a text that reads back to itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {
namespace {

bool loadText(ProjectSettingsDoc& doc, std::string_view text) { return doc.load(text.data(), text.size()); }

// The value found belongs to the local document, so it is written out as text before the document
// goes. "(none)" is not JSON, so a missing value cannot be mistaken for a stored null.
std::string compactAt(const std::string& text, const std::vector<std::string>& path) {
  ProjectSettingsDoc doc;
  EXPECT_TRUE(loadText(doc, text));
  const sound::Json* value = doc.kept(path);
  return value != nullptr ? sound::jsonWrite(*value) : std::string("(none)");
}

// A load that fails still leaves a document that can be used and written. Only the runtime and the
// main script are always in the text; a size left at its default is not written.
TEST(ProjectSettingsDoc, ANonObjectLoadsAsTheDefaultsWithTwoKeys) {
  ProjectSettingsDoc doc;
  EXPECT_FALSE(loadText(doc, "[1]"));
  EXPECT_FALSE(doc.loaded);
  EXPECT_EQ(doc.json(),
            "{\n"
            "  \"experimental\" : {\n"
            "    \"runtime\" : \"tavlo-script\"\n"
            "  },\n"
            "  \"player\" : {\n"
            "    \"main\" : {\n"
            "      \"name\" : \"main.py\"\n"
            "    }\n"
            "  }\n"
            "}");
  // One document takes all the bad texts in turn, so each failed load has to leave the defaults in
  // place again.
  for (const char* bad : {"", "{", "\"text\"", "nul"}) {
    EXPECT_FALSE(loadText(doc, bad)) << bad;
    EXPECT_EQ(doc.width, 320);
    EXPECT_EQ(doc.mainScript, "main.py");
  }
  // Null with a length above zero is refused and not read.
  EXPECT_FALSE(doc.load(nullptr, 4));
}

// Each row looks for pieces of the written text and for pieces that must be gone. The text is then
// loaded and written once more and has to come out the same, so whatever a first load puts right
// is settled by the first write.
TEST(ProjectSettingsDoc, LoadCasesReadTheirValuesAndWriteTextThatReadsBackToItself) {
  struct Case {
    const char* name;
    const char* text;
    // These match the writer's own form, with a space on both sides of the colon; a piece without
    // the spaces would never be found.
    std::vector<std::string> present;  // texts the written file holds
    std::vector<std::string> absent;   // texts it does not
  };
  // Numbers out of range go two ways: 1e12 is held to 2147483647, the largest 32-bit value, while
  // 1e999 is too large for a double and falls back to the default, 180 for the height or 0.5 for
  // an intensity. An old "name" becomes the title only if it is text and no title is there;
  // otherwise it stays as an unknown key.
  const Case cases[] = {
      {"size with only a width", R"({"sceneSize":{"width":2000}})",
       {"\"height\" : 180", "\"width\" : 2000"}, {}},
      {"palette in the wrong case", R"({"defaultPalette":"PICO8"})", {}, {"defaultPalette"}},
      {"palette of no name", R"({"defaultPalette":"nope"})", {}, {"defaultPalette"}},
      {"a known palette stays", R"({"defaultPalette":"gameboy"})", {"\"defaultPalette\" : \"gameboy\""}, {}},
      {"soundfont quality", R"({"midiSoundfontQuality":3,"title":"T"})", {"\"title\" : \"T\""},
       {"midiSoundfontQuality"}},
      {"render switch of 1 and a true intensity", R"({"render":{"enabled":1,"bloom":{"intensity":true}}})",
       {"\"intensity\" : 1", "\"enabled\" : true"}, {"\"enabled\" : 1"}},
      {"a string among the packs", R"({"packs":["x",{"id":"p","z":[1,2],"a":{"k":null}}]})",
       {"\"id\" : \"p\""}, {"\"x\""}},
      {"experimental with more", R"({"experimental":{"runtime":"x","more":1}})",
       {"\"runtime\" : \"tavlo-script\""}, {"\"more\"", "\"x\""}},
      {"player with more", R"({"player":{"main":{"name":"a.py","displayName":"A","z":1},"other":2}})",
       {"\"displayName\" : \"A\"", "\"name\" : \"a.py\""}, {"\"z\"", "\"other\""}},
      {"unknown keys", R"({"music":[1,2.5],"tavlo":"26.8","meta":{"origin":{"id":"x"}},"art":{"seed":3},)"
                       R"("assets":[{"id":"u","name":"a.png"}]})",
       {"\"music\"", "2.5", "\"tavlo\" : \"26.8\"", "\"seed\" : 3", "\"name\" : \"a.png\""}, {}},
      {"a size past 32 bits and one not finite", R"({"sceneSize":{"width":1e12,"height":-1e999}})",
       {"\"width\" : 2147483647", "\"height\" : 180"}, {"null"}},
      {"an intensity not finite", R"({"render":{"bloom":{"enabled":true,"intensity":1e999}}})",
       {"\"intensity\" : 0.5"}, {"null"}},
      {"an old name and no title", R"({"name":"Old Game"})", {"\"title\" : \"Old Game\""}, {"\"name\" : \"Old Game\""}},
      {"an old name beside a title", R"({"name":"Old","title":"New"})", {"\"title\" : \"New\"", "\"name\" : \"Old\""},
       {}},
      {"an old name that is no text", R"({"name":3})", {"\"name\" : 3"}, {"\"title\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectSettingsDoc doc;
    ASSERT_TRUE(loadText(doc, c.text));
    const std::string written = doc.json();
    for (const std::string& text : c.present) EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
    for (const std::string& text : c.absent) EXPECT_EQ(written.find(text), std::string::npos) << text << "\n" << written;
    ProjectSettingsDoc again;
    ASSERT_TRUE(loadText(again, written));
    EXPECT_EQ(again.json(), written);
  }
}

// Reading is more lenient than writing: a value of the wrong type falls back to a default or is
// converted, and the load still succeeds.
TEST(ProjectSettingsDoc, ModelledValuesReadAsTheirKeysSay) {
  ProjectSettingsDoc doc;
  ASSERT_TRUE(loadText(doc, R"({"sceneSize":{"width":2000},"defaultPalette":"PICO8",
      "render":{"enabled":1,"bloom":{"intensity":true},"vignette":{"enabled":true,"intensity":0.25}},
      "packs":["x",{"id":"p","title":"P","version":2,"alias":"a"}],
      "mechanics":[{"id":"jump","module":"hop"},{"id":"dash"},"y"],
      "experimental":{"runtime":"x","more":1},"title":7,"creator":"Me"})"));
  // 2000 is past the 1920 that a typed width is held to, yet a loaded one stays as it is. The
  // height is missing and takes its default.
  EXPECT_EQ(doc.width, 2000);
  EXPECT_EQ(doc.height, 180);
  EXPECT_EQ(doc.defaultPalette, "pico8");
  EXPECT_TRUE(doc.effectsOn);
  // Effects are found by index: 0 is bloom, 1 scanlines and 3 vignette. Bloom has an intensity but
  // no "enabled", so it stays off while true reads as 1. Scanlines are not in the text and keep
  // the default of 0.5.
  EXPECT_FALSE(doc.effects[0].on);
  EXPECT_EQ(doc.effects[0].intensity, 1);
  EXPECT_TRUE(doc.effects[3].on);
  EXPECT_EQ(doc.effects[3].intensity, 0.25);
  EXPECT_EQ(doc.effects[1].intensity, 0.5);
  // The string "x" is no link and is dropped, so "p" moves up to index 0.
  ASSERT_EQ(doc.packs.size(), 1u);
  EXPECT_EQ(doc.packs[0].id, "p");
  EXPECT_EQ(doc.packs[0].title, "P");
  EXPECT_EQ(doc.packs[0].version, "");  // not a string
  EXPECT_EQ(doc.packs[0].alias, "a");
  ASSERT_EQ(doc.mechanics.size(), 2u);
  EXPECT_EQ(doc.mechanics[0].module, "hop");
  // A mechanic without a module uses its id.
  EXPECT_EQ(doc.mechanics[1].module, "dash");
  EXPECT_EQ(doc.packIndex("p"), 0u);
  EXPECT_EQ(doc.packIndex("q"), kNoLink);
  EXPECT_EQ(doc.mechanicIndex("dash"), 1u);
  // The field holds what the file said, although the written text has "tavlo-script" whatever was
  // loaded.
  EXPECT_EQ(doc.runtime, "x");
  EXPECT_EQ(doc.title, "");
  EXPECT_EQ(doc.creator, "Me");
  EXPECT_EQ(*doc.textField(Field::creator), "Me");
  // The scene size is not a text, so there is no string to point to.
  EXPECT_EQ(doc.textField(Field::sceneSize), nullptr);
}

TEST(ProjectSettingsDoc, LinksAndKeptValuesComeBackMemberForMember) {
  const std::string text =
      R"({"packs":[{"z":1,"id":"p","a":{"y":true,"b":[1,{"q":null}]}}],"meta":{"origin":{"b":1,"a":2}}})";
  EXPECT_EQ(compactAt(text, {"meta", "origin"}), R"({"b":1,"a":2})");
  ProjectSettingsDoc doc;
  ASSERT_TRUE(loadText(doc, text));
  // The link keeps its whole JSON in the file's member order, including the keys "z" and "a" that
  // have no field of their own.
  EXPECT_EQ(sound::jsonWrite(doc.packs[0].json), R"({"z":1,"id":"p","a":{"y":true,"b":[1,{"q":null}]}})");
  // An empty path names no value; it does not stand for the whole document.
  EXPECT_EQ(doc.kept({}), nullptr);
  EXPECT_EQ(doc.kept({"meta", "origin", "b", "c"}), nullptr);  // through a number
  EXPECT_EQ(doc.kept({"meta", "none"}), nullptr);
  // Sorted on writing, so the order a file kept its keys in does not matter.
  ProjectSettingsDoc reordered;
  ASSERT_TRUE(loadText(reordered, R"({"meta":{"origin":{"a":2,"b":1}},"packs":[{"z":1,"id":"p","a":{"y":true,"b":[1,{"q":null}]}}]})"));
  EXPECT_EQ(reordered.json(), doc.json());
  // The hash has to agree as well, or two files that differ only in key order would look like
  // different settings.
  EXPECT_EQ(reordered.hash(), doc.hash());
}

TEST(ProjectSettingsDoc, LoadingMovesTheGenerationAndEmptiesTheHistoryButKeepsTheScripts) {
  ProjectSettingsDoc doc;
  // The scripts are set from outside and are not part of the settings text, so a load has nothing
  // to fill them with again if it cleared them.
  doc.scripts = {"main.py", "b.py"};
  const std::string text = R"({"title":"A"})";
  ASSERT_TRUE(loadText(doc, text));
  ASSERT_TRUE(doc.commit({doc.setText(Field::title, "B")}));
  // A commit followed by an undo leaves a step to redo, so the load below has a history to empty.
  ASSERT_TRUE(doc.undo());
  ASSERT_FALSE(doc.redoSteps.empty());
  const int32_t generation = doc.generation;
  ASSERT_TRUE(loadText(doc, text));
  ASSERT_TRUE(loadText(doc, text));
  // Each load counts, even of the text already there.
  EXPECT_EQ(doc.generation, generation + 2);
  EXPECT_TRUE(doc.undoSteps.empty());
  EXPECT_TRUE(doc.redoSteps.empty());
  EXPECT_EQ(doc.scripts, (std::vector<std::string>{"main.py", "b.py"}));
  EXPECT_FALSE(loadText(doc, "[]"));
  // A failed load counts too, since it changes the document: the title goes back to empty.
  EXPECT_EQ(doc.generation, generation + 3);
  EXPECT_EQ(doc.title, "");
}

// Each side is held to at least 64 and to at most 1920 across and 1080 down, and an odd value goes
// down by one: 333 becomes 332 and 1919 becomes 1918.
TEST(ProjectSettingsDoc, TypedSizesAreClampedToEvenSidesAndKnownSizesHaveWords) {
  const struct {
    int32_t width, height, clampedWidth, clampedHeight;
  } sizes[] = {{65, 1081, 64, 1080}, {1919, 99, 1918, 98}, {-5, 0, 64, 64}, {5000, 333, 1920, 332}};
  for (const auto& s : sizes) {
    int32_t width = s.width;
    int32_t height = s.height;
    clampSceneSize(&width, &height);
    EXPECT_EQ(width, s.clampedWidth) << s.width;
    EXPECT_EQ(height, s.clampedHeight) << s.height;
  }
  EXPECT_EQ(aspectWords(256, 224), "8:7");
  // 960 x 544 is 30:17 exactly, so the words are not a plain reduced fraction; nor are those of
  // 1280 x 800, which would reduce to 8:5. A size with no words gives an empty text, as does 256 x
  // 224 turned on its side.
  EXPECT_EQ(aspectWords(960, 544), "16:9");
  EXPECT_EQ(aspectWords(1280, 800), "16:10");
  EXPECT_EQ(aspectWords(300, 200), "");
  EXPECT_EQ(aspectWords(224, 256), "");
}

}  // namespace
}  // namespace tvu::settings
