// The player's settings searches over settings texts as games write them, and
// the texts that show where plain search differs from reading JSON.
#include "shells/player/core/player_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/zip/zip_archive.h"
#include "test-support/zip_writer.h"

namespace {

// The readers under test look for keys in the raw settings text instead of parsing JSON, and the
// tables pin down what that finds, including results a JSON parser would not give. Each row of the
// main table goes through the scene, runtime, render and voice readers alike, so a setting the row
// does not mention must come out as its default. Expected render effects are put together by two
// small helpers. The project id, the bloom size and the reading of the settings entry from an
// archive have tests of their own.
TvRenderEffect effect(bool enabled, float intensity) {
  TvRenderEffect e;
  e.enabled = enabled ? 1 : 0;
  e.intensity = intensity;
  return e;
}

// The four effects besides bloom share one value, by default off at intensity 0.5, which is also
// what the reader gives for an effect the settings leave out.
TvRenderFX effects(bool master, TvRenderEffect bloom, TvRenderEffect rest = effect(false, 0.5f)) {
  TvRenderFX fx;
  fx.enabled = master ? 1 : 0;
  fx.bloom = bloom;
  fx.scanlines = fx.curvature = fx.vignette = fx.aberration = rest;
  return fx;
}

// The member defaults describe settings that say nothing, so a row lists only what differs. Rows
// are filled by position, so one that sets a later member must spell out those before it, with
// std::nullopt where nothing is expected.
struct SettingsCase {
  const char* what;
  std::string settings;
  std::optional<TvVector2i> scene = std::nullopt;  // nullopt: the default stays
  ScriptRuntimeKind runtime = ScriptRuntimeKind::python;
  std::optional<TvRenderFX> render = std::nullopt;  // nullopt: no render block
  int voices = kDefaultMusicVoices;
};

TEST(PlayerSettings, ReadsWhatPlainSearchFinds) {
  // The search for a width runs forward from "sceneSize" and does not stop at that object's end:
  // the grid's 400 is taken, while a width standing before it is not seen. 1920 and 64 are
  // accepted, but 2000, a negative number or one too large for an int drops the whole size, not
  // just the one side. The runtime is found only inside "experimental", must match in full, and is
  // missed when a nested object comes before it.
  const SettingsCase cases[] = {
      {"no settings", ""},
      {"oversized scene", R"({"sceneSize": {"width": 2000, "height": 100}})"},
      {"scene in range", R"({"sceneSize": {"width": 640, "height": 360}})", TvVector2i{640, 360}},
      {"scene at the limits", R"({"sceneSize":{"width":1920,"height":64}})", TvVector2i{1920, 64}},
      {"width past int range", R"({"sceneSize": {"width": 99999999999, "height": 360}})"},
      {"negative width", R"({"sceneSize": {"width": -640, "height": 360}})"},
      {"width of a later object", R"({"sceneSize": {"height": 200}, "grid": {"width": 400}})", TvVector2i{400, 200}},
      {"width before sceneSize", R"({"width": 640, "sceneSize": {"height": 360}})"},
      {"tavlo-script runtime", R"({"experimental": {"runtime": "tavlo-script"}})", std::nullopt,
       ScriptRuntimeKind::tavloScript},
      {"nested object before runtime", R"({"experimental": {"a": {"b": 1}, "runtime": "tavlo-script"}})"},
      {"another runtime", R"({"experimental": {"runtime": "tavlo-scripts"}})"},
      {"runtime outside experimental", R"({"runtime": "tavlo-script", "experimental": {}})"},
      {"render off, bloom on", R"({"render": {"enabled": false, "bloom": {"enabled": true}}})", std::nullopt,
       ScriptRuntimeKind::python, effects(false, effect(true, 0.5f))},
      {"bloom only", R"({"render": {"bloom": {"enabled": true, "intensity": 0.8}}})", std::nullopt,
       ScriptRuntimeKind::python, effects(true, effect(true, 0.8f))},
      {"enabled in capitals", R"({"render": {"enabled": TRUE}})", std::nullopt, ScriptRuntimeKind::python,
       effects(false, effect(false, 0.5f))},
      {"intensity on the next line", "{\"render\": {\"bloom\": {\"enabled\": true, \"intensity\":\n 0.8}}}",
       std::nullopt, ScriptRuntimeKind::python, effects(true, effect(true, 0.5f))},
      {"every effect", R"({"render": {"enabled": true, "bloom": {"enabled": false, "intensity": 0.1},
          "scanlines": {"enabled": true, "intensity": 0.2}, "curvature": {"enabled": true, "intensity": 0.2},
          "vignette": {"enabled": true, "intensity": 0.2}, "aberration": {"enabled": true, "intensity": 0.2}}})",
       std::nullopt, ScriptRuntimeKind::python, effects(true, effect(false, 0.1f), effect(true, 0.2f))},
      {"voices 8", R"({"music": {"voices": 8}})", std::nullopt, ScriptRuntimeKind::python, std::nullopt, 8},
      {"voices 200", R"({"music": {"voices": 200}})", std::nullopt, ScriptRuntimeKind::python, std::nullopt, 64},
      {"voices 0", R"({"music": {"voices": 0}})", std::nullopt, ScriptRuntimeKind::python, std::nullopt, 1},
      {"voices past int range", R"({"music": {"voices": 99999999999999999999}})", std::nullopt,
       ScriptRuntimeKind::python, std::nullopt, 64},
      {"voices quoted", R"({"music": {"voices": "8"}})"},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TvVector2i> scene = readSceneSize(c.settings);
    EXPECT_EQ(scene.has_value(), c.scene.has_value());
    // The line above has already reported a mismatch, but EXPECT lets the test go on, so both
    // values must be present before they are dereferenced.
    if (scene && c.scene) {
      EXPECT_EQ(*scene, *c.scene);
    }
    EXPECT_EQ(selectedRuntime(c.settings), c.runtime);
    // A render block without its own "enabled" counts as on, as in the bloom-only row. TRUE in
    // capitals reads as off, and an intensity on the line after its key is not found, so 0.5
    // stays.
    const std::optional<TvRenderFX> render = readRenderEffects(c.settings);
    EXPECT_EQ(render.has_value(), c.render.has_value());
    if (render && c.render) {
      EXPECT_EQ(*render, *c.render);
    }
    // Voice counts are clamped to 1 through 64 instead of being refused: 0 becomes 1, 200 becomes
    // 64, and so does a number past the int range. A quoted "8" is not taken as a number, so the
    // default holds.
    EXPECT_EQ(readMusicVoices(c.settings), c.voices);
  }
}

