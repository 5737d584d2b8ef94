// The window's glyphs and the pen that draws them: scaling, the exact drawings
// the chrome relies on, and the primitives' edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/kit/glyph_icons.h"
#include "editor/kit/glyph_pen.h"

namespace tvu {
namespace {

// Commands of one glyph drawn with its grid's origin at (0, 0).
std::vector<TVUCommand> drawn(uint32_t glyph, float size, uint32_t colour = 0x112233FF) {
  // drawGlyph takes the centre, so passing size / 2 on both axes puts the grid's corner at 0. The
  // commands are copied out before destroy releases their block.
  CommandBuffer buffer;
  buffer.init(nullptr);
  drawGlyph(buffer, glyph, size / 2, size / 2, size, colour);
  std::vector<TVUCommand> out(buffer.commands, buffer.commands + buffer.count);
  buffer.destroy();
  return out;
}

// Glyphs filled with the pen's triangle do not keep their command count when scaled. Another glyph
// drawn that way has to be listed here, or the doubling test stops at its size comparison.
bool drawsTriangle(uint32_t glyph) {
  return glyph == static_cast<uint32_t>(Glyph::Play) || glyph == static_cast<uint32_t>(Glyph::Screen);
}

TEST(Glyphs, NoneAndNumbersPastTheLastAndBadSizesDrawNothing) {
  // 0 is the number for no glyph, and kGlyphCount itself is still valid, so the first bad number
  // is one past it.
  for (uint32_t glyph : {0u, kGlyphCount + 1, 255u, 0xFFFFFFFFu}) EXPECT_TRUE(drawn(glyph, 18).empty()) << glyph;
  // NAN is worth its own case: it fails every ordered comparison, so a plain test for size <= 0
  // would let it through.
  for (float size : {0.f, -18.f, NAN, INFINITY}) EXPECT_TRUE(drawn(static_cast<uint32_t>(Glyph::Play), size).empty());
}

TEST(Glyphs, EveryGlyphDrawsInsideItsGridInThePenColour) {
  // Glyph numbers run from 1 to kGlyphCount inclusive.
  for (uint32_t glyph = 1; glyph <= kGlyphCount; ++glyph) {
    const std::vector<TVUCommand> commands = drawn(glyph, 18);
    EXPECT_FALSE(commands.empty()) << glyph;
    for (const TVUCommand& c : commands) {
      // These are the stored coordinates alone; the width of a line, held in radius, is not added
      // to them.
      for (float v : {c.x0, c.x1, c.y0, c.y1}) {
        EXPECT_GE(v, 0) << glyph;
        EXPECT_LE(v, 18) << glyph;
      }
      // The app mark draws part of itself in an ink of its own.
      if (glyph != static_cast<uint32_t>(Glyph::AppMark)) {
        EXPECT_EQ(c.color, 0x112233FFu) << glyph;
      }
    }
  }
}

TEST(Glyphs, CloseIsTwoLinesAroundTheCentre) {
  CommandBuffer buffer;
  buffer.init(nullptr);
  drawGlyph(buffer, Glyph::Close, 100, 50, 18, 0xFFFFFFFF);
  ASSERT_EQ(buffer.count, 2u);
  // Each row is x0, y0, x1, y1 in grid units. At size 18 a unit is one point and the grid's corner
  // lies at 100 - 9 = 91 and 50 - 9 = 41, so the first line starts at (96, 46).
  const float expected[2][4] = {{5, 5, 13, 13}, {13, 5, 5, 13}};
  for (int i = 0; i < 2; ++i) {
    const TVUCommand& c = buffer.commands[i];
    EXPECT_EQ(c.kind, TVU_CMD_LINE);
    EXPECT_FLOAT_EQ(c.x0, 91 + expected[i][0]);
    EXPECT_FLOAT_EQ(c.y0, 41 + expected[i][1]);
    EXPECT_FLOAT_EQ(c.x1, 91 + expected[i][2]);
    EXPECT_FLOAT_EQ(c.y1, 41 + expected[i][3]);
    // For a line, radius holds the stroke width.
    EXPECT_FLOAT_EQ(c.radius, 1.6f);
  }
  buffer.destroy();
}

TEST(Glyphs, DoublingTheSizeDoublesEveryCoordinateWidthAndRadius) {
  for (uint32_t glyph = 1; glyph <= kGlyphCount; ++glyph) {
    if (drawsTriangle(glyph)) continue;  // strips keep their device width; see the next test
    const std::vector<TVUCommand> small = drawn(glyph, 18);
    const std::vector<TVUCommand> large = drawn(glyph, 36);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the length
    // of the first.
    ASSERT_EQ(small.size(), large.size()) << glyph;
    for (size_t i = 0; i < small.size(); ++i) {
      EXPECT_EQ(small[i].kind, large[i].kind);
      EXPECT_EQ(small[i].flags, large[i].flags);
      EXPECT_NEAR(large[i].x0, 2 * small[i].x0, 1e-4) << glyph << " #" << i;
      EXPECT_NEAR(large[i].y0, 2 * small[i].y0, 1e-4) << glyph << " #" << i;
      EXPECT_NEAR(large[i].x1, 2 * small[i].x1, 1e-4) << glyph << " #" << i;
      EXPECT_NEAR(large[i].y1, 2 * small[i].y1, 1e-4) << glyph << " #" << i;
      EXPECT_NEAR(large[i].radius, 2 * small[i].radius, 1e-4) << glyph << " #" << i;
    }
  }
}

TEST(Glyphs, PlayIsStripsHalfADeviceUnitApartSoTheirCountFollowsTheSize) {
  const std::vector<TVUCommand> full = drawn(static_cast<uint32_t>(Glyph::Play), 18);
  const std::vector<TVUCommand> half = drawn(static_cast<uint32_t>(Glyph::Play), 9);
  ASSERT_EQ(full.size(), 20u);  // x 5 to 14.5, one every half unit
  // The 20 strips cover 10 units at size 18. At size 9 the same span is 5 units, which takes 10
  // strips of half a unit.
  EXPECT_EQ(half.size(), full.size() / 2);
  // The first strip spans the whole left side, the last ends in the point.
  EXPECT_FLOAT_EQ(full.front().x0, 5);
  EXPECT_FLOAT_EQ(full.front().y0, 3);
  EXPECT_FLOAT_EQ(full.front().y1, 15);
  EXPECT_FLOAT_EQ(full.front().radius, 0.5f);
  EXPECT_FLOAT_EQ(full[1].x0 - full[0].x0, 0.5f);
  EXPECT_FLOAT_EQ(full.back().x0, 14.5f);
  EXPECT_NEAR(full.back().y1 - full.back().y0, 0, 1e-4);
  // The step is still half a unit at half the size; had it scaled, the count would have stayed at
  // 20.
  EXPECT_FLOAT_EQ(half[1].x0 - half[0].x0, 0.5f);
}

TEST(Glyphs, GearLockAndAppMarkFollowTheirDrawings) {
  const std::vector<TVUCommand> gear = drawn(static_cast<uint32_t>(Glyph::Gear), 18);
  ASSERT_EQ(gear.size(), 10u);
  EXPECT_EQ(gear[0].flags, TVU_RECT_OUTLINE);
  EXPECT_FLOAT_EQ(gear[0].radius, 2.4f);
  // The first tooth points straight up from radius 4.6 to 6.6.
  EXPECT_NEAR(gear[1].x0, 9, 1e-4);
  // The centre is at 9, so the tooth runs from 9 - 4.6 = 4.4 up to 9 - 6.6 = 2.4.
  EXPECT_NEAR(gear[1].y0, 4.4f, 1e-4);
  EXPECT_NEAR(gear[1].y1, 2.4f, 1e-4);
  EXPECT_FLOAT_EQ(gear[9].radius, 4.6f);

  // A half-turn arc over the body: ceil(pi / 0.35) = 9 lines from (6, 8) over (9, 5) to (12, 8).
  const std::vector<TVUCommand> lock = drawn(static_cast<uint32_t>(Glyph::Lock), 18);
  // One command comes before the arc and two after it, which makes the arc entries 1 to 9.
  ASSERT_EQ(lock.size(), 1u + 9u + 2u);
  EXPECT_NEAR(lock[1].x0, 6, 1e-4);
  EXPECT_NEAR(lock[1].y0, 8, 1e-4);
  EXPECT_NEAR(lock[9].x1, 12, 1e-4);
  EXPECT_NEAR(lock[9].y1, 8, 1e-4);
  for (int i = 1; i <= 9; ++i) EXPECT_FLOAT_EQ(lock[i].radius, 1.6f);

  // The initial keeps its own ink inside 6..12 by 5..13 whatever the pen's colour.
  const std::vector<TVUCommand> mark = drawn(static_cast<uint32_t>(Glyph::AppMark), 18, 0xFF0000FF);
  ASSERT_GE(mark.size(), 2u);
  // The first command takes the pen's colour, unlike the ones after it.
  EXPECT_EQ(mark[0].color, 0xFF0000FFu);
  for (size_t i = 1; i < mark.size(); ++i) {
    EXPECT_EQ(mark[i].color, 0x0A0E0AFFu);
    EXPECT_GE(mark[i].x0, 6);
    EXPECT_LE(mark[i].x1, 12);
    EXPECT_GE(mark[i].y0, 5);
    EXPECT_LE(mark[i].y1, 13);
  }
}

TEST(GlyphPen, PolylinesNeedTwoPointsAndArcsStepEvenly) {
  CommandBuffer buffer;
  buffer.init(nullptr);
  // The origin is (10, 20) and the scale 2, so a grid point (x, y) lands at (10 + 2x, 20 + 2y).
  const GlyphPen pen{&buffer, 10, 20, 2, 0xFF};
  const GlyphPoint points[] = {{1, 1}, {2, 2}, {3, 1}};
  // A single point has no segment to draw, and a null array is accepted with a count of 0.
  pen.polyline(points, 1, 1);
  pen.polyline(nullptr, 0, 1);
  EXPECT_EQ(buffer.count, 0u);
  // Three points give two lines. The second runs from (2, 2) to (3, 1), which is (14, 24) to (16,
  // 22), and the width scales too: 1.5 * 2 = 3.
  pen.polyline(points, 3, 1.5f);
  ASSERT_EQ(buffer.count, 2u);
  EXPECT_FLOAT_EQ(buffer.commands[1].x0, 14);
  EXPECT_FLOAT_EQ(buffer.commands[1].y1, 22);
  EXPECT_FLOAT_EQ(buffer.commands[1].radius, 3);

  // 5.6 radians is exactly 16 steps of 0.35, however the division rounds.
  buffer.clear();
  // The sweep is 4.4 - (-1.2) = 5.6. A bare ceil could answer 17 if the quotient landed a hair
  // above 16.
  pen.arc(9, 5.5f, -1.2f, 4.4f);
  EXPECT_EQ(buffer.count, 16u);
  buffer.clear();
  // Equal start and end angles sweep nothing, so no line of zero length is left behind.
  pen.arc(9, 5.5f, 1, 1);
  pen.triangle(5, 3, 5, 15);  // no width
  EXPECT_EQ(buffer.count, 0u);
  buffer.destroy();
}

}  // namespace
}  // namespace tvu
