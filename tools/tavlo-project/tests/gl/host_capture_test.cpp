// Captures answered as a host answers them: each display frame the host asks what
// capture is wanted, draws the game picture with the capture renderer at that
// scale and hands the rows back, so the automatic cover and a screenshot come out
// as pictures of the game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/picture/png_codec.h"
#include "shells/linux/render/host_capture.h"
#include "test-support/png_writer.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FFu;

struct Decoded {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

Decoded decode(const uint8_t* bytes, uint32_t length) {
  Decoded out;
  tvu::pixel::Pixels pixels;
  if (bytes != nullptr && tvu::pixel::decodePng(bytes, length, &pixels, &out.width, &out.height)) out.pixels = *pixels;
  return out;
}

// One display frame of the host: answers the wanted capture, if any; its scale.
uint32_t answerCapture(TVUGame* game) {
  uint32_t scale = 0;
  const int id = tvu_game_capture_wanted(game, &scale);
  if (id == 0) return 0;
  tavlo_render::GameFrameCapture capture;
  std::string message;
  EXPECT_TRUE(tavlo_render::captureGameFrame(*tvu_game_frame(game), scale,
                                             [game](uint32_t texture) { return tvu_game_texture(game, texture); },
                                             &capture, &message))
      << message;
  tvu_game_capture_done(game, static_cast<uint32_t>(id), capture.rgba.data(), capture.width, capture.height,
                        capture.width * 4);
  return scale;
}

TEST(HostCapture, TheCoverAtFrameNinetyAndAScreenshotAreDrawnPicturesOfTheGame) {
  TVUGame* game = tvu_game_create();
  const std::vector<uint8_t> hero = tavlo_test::solidPng(16, 16, kRed);
  tvu_game_set_file(game, "hero.png", hero.data(), static_cast<uint32_t>(hero.size()));
  const std::string script = "def start():\n  world.spawn(sprite=Sprite('hero'), x=100, y=50)\n";
  tvu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(script.data()),
                    static_cast<uint32_t>(script.size()));
  tvu_game_run(game);
  tvu_game_set_paused(game, 1);
  uint32_t coverScale = 0;
  for (int frame = 1; frame <= 90 && coverScale == 0; ++frame) {
    tvu_game_step(game);
    coverScale = answerCapture(game);
  }
  EXPECT_EQ(tvu_game_frame_number(game), 90);
  EXPECT_EQ(coverScale, 1u);
  uint32_t length = 0;
  const uint8_t* coverBytes = tvu_game_file(game, "cover.png", &length);
  const Decoded cover = decode(coverBytes, length);
  ASSERT_EQ(cover.width, 320);
  ASSERT_EQ(cover.height, 180);
  EXPECT_EQ(cover.pixels[50 * 320 + 100], kRed);
  for (uint32_t pixel : cover.pixels) ASSERT_EQ(pixel & 0xFF, 0xFFu);

  // With a cover, a new run wants none; a screenshot is taken at three times the scene.
  tvu_game_run(game);
  EXPECT_EQ(tvu_game_auto_cover_frame(game), 0);
  EXPECT_EQ(answerCapture(game), 0u);
  tvu_game_take_screenshot(game);
  EXPECT_EQ(answerCapture(game), 3u);
  uint32_t serial = 0;
  const uint8_t* shotBytes = tvu_game_screenshot(game, &length, &serial);
  EXPECT_EQ(serial, 1u);
  const Decoded shot = decode(shotBytes, length);
  ASSERT_EQ(shot.width, 960);
  ASSERT_EQ(shot.height, 540);
  EXPECT_EQ(shot.pixels[size_t{3 * 55} * 960 + 3 * 105], kRed);
  EXPECT_NE(shot.pixels[size_t{3 * 170} * 960 + 3 * 300], kRed);
  tvu_game_destroy(game);
}

}  // namespace