// The id names the game's saved-data folder: a plain id of the "meta" object as it
// stands, any other id as a name made from it that no plain id can take.
TEST(PlayerSettings, TheProjectIdNamesTheSaveFolder) {
  // One byte over the limit. The text without its first character is therefore exactly as long as
  // allowed and is kept unchanged, while the full text is replaced by a hashed name.
  const std::string tooLong(kMaxProjectIdBytes + 1, 'A');
  // Unlike the runtime search, this one gets past a nested object in front of the key. An id that
  // is missing, empty, not a string or not closed gives an empty result. One that is present but
  // unfit for a folder name becomes an underscore and eight hex digits.
  const struct {
    const char* what;
    std::string settings;
    std::string id;
  } cases[] = {
      {"as exported", R"({"meta":{"projectID":"6F1C2A9E-0B7D-4E38","tool":{"name":"Tavlo"}}})", "6F1C2A9E-0B7D-4E38"},
      {"after a nested object", R"({"meta": {"tool": {"name": "Tavlo"}, "projectID" : "AB-1"}})", "AB-1"},
      {"no meta", R"({"projectID": "AB-1", "meta": {}})", ""},
      {"no settings", "", ""},
      {"empty", R"({"meta": {"projectID": ""}})", ""},
      {"a number", R"({"meta": {"projectID": 12}})", ""},
      {"unclosed", R"({"meta": {"projectID": "AB)", ""},
      {"as long as may be", R"({"meta": {"projectID": ")" + tooLong.substr(1) + R"("}})", tooLong.substr(1)},
      // CRC-32 of the id's text, as zlib gives it.
      {"a folder's name", R"({"meta": {"projectID": "..\\x"}})", "_D54882F7"},
      {"a space", R"({"meta": {"projectID": "AB 1"}})", "_B5A89D72"},
      {"too long", R"({"meta": {"projectID": ")" + tooLong + R"("}})", "_FCF7AE6E"},
  };
  for (const auto& c : cases) EXPECT_EQ(readProjectId(c.settings), c.id) << c.what;
}

TEST(PlayerSettings, BloomWorksAtHalfTheScene) {
  EXPECT_EQ(bloomSizeFor(kDefaultSceneSize), (TvVector2i{160, 90}));
  // Odd sizes round down: 641 / 2 gives 320 and 361 / 2 gives 180.
  EXPECT_EQ(bloomSizeFor({641, 361}), (TvVector2i{320, 180}));
}

TEST(PlayerSettings, SettingsFileIsTheWholeEntry) {
  const std::string text = R"({"sceneSize": {"width": 640, "height": 360}})";
  const std::vector<std::uint8_t> bytes =
      tavlo_test::ZipWriter().add("SETTINGS.TAVLOPROJ", text, tavlo_test::ZipMethod::deflate).finish();
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bytes);
  ASSERT_TRUE(archive);
  EXPECT_EQ(readSettingsFile(&*archive), text);

  // The wrong CRC-32 does not keep the archive from opening; it shows when the entry is read. The
  // result is then an empty text, the same as for no archive at all, so the game gets the
  // defaults.
  const std::vector<std::uint8_t> damaged =
      tavlo_test::ZipWriter().add({.name = "settings.tavloproj", .data = tavlo_test::bytesOf(text), .crc32 = 1}).finish();
  const std::optional<tavlo_zip::ZipArchive> bad = tavlo_zip::ZipArchive::open(damaged);
  ASSERT_TRUE(bad);
  EXPECT_EQ(readSettingsFile(&*bad), "");
  EXPECT_EQ(readSettingsFile(nullptr), "");
}

}  // namespace
