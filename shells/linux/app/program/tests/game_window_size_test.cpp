// The game window's first size and its smallest: three times a small game,
// twice a wide one, never below the game at 1, and 320 x 180 before a frame.
#include <gtest/gtest.h>

#include "shells/linux/app/program/game_window.h"

namespace tavlo_program {
namespace {

TEST(GameWindowSize, SmallGamesOpenAtThreeTimesWideOnesAtTwice) {
  struct Case {
    std::uint32_t width, height;
    int openWidth, openHeight, minimumWidth, minimumHeight;
  };
  const Case cases[] = {
      {320, 180, 960, 540, 320, 180},   {640, 360, 1280, 720, 640, 360}, {321, 200, 642, 400, 321, 200},
      {160, 144, 480, 432, 160, 144},   {0, 0, 960, 540, 320, 180},      {0, 10, 3, 30, 1, 10},
  };
  for (const Case& c : cases) {
    const GameWindowSize size = gameWindowSize(c.width, c.height);
    EXPECT_EQ(size.width, c.openWidth) << c.width << " x " << c.height;
    EXPECT_EQ(size.height, c.openHeight) << c.width << " x " << c.height;
    EXPECT_EQ(size.minimumWidth, c.minimumWidth) << c.width << " x " << c.height;
    EXPECT_EQ(size.minimumHeight, c.minimumHeight) << c.width << " x " << c.height;
  }
  EXPECT_EQ(gameWindowTitle("Game"), "Game \u2014 Tavlo");
}

}  // namespace
}  // namespace tavlo_program
