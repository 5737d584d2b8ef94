// Where the scene sits in the window, and window pixels back to game pixels.

#include <gtest/gtest.h>

#include "shells/desktop/letterbox.h"

namespace {

// Checks how letterbox places a scene in the window and how windowToGame undoes it. For 800 x 600
// and 320 x 180 the width fits 2 times and the height 3, so the scale is 2 and the margins are
// (800 - 640) / 2 = 80 and (600 - 360) / 2 = 120.
TEST(Letterbox, ScalesByAWholeNumberAndCentresOrCrops) {
  struct Case {
    TvVector2i drawable, scene;
    LetterboxViewport expected;
  };
  const Case cases[] = {
      {{800, 600}, {320, 180}, {80, 120, 640, 360, 2}},
      {{800, 600}, {1920, 1080}, {-560, -240, 1920, 1080, 1}},  // cropped, not shrunk
      {{1280, 720}, {320, 180}, {0, 0, 1280, 720, 4}},
      {{801, 601}, {320, 180}, {80, 120, 640, 360, 2}},  // odd margins halve toward zero
      {{100, 100}, {320, 180}, {-110, -40, 320, 180, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterbox(c.drawable, c.scene), c.expected) << c.drawable.x << "x" << c.drawable.y;
  }
}

TEST(Letterbox, WindowPixelsMapToGamePixels) {
  const LetterboxViewport viewport = letterbox({800, 600}, {320, 180});
  struct Case {
    int x, y;
    TvVector2 expected;
  };
  // Pixel 719 gives (719 - 80) / 2 = 319.5. Points in the margin are not clamped, so they come out
  // negative.
  const Case cases[] = {
      {80, 120, {0, 0}},
      {719, 479, {319.5f, 179.5f}},
      {0, 0, {-40, -60}},
  };
  for (const Case& c : cases) EXPECT_EQ(windowToGame(viewport, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(Letterbox, AnEmptySceneKeepsScaleOne) {
  EXPECT_EQ(letterbox({800, 600}, {0, 0}).scale, 1);
}

}  // namespace
