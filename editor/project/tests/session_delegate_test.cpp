// The session as engine delegate: assets from the file map, the built-in font,
// the host's resources behind a name check, textures decoded once with
// generations that never repeat, and storage kept as "storage.json".
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "formats/default_font.h"
#include "formats/font_data.h"
#include "formats/picture_decode.h"
#include "editor/project/tests/session_fixture.h"
#include "test-support/png_writer.h"

namespace {

using tvu::game::Session;
using tvu_project_test::setBytes;
using tvu_project_test::setText;
using tvu_project_test::textOf;

std::string readAll(Session& session, std::string_view name) {
  size_t length = 0;
  const uint8_t* block = session.readAsset(name, &length);
  if (block == nullptr) return "<none>";
  std::string text(reinterpret_cast<const char*>(block), length);
  session.closeAsset(block);
  return text;
}

// With no files in the project both font files are still found and readable. Once the project has
// a file of the same name, its text is served instead.
TEST(SessionDelegate, TheProjectsOwnFontWinsElseTheBuiltInOneIsServed) {
  Session session;
  EXPECT_TRUE(session.hasAsset("_default.font.json"));
  EXPECT_TRUE(session.hasAsset("_default.font.png"));
  const std::string builtIn = readAll(session, "_default.font.json");
  tvu::JsonCursor cursor = tvu::JsonCursor::over(builtIn);
  const tvu::FontData font = tvu::readFontData(cursor);
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 8);
  EXPECT_EQ(font.atlasWidth, 128);
  EXPECT_EQ(font.atlasHeight, 128);
  ASSERT_EQ(font.glyphs.size(), 95u);
  for (const auto& [code, glyph] : font.glyphs) EXPECT_EQ(glyph.advance, 5) << code;

  // The first two arguments may be null when just the picture is wanted. Decoding it must give
  // exactly the raw atlas bytes, so the PNG and defaultFontAtlasRgba() have to change together.
  const uint8_t* png = nullptr;
  uint32_t pngSize = 0;
  Session::defaultFont(nullptr, nullptr, &png, &pngSize);
  const std::optional<DecodedPicture> atlas = decodePicture(std::span<const uint8_t>(png, pngSize));
  ASSERT_TRUE(atlas.has_value());
  EXPECT_EQ(atlas->width, 128u);
  EXPECT_EQ(atlas->height, 128u);
  EXPECT_EQ(atlas->rgba, tvu::defaultFontAtlasRgba());
  // Textures are asked for without ".png". The font gets handle 1, as handle 0 belongs to the
  // white texture.
  EXPECT_EQ(session.getTexture("_default.font"), (TvTextureInfo{128, 128, 1}));

  setText(session, "_default.font.json", "{\"name\": \"mine\"}");
  EXPECT_EQ(readAll(session, "_default.font.json"), "{\"name\": \"mine\"}");
  // Both reads above were closed, so no block may still be on the list.
  EXPECT_TRUE(session.openAssets.empty());
}

