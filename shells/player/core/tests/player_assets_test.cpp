// The Player as the Engine's delegate for files and textures: package entries by
// name, pictures decoded and uploaded once, the built-in font, and the entries a
// game cannot do without.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "engine/current_engine_scope.h"
#include "formats/default_font.h"
#include "shells/player/core/tests/player_fixture.h"
#include "test-support/png_writer.h"

namespace player_test {
namespace {

using tavlo_test::ZipMethod;
using tavlo_test::ZipWriter;

// Copies the bytes before handing them back with closeAsset, so the text stays usable afterwards.
// A null answer becomes "<missing>", which keeps an absent entry distinct from an empty one.
std::string readAssetText(Player& player, std::string_view name) {
  std::size_t length = 0;
  const std::uint8_t* bytes = player.readAsset(name, &length);
  if (!bytes) return "<missing>";
  std::string text(reinterpret_cast<const char*>(bytes), length);
  player.closeAsset(bytes);
  return text;
}

TEST_F(PlayerTest, AssetsComeFromThePackageByWholeNameWhateverTheCase) {
  // Each entry takes a different way through the reader: stored, deflated, deflated with its sizes
  // written after the data, and one whose declared checksum of 7 does not belong to its bytes. The
  // last entry is not a real picture, which does not matter here because it is read as plain
  // bytes.
  writePackage(ZipWriter()
                   .add("stored.txt", "kept as it is")
                   .add("packed.txt", std::string(500, 'z'), ZipMethod::deflate)
                   .add({.name = "later.txt", .data = tavlo_test::bytesOf("sized afterwards"),
                         .method = ZipMethod::deflate, .dataDescriptor = true})
                   .add({.name = "broken.txt", .data = tavlo_test::bytesOf("damaged"), .crc32 = 7})
                   .add("hero.png", "not really a picture"));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  EXPECT_EQ(readAssetText(*player, "stored.txt"), "kept as it is");
  EXPECT_EQ(readAssetText(*player, "packed.txt"), std::string(500, 'z'));
  EXPECT_EQ(readAssetText(*player, "later.txt"), "sized afterwards");
  // A checksum that does not match makes the entry read as missing instead of handing out damaged
  // bytes.
  EXPECT_EQ(readAssetText(*player, "broken.txt"), "<missing>");
  EXPECT_TRUE(player->hasAsset("HERO.PNG"));
  EXPECT_EQ(readAssetText(*player, "HERO.PNG"), "not really a picture");
  // Case is ignored, but the rest of the name has to match: neither leaving out the extension nor
  // adding a folder finds the entry.
  EXPECT_FALSE(player->hasAsset("hero"));
  EXPECT_FALSE(player->hasAsset("dir/hero.png"));
  EXPECT_EQ(readAssetText(*player, "nothing.txt"), "<missing>");
}

TEST_F(PlayerTest, APictureIsDecodedAndUploadedOnce) {
  writePackage(ZipWriter().add({.name = "hero.png", .data = tavlo_test::solidPng(16, 16, 0xFF0000FFu)}));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  // Loading has already uploaded one opaque white pixel, which takes texture ID 0 and GPU name
  // 100, so the first picture of a game gets ID 1 and GPU name 101.
  ASSERT_EQ(uploader.uploads.size(), 1u);  // the white texture
  EXPECT_EQ(uploader.uploads[0].rgba, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  // Asking for the white texture again returns the existing one; the count of two uploads checked
  // further down would be three otherwise.
  EXPECT_EQ(player->createWhiteTexture(), (TvTextureInfo{1, 1, 0}));

  testing::internal::CaptureStdout();
  const TvTextureInfo first = player->getTexture("hero");
  const TvTextureInfo second = player->getTexture("hero");
  // Both requests are logged, but the "Loaded texture" line appears once, since the second request
  // is answered from the texture already held.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "getTexture(hero)\n"
            "Loaded texture from hero for ID #1 (16x16, GL handle 101)\n"
            "getTexture(hero)\n");
  EXPECT_EQ(first, (TvTextureInfo{16, 16, 1}));
  EXPECT_EQ(second, first);
  ASSERT_EQ(uploader.uploads.size(), 2u);
  EXPECT_EQ(uploader.uploads[1].width, 16u);
  EXPECT_EQ(uploader.uploads[1].rgba[0], 0xFF);  // red, as RGBA
  EXPECT_EQ(uploader.uploads[1].rgba[1], 0x00);
  EXPECT_EQ(player->getTextureWithHandle(1), first);
  EXPECT_EQ(player->getTextureWithHandle(0), (TvTextureInfo{1, 1, 0}));
  // An ID that was never given out yields an empty record here and GPU name 0 below, not an error.
  EXPECT_EQ(player->getTextureWithHandle(9), TvTextureInfo{});
  EXPECT_EQ(player->gpuTexture(1), 101u);
  EXPECT_EQ(player->gpuTexture(0), 100u);
  EXPECT_EQ(player->gpuTexture(9), 0u);

  // Destroying the Player gives back each texture it uploaded, the white one included. The
  // uploader belongs to the fixture and outlives the Player, so its record can still be read; the
  // order of release is left open.
  player.reset();
  EXPECT_THAT(uploader.released, testing::UnorderedElementsAre(100u, 101u));
}

TEST_F(PlayerTest, APictureThatDoesNotDecodeIsReportedOnce) {
  // The two wide pictures sit on either side of the size limit: 8193 pixels is one too many, 8192
  // is still accepted.
  writePackage(ZipWriter()
                   .add("broken.png", "PNG? no.")
                   .add({.name = "wide.png", .data = tavlo_test::solidPng(8193, 1)})
                   .add({.name = "widest.png", .data = tavlo_test::solidPng(8192, 1)}));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  testing::internal::CaptureStdout();
  EXPECT_EQ(player->getTexture("broken"), TvTextureInfo{});
  // The failure is remembered: the repeated request logs its own line but no second "Cannot decode
  // picture".
  EXPECT_EQ(player->getTexture("broken"), TvTextureInfo{});
  EXPECT_EQ(player->getTexture("wide"), TvTextureInfo{});
  // Pictures that failed used up neither an ID nor an upload, so this one still gets ID 1 and
  // handle 101.
  EXPECT_EQ(player->getTexture("widest"), (TvTextureInfo{8192, 1, 1}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "getTexture(broken)\n"
            "Cannot decode picture: broken.png\n"
            "getTexture(broken)\n"
            "getTexture(wide)\n"
            "Cannot decode picture: wide.png is 8193 x 1 pixels; pictures are at most 8192 pixels a side\n"
            "getTexture(widest)\n"
            "Loaded texture from widest for ID #1 (8192x1, GL handle 101)\n");
}

TEST_F(PlayerTest, EveryGameHasTheBuiltInFont) {
  writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  EXPECT_TRUE(player->hasAsset("_default.font.png"));
  EXPECT_TRUE(player->hasAsset("_default.font.json"));
  // The built-in font's picture is reported as present but has no file bytes to read; its pixels
  // are reached through getTexture, as the font loading below does.
  EXPECT_EQ(readAssetText(*player, "_default.font.png"), "<missing>");

  // Through the Engine's own font loading, as a game's text would use it in a tick.
  Engine& engine = *player->engine();
  TvCurrentEngineScope current(&engine);
  testing::internal::CaptureStdout();
  const TvFont& font = engine.getFont(compiler.runtime.internString("_default"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "getTexture(_default.font)\nLoaded texture from _default.font for ID #1 (128x128, GL handle 101)\n");
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 8);
  EXPECT_EQ(font.glyphs.size(), 95u);
  // The font holds the Player's texture ID, not the GPU name 101, so it is looked up with
  // getTextureWithHandle.
  EXPECT_EQ(font.texture, 1u);
  EXPECT_EQ(player->getTextureWithHandle(font.texture), (TvTextureInfo{128, 128, 1}));
  // Upload 0 is the white texture, so the atlas is upload 1, and its pixels must equal the
  // built-in ones exactly.
  EXPECT_EQ(uploader.uploads.at(1).rgba, tvu::defaultFontAtlasRgba());
}

TEST_F(PlayerTest, APackagesOwnDefaultFontWins) {
  const std::string own = R"({"name":"_default","lineHeight":12,"glyphs":{}})";
  writePackage(ZipWriter()
                   .add("_default.font.json", own)
                   .add({.name = "_default.font.png", .data = tavlo_test::solidPng(4, 2)}));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  EXPECT_EQ(readAssetText(*player, "_default.font.json"), own);
  testing::internal::CaptureStdout();
  // The size tells the two fonts apart: 4 x 2 is the package's picture, where the built-in atlas
  // is 128 x 128.
  EXPECT_EQ(player->getTexture("_default.font"), (TvTextureInfo{4, 2, 1}));
  testing::internal::GetCapturedStdout();
}

// The game asks for a picture in its second tick: that tick ends, the game stops
// and cannot go on, so its program ends, and ending the Player keeps its saves.
TEST_F(PlayerTest, AMissingPictureEndsTheGameWithItsSavesKept) {
  writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  std::unique_ptr<Player> player = makePlayer();
  // The callback is set before loading and captures the pointer by reference, so it reaches the
  // Player while a tick runs. It returns no exception in either frame, which means the failure
  // checked below comes from the missing picture and not from the script.
  compiler.runtime.onFrame = [&player](std::uint32_t frame) -> std::optional<TvException> {
    storeInt("best", 1200);
    if (frame == 1) {
      // The script gets an empty texture and runs on to the end of its frame; the failure takes
      // effect after that.
      EXPECT_EQ(player->getTexture("ghost"), TvTextureInfo{});
    }
    return std::nullopt;
  };
  load(*player);
  tick(*player);
  // Frame 0 saves without asking for the picture, so the game is still healthy here.
  EXPECT_EQ(player->failure().status, 0);
  const TickOutput failed = tick(*player);
  EXPECT_EQ(failed.out,
            "getTexture(ghost)\nFile not found in ZIP: ghost.png\n"
            "Error occured: FileNotFoundError : File not found in ZIP: ghost.png\n");
  EXPECT_EQ(player->failure().status, kPlayerFailureStatus);
  EXPECT_EQ(player->failure().reason, "File not found in ZIP: ghost.png");
  // The save file is read after the Player is gone, so that anything written while it ends is
  // included.
  player.reset();
  EXPECT_EQ(readFile("game.sav"), R"({"best":{"t":"i","v":1200}})");
}

// A page outlives its game: the tick that met the missing picture ends, and the game
// stops with an error that names it, as a script error stops it.
TEST_F(PlayerTest, AMissingPictureStopsTheGameInPlaceWhereTheProcessMustLive) {
  writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  std::unique_ptr<Player> player = makePlayer();
  // With this set, the missing picture produces the same standard output as in the test above, but
  // the failure status stays 0, so the host is not told to end.
  player->setStopsInPlace();
  compiler.runtime.onFrame = [&player](std::uint32_t frame) -> std::optional<TvException> {
    if (frame == 1) {
      EXPECT_EQ(player->getTexture("ghost"), TvTextureInfo{});
    }
    return std::nullopt;
  };
  load(*player);
  EXPECT_EQ(tick(*player).out, "");
  const TickOutput failed = tick(*player);
  EXPECT_EQ(failed.out,
            "getTexture(ghost)\nFile not found in ZIP: ghost.png\n"
            "Error occured: FileNotFoundError : File not found in ZIP: ghost.png\n");
  EXPECT_EQ(failed.err, "[Tavlo] FileNotFoundError: File not found in ZIP: ghost.png\n");
  EXPECT_EQ(player->failure().status, 0);  // the page goes on
  // Stopped: a later tick runs no frame and says nothing more.
  const std::size_t calls = compiler.runtime.calls.size();
  EXPECT_EQ(tick(*player).out, "");
  // An unchanged call count shows that the stopped game's runtime is not entered at all, which
  // silent output alone would not prove.
  EXPECT_EQ(compiler.runtime.calls.size(), calls);
}

}  // namespace
}  // namespace player_test
