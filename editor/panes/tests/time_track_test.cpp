// The time line's track: its rectangle, the frame under a point (also where the
// track has no length), the ticks, and the lane's words as room shrinks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/panes/tests/run_game_fixture.h"
#include "editor/panes/time_track.h"

namespace {

using tvu::kit::Density;

// Checks the time line's geometry and wording as plain functions, with no pane or session. A
// rectangle is computed from pane size, bar, density and lane height; points and frames are then
// mapped onto such a rectangle and back. Fixed text metrics make the lane's wording depend on
// width alone. Squeezed rectangles matter most, since the track keeps its 24 points even where the
// pane has no room for them.
TEST(TimeTrack, TheTrackLiesBetweenTheBarAndTheLane) {
  float rect[4];
  tvu::timeTrackRect(400, 200, 32, Density::Regular, 0, rect);
  EXPECT_EQ(rect[0], 16);
  EXPECT_EQ(rect[1], 44);
  EXPECT_EQ(rect[2], 384);
  EXPECT_EQ(rect[3], 190);
  tvu::timeTrackRect(400, 300, 44, Density::Touch, tvu::timeLaneHeight(true, Density::Touch), rect);
  EXPECT_EQ(rect[0], 24);
  EXPECT_EQ(rect[1], 60);
  EXPECT_EQ(rect[2], 376);
  EXPECT_EQ(rect[3], 300 - 16 - 60);
  // Squeezed, the track keeps 24 points of height.
  tvu::timeTrackRect(400, 60, 32, Density::Regular, tvu::timeLaneHeight(true, Density::Regular), rect);
  EXPECT_EQ(rect[3], rect[1] + 24);
}

TEST(TimeTrack, TheFrameUnderAPoint) {
  const float track[4] = {16, 44, 316, 190};  // 300 points for frames 10..310
  // The right edge is 20 - 16 = 4, left of the left edge. Such a track, like the flat one, has no
  // length to divide by and answers the last frame.
  const float none[4] = {16, 44, 4, 190};     // a 20-point pane
  const float flat[4] = {16, 44, 16, 190};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const float* rect;
    float x;
    uint32_t first, last, frame;
  } cases[] = {
      {track, 16, 10, 310, 10},   {track, 316, 10, 310, 310}, {track, 0, 10, 310, 10},
      {track, 900, 10, 310, 310}, {track, 166, 10, 310, 160}, {track, 16.6f, 10, 310, 11},
      {track, 16.4f, 10, 310, 10}, {track, nan, 10, 310, 10},
      {track, 100, 7, 7, 7},      // one frame kept
      {track, 100, 0, 0, 0},      // nothing kept
      {none, 10, 10, 310, 310},   {flat, 16, 10, 310, 310},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tvu::timeFrameAtX(c.x, c.rect, c.first, c.last), c.frame)
        << c.x << " on " << c.rect[0] << ".." << c.rect[2] << " over " << c.first << ".." << c.last;
  }
  EXPECT_EQ(tvu::timeXOfFrame(160, track, 10, 310), 166);
}

TEST(TimeTrack, TicksFallOnMultiplesOfFifty) {
  EXPECT_EQ(tvu::timeTicks(37, 336), (std::vector<uint32_t>{50, 100, 150, 200, 250, 300}));
  EXPECT_EQ(tvu::timeTicks(0, 49), (std::vector<uint32_t>{0}));
  EXPECT_EQ(tvu::timeTicks(51, 99), (std::vector<uint32_t>{}));
  // The next tick, 4294967250 + 50, would wrap to 4 in 32 bits, so the loop must end without
  // relying on that sum.
  EXPECT_EQ(tvu::timeTicks(4294967200u, 4294967295u), (std::vector<uint32_t>{4294967200u, 4294967250u}));
}

TEST(TimeLaneWords, ShortenWithTheRoom) {
  tvu_panes_test::FixedPainter fixed;
  const tvu::kit::Painter p = fixed.painter();
  const std::vector<uint32_t> changes{40, 120, 1234};
  const std::string full = "changed on 3 of the 300 frames kept \u00B7 last at 1\u2009234";
  EXPECT_EQ(tvu::laneWords(p, changes, 1000, 1299, 1000), full);
  // Exactly the needed width still fits. The text has 54 bytes, so 378 points; the thin space
  // counts as three bytes.
  EXPECT_EQ(tvu::laneWords(p, changes, 1000, 1299, 7 * static_cast<float>(full.size())), full);
  EXPECT_EQ(tvu::laneWords(p, changes, 1000, 1299, 200), "3 changes kept");
  EXPECT_EQ(tvu::laneWords(p, {5}, 0, 299, 200), "1 change kept");
  EXPECT_EQ(tvu::laneWords(p, changes, 1000, 1299, 50), "");
  EXPECT_EQ(tvu::laneWords(p, {}, 0, 299, 1000), "No change in the frames kept");
}

}  // namespace
