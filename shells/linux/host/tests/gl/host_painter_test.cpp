// The shared game painter on Mesa's offscreen context: a screenshot of the
// arena demo game at the core's scale comes back as a PNG of three times the
// game's size.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "shells/linux/host/host_game.h"
#include "shells/linux/host/project_folder.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_host::HostGame;

TEST(HostPainter, AScreenshotOfTheArenaIsItsPictureThreeTimesOver) {
  const tavlo_host::HostPainter* painter = HostGame::painter();
  ASSERT_NE(painter, nullptr) << "no GL context for the painter";
  EXPECT_EQ(HostGame::painter(), painter);

  const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  const auto archive = tavlo_host::HostProjectFolder::archive(*files);
  ASSERT_TRUE(archive.has_value());
  const auto game = HostGame::fromProject(*archive);
  ASSERT_NE(game, nullptr);
  TVUGame* handle = game->game();
  tvu_game_run(handle);
  tvu_game_tick(handle, 0);
  for (int tick = 1; tick <= 10; ++tick) tvu_game_tick(handle, tick / 30.0 + 1.0 / 60);
  tvu_game_take_screenshot(handle);
  tvu_game_tick(handle, 11 / 30.0 + 1.0 / 60);
  ASSERT_TRUE(game->answerCapture(painter));

  const auto png = game->screenshotPNG();
  ASSERT_TRUE(png.has_value());
  int width = 0;
  int height = 0;
  int channels = 0;
  ASSERT_TRUE(stbi_info_from_memory(png->data(), static_cast<int>(png->size()), &width, &height, &channels));
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 540);
}

}  // namespace
