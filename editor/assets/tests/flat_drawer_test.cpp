// The flat style: scaling of the design grid, sampling, tilesets, motion and the
// recolouring against the backdrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/assets/art_draw.h"
#include "editor/assets/art_list.h"
#include "editor/assets/flat_shapes.h"
#include "editor/assets/house.h"
#include "editor/assets/tests/art_test_lists.h"

namespace tvu::art {
namespace {

Indexed flat(const Role& role) {
  Indexed out;
  drawFlat(role, &out);
  return out;
}

TEST(FlatDrawer, TheCoinScalesWithItsCell) {
  const Indexed small = flat(roleOf(R"([{"role":"coin"}])"));
  const Indexed twice = flat(roleOf(R"([{"role":"coin","size":[32,32]}])"));
  const Indexed tall = flat(roleOf(R"([{"role":"coin","size":[16,32]}])"));
  ASSERT_EQ(twice.w, 32);
  ASSERT_EQ(twice.h, 128);
  ASSERT_EQ(tall.h, 128);
  int painted = 0;
  for (int y = 0; y < small.h; ++y) {
    for (int x = 0; x < small.w; ++x) painted += small.at(x, y) != kTransparent;
  }
  EXPECT_GT(painted, 100);
  // Sampling at twice the resolution can settle a pixel that the small picture
  // splits on its border either way, so only pixels inside a region must agree.
  auto border = [&](int x, int y) {
    const uint8_t v = small.at(x, y);
    for (int j = y - 1; j <= y + 1; ++j) {
      for (int i = x - 1; i <= x + 1; ++i) {
        const bool inCell = i >= 0 && i < 16 && j >= (y / 16) * 16 && j < (y / 16) * 16 + 16;
        if (inCell && small.at(i, j) != v) return true;
      }
    }
    return false;
  };
  int checked = 0, split = 0;
  for (int y = 0; y < twice.h; ++y) {
    for (int x = 0; x < twice.w; ++x) {
      const int sx = x / 2, sy = (y / 32) * 16 + (y % 32) / 2;
      if (border(sx, sy)) {
        split += twice.at(x, y) != small.at(sx, sy);
        continue;
      }
      ++checked;
      ASSERT_EQ(twice.at(x, y), small.at(sx, sy)) << x << "," << y;
    }
  }
  for (int y = 0; y < tall.h; ++y) {
    for (int x = 0; x < tall.w; ++x) {
      const int sy = (y / 32) * 16 + (y % 32) / 2;
      if (!border(x, sy)) {
        ASSERT_EQ(tall.at(x, y), small.at(x, sy)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(checked, 600);
  EXPECT_LT(split, checked / 8);
}

TEST(FlatShapes, APixelHalfInsideIsPainted) {
  struct Case {
    int designW, x0, x1;
    bool painted;  // a one-pixel cell; the rectangle spans the design height
  };
  const Case cases[] = {
      {2, 0, 1, true},   // samples 1, 3 of 1, 3, 5, 7 in each row: 8 of 16
      {2, 1, 2, true},   // samples 5, 7
      {4, 0, 1, false},  // sample 1 only: 4 of 16
      {4, 0, 3, true},   // 12 of 16
  };
  for (const Case& c : cases) {
    Indexed picture;
    picture.reset(1, 1, kTransparent);
    const Canvas canvas{&picture, 0, 0, 1, 1, c.designW, 1};
    fillRect(canvas, c.x0, 0, c.x1, 1, 3);
    EXPECT_EQ(picture.at(0, 0) == 3, c.painted) << c.designW << " " << c.x0 << ".." << c.x1;
  }
  // Transparent erases, and nothing reaches past the cell.
  Indexed picture;
  picture.reset(4, 1, 2);
  const Canvas canvas{&picture, 1, 0, 2, 1, 16, 16};
  fillEllipse(canvas, 64, 64, 200, 200, kTransparent);
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{2, kTransparent, kTransparent, 2}));
}

TEST(FlatDrawer, GroundTilesShowTheirOpenTop) {
  const Role ground = roleOf(R"([{"role":"ground"}])");
  const Indexed sheet = flat(ground);
  int x = 0, y = 0;
  ground.cell(0, 0, &x, &y);
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      const bool corner = (j == 0 && (i <= 1 || i >= 14)) || (j == 1 && (i == 0 || i == 15));
      const uint8_t want = corner ? kTransparent : (j < 4 ? 3 : 11);
      ASSERT_EQ(sheet.at(x + i, y + j), want) << i << "," << j;
    }
  }
  ground.cell(0, 1, &x, &y);
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) ASSERT_EQ(sheet.at(x + i, y + j), 11) << i << "," << j;
  }
}