// Asking for hero twice gives handle 1 both times and adds no entry: the list holds white, hero
// and tree, three in all. Pixels are four bytes each, so 4 x 2 takes 32 bytes.
TEST(SessionDelegate, APictureIsDecodedOnceAndANewRunCountsGenerationsOn) {
  Session session;
  setBytes(session, "hero.png", tavlo_test::solidPng(4, 2));
  setBytes(session, "tree.png", tavlo_test::solidPng(3, 3));
  EXPECT_EQ(session.getTexture("hero"), (TvTextureInfo{4, 2, 1}));
  EXPECT_EQ(session.getTexture("hero"), (TvTextureInfo{4, 2, 1}));
  EXPECT_EQ(session.getTexture("tree"), (TvTextureInfo{3, 3, 2}));
  ASSERT_EQ(session.textures.size(), 3u);
  EXPECT_EQ(session.textures[1].pixels.size(), 4u * 2u * 4u);
  const uint32_t lastGeneration = session.textures[2].generation;
  EXPECT_EQ(session.getTextureWithHandle(2), (TvTextureInfo{3, 3, 2}));
  // A handle past the end of the list answers with an empty info instead of reading out of range.
  EXPECT_EQ(session.getTextureWithHandle(7), (TvTextureInfo{}));
  EXPECT_EQ(session.createWhiteTexture(), (TvTextureInfo{1, 1, 0}));

  setText(session, "main.py", "def update():\n  pass\n");
  // A new run shrinks the list to the white texture and hands out handles from 1 again, so tree
  // moves from 2 to 1, where hero was. Only a generation above every earlier one tells the new
  // picture from the old one under the same handle.
  session.run(0);
  ASSERT_EQ(session.textures.size(), 1u);
  EXPECT_EQ(session.textures[0].pixels, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(session.getTexture("tree"), (TvTextureInfo{3, 3, 1}));
  EXPECT_GT(session.textures[1].generation, lastGeneration);
}

// Each failure gives an empty info, adds one warning and leaves the list at the white texture
// alone. A hero.png without bytes is worded like a missing one, and 8193 is one pixel over the
// limit. No run was started, yet the warnings have a console run to land in.
TEST(SessionDelegate, MissingOrUnreadablePicturesAreWarnedOfEveryTime) {
  Session session;
  setText(session, "hero.png", "");
  setText(session, "junk.png", "not a picture");
  setBytes(session, "huge.png", tavlo_test::solidPng(8193, 1));
  EXPECT_EQ(session.getTexture("hero"), (TvTextureInfo{}));
  EXPECT_EQ(session.getTexture("junk"), (TvTextureInfo{}));
  EXPECT_EQ(session.getTexture("huge"), (TvTextureInfo{}));
  EXPECT_EQ(session.getTexture("ghost"), (TvTextureInfo{}));
  const std::vector<tvu::game::ConsoleLine>& lines = session.consoleRuns.back().lines;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "This game needs “hero.png”, which is not in the project; exported, the game would "
                           "stop here.");
  EXPECT_EQ(lines[1].text, "“junk.png” is not an image Tavlo can read.");
  EXPECT_EQ(lines[2].text, "huge.png is 8193 x 1 pixels; pictures are at most 8192 pixels a side");
  EXPECT_EQ(lines[3].text, "This game needs “ghost.png”, which is not in the project; exported, the game would "
                           "stop here.");
  EXPECT_EQ(lines[0].kind, tvu::game::ConsoleLine::kWarning);
  EXPECT_EQ(session.textures.size(), 1u);
}

// A host resource reader over one named resource, recording every name asked.
struct Resources {
  std::string name = "instrument.sf2";
  std::string bytes = "RIFF";
  std::set<std::string> asked;
  bool grows = false;  // answers a larger size when asked with a buffer

  // Answers in two steps: a null buffer asks for the size, a buffer large enough receives the
  // bytes, and 0 means there is no such resource. The name is recorded before it is compared, so a
  // request for an unknown name leaves a trace too.
  static uint32_t read(void* context, const char* name, uint8_t* buffer, uint32_t capacity) {
    Resources& self = *static_cast<Resources*>(context);
    self.asked.insert(name);
    if (self.name != name) return 0;
    const auto size = static_cast<uint32_t>(self.bytes.size());
    // Claims 5 bytes for a 4-byte resource and copies nothing, as if it had changed between the
    // two steps.
    if (buffer != nullptr && self.grows) return size + 1;
    if (buffer != nullptr && capacity >= size) std::memcpy(buffer, self.bytes.data(), size);
    return size;
  }
};