TEST(FlatDrawer, AGhostBobsOneDesignPixelOnOddFrames) {
  const Indexed ghost = flat(roleOf(R"([{"role":"ghost"}])"));
  ASSERT_EQ(ghost.h, 32);
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 15; ++y) ASSERT_EQ(ghost.at(x, 16 + y), ghost.at(x, y + 1)) << x << "," << y;
    EXPECT_EQ(ghost.at(x, 31), kTransparent);
  }
}

TEST(FlatDrawer, TheHardBrickIsGreyAndCracksOnOddFrames) {
  const Role bricks = roleOf(R"([{"role":"bricks"}])");
  ASSERT_EQ(bricks.spriteNames[5], "hard");
  const Indexed sheet = flat(bricks);
  auto rolesIn = [&](int frame) {
    std::vector<int> seen(kTransparent + 1, 0);
    int x = 0, y = 0;
    bricks.cell(5, frame, &x, &y);
    for (int j = 0; j < bricks.h; ++j) {
      for (int i = 0; i < bricks.w; ++i) ++seen[sheet.at(x + i, y + j)];
    }
    return seen;
  };
  const std::vector<int> whole = rolesIn(0);
  const std::vector<int> cracked = rolesIn(1);
  EXPECT_GT(whole[6], 200);
  EXPECT_EQ(whole[6] + whole[kTransparent], 280);
  EXPECT_GT(cracked[1], 0);
  EXPECT_EQ(cracked[6] + cracked[1] + cracked[kTransparent], 280);
}

TEST(FlatDrawer, FiguresAvoidTheirBackdrop) {
  Role hero = roleOf(R"([{"role":"hero"}])");
  hero.backdrop = 8;
  const Indexed night = flat(hero);
  hero.backdrop = 9;
  const Indexed sky = flat(hero);
  EXPECT_EQ(night.at(5, 14), 2);  // the first variant's legs, drawn in role 8
  EXPECT_EQ(sky.at(5, 14), 8);
  EXPECT_EQ(sky.at(8, 11), 7);  // its body, drawn in role 9
  EXPECT_EQ(night.at(8, 11), 9);
  int legs = 0, bodies = 0;
  for (size_t i = 0; i < night.pixels.size(); ++i) {
    const uint8_t a = night.pixels[i];
    const uint8_t b = sky.pixels[i];
    ASSERT_NE(a, 8);
    ASSERT_NE(b, 9);
    if (a == b) continue;
    // Only role 8 (seen as 2 at night) and role 9 (seen as 7 in the sky) move.
    const bool leg = a == 2 && b == 8;
    const bool body = a == 9 && b == 7;
    ASSERT_TRUE(leg || body) << int(a) << " vs " << int(b);
    legs += leg;
    bodies += body;
  }
  EXPECT_GT(legs, 0);
  EXPECT_GT(bodies, 0);
  // Against the floor's colour only role 14 itself is too near, and it goes.
  hero.backdrop = 14;
  const Indexed indoors = flat(hero);
  for (size_t i = 0; i < indoors.pixels.size(); ++i) {
    ASSERT_NE(indoors.pixels[i], 14);
    if (sky.pixels[i] != 14 && sky.pixels[i] != 7 && sky.pixels[i] != 8) {
      ASSERT_EQ(indoors.pixels[i], sky.pixels[i]);
    }
  }
}

}  // namespace
}  // namespace tvu::art