TEST(SessionDelegate, TheHostsResourcesAreAskedOnlyForNamesThatStayInTheirFolder) {
  Session session;
  Resources resources;
  session.resourceReader = Resources::read;
  session.resourceContext = &resources;
  setText(session, "empty.sf2", "");
  EXPECT_TRUE(session.hasAsset("instrument.sf2"));
  EXPECT_EQ(readAll(session, "instrument.sf2"), "RIFF");
  // The two calls differ for an empty project file: hasAsset() counts it as present, while
  // readAsset() goes on to the host, finds nothing there and returns null.
  EXPECT_TRUE(session.hasAsset("empty.sf2"));
  EXPECT_EQ(readAll(session, "empty.sf2"), "<none>");  // an empty project file is looked for with the host
  // These cover a parent folder, an absolute path, a backslash and a climb out from inside a path.
  // The reader would not know the names anyway, so the check on asked is what proves they were
  // refused before reaching it.
  for (const char* unsafe : {"../x", "/etc/passwd", "a\\b", "a/../../b"}) {
    EXPECT_FALSE(session.hasAsset(unsafe)) << unsafe;
    EXPECT_EQ(readAll(session, unsafe), "<none>") << unsafe;
    EXPECT_FALSE(resources.asked.contains(unsafe)) << unsafe;
  }
  // The size no longer matches the one first given, so the read must fail and leave no block on
  // the open list.
  resources.grows = true;
  EXPECT_EQ(readAll(session, "instrument.sf2"), "<none>");
  EXPECT_TRUE(session.openAssets.empty());
}

// A missing storage.json loads as an empty text. Saving the same text again leaves the count of
// saves at 1.
TEST(SessionDelegate, StorageIsTheProjectFileAndAnUnchangedTextIsNoSave) {
  Session session;
  EXPECT_EQ(session.loadStorage(), "");
  session.saveStorage("{}");
  EXPECT_EQ(session.storageSaves, 1u);
  session.saveStorage("{}");
  EXPECT_EQ(session.storageSaves, 1u);
  EXPECT_EQ(session.loadStorage(), "{}");

  setText(session, "main.py", "def update():\n  pass\n");
  session.run(0);
  // The map is filled directly here, past the script's own save call, so the dirty flag has to be
  // set by hand before the flush.
  TvStorageMap& storage = session.engine->world.storage;
  storage.clear();
  TvStoredValue tenth;
  tenth.kind = TvStoredKind::Float;
  tenth.floatValue = 0.1;
  storage["a"] = tenth;
  session.engine->world.storageDirty = 1;
  session.flushStorage();
  // 0.1 is written with 17 significant digits, enough to read back the identical double; "t" keeps
  // the kind beside the value.
  EXPECT_EQ(textOf(session.file("storage.json")), R"({"a":{"t":"f","v":0.10000000000000001}})");
  EXPECT_EQ(session.storageSaves, 2u);
  session.flushStorage();  // nothing changed since
  EXPECT_EQ(session.storageSaves, 2u);
}

// The first run finds nothing saved, so load() gives the default 0, and then saves 7. No frame is
// advanced, so the value must reach the file by the time stop() returns. The second run's first
// line is then the 7 read back.
TEST(SessionDelegate, AGameSavesThroughTheSessionAndTheNextRunReadsItBack) {
  Session session;
  setText(session, "main.py",
          "def start():\n  print(storage.load(\"best\", 0))\n  storage.save(\"best\", 7)\ndef update():\n  pass\n");
  session.run(0);
  session.stop();
  EXPECT_EQ(textOf(session.file("storage.json")), R"({"best":{"t":"i","v":7}})");
  session.run(0);
  EXPECT_EQ(session.consoleRuns.back().lines.front().text, "7");
}

TEST(SessionDelegate, TheConfigurationNamesTheSceneMainAndTouch) {
  Session session;
  setText(session, "settings.tavloproj", R"({"sceneSize": {"width": 640, "height": 360}})");
  // No run is started here, so the settings have to be read explicitly before the scene size can
  // show up.
  session.readSettings();
  TvEngineConfig config = session.getConfig();
  EXPECT_EQ(config.sceneSize, (TvVector2i{640, 360}));
  EXPECT_EQ(config.mainModule, "main");
  EXPECT_TRUE(config.keyboardMouse);
  EXPECT_FALSE(config.touch);
  // The first touch turns the flag on. The config taken earlier is a copy, so it has to be asked
  // for again.
  session.touch(3, tvu::game::kTouchBegan, 1, 1);
  EXPECT_TRUE(session.getConfig().touch);
}

}  // namespace
