// Scroll physics: the rubber band, the axis lock, release velocities, flings,
// springs, host momentum, the wheel and frame-rate independence.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/kit/scroller.h"

namespace tvu {
namespace {

constexpr double kDecay = 2.001976869865251;

ScrollAxis range(float max, float extent = 500) { return ScrollAxis{0, max, extent, 1, 1}; }
constexpr ScrollAxis kFixed{0, 0, 500, 1, 1};
constexpr ScrollAxis kUnbounded{0, 0, 500, 0, 0};

// One scrollable area: the Scroller and the offsets its caller owns.
struct Area {
  Scroller s;
  float x = 0;
  float y = 0;
  ScrollAxis ax = kFixed;
  ScrollAxis ay = range(1000);

  bool send(uint32_t phase, float dx, float dy, double t) {
    TVUEvent ev{};
    ev.kind = TVU_EVENT_SCROLL;
    ev.phase = phase;
    ev.dx = dx;
    ev.dy = dy;
    ev.time = t;
    return s.scroll(ev, &x, &y, ax, ay);
  }
  bool step(double t) { return s.step(t, &x, &y, ax, ay); }
  // A drag of `count` equal moves 1/120 s apart from time 0, then the finger lifts at once.
  double drag(float dx, float dy, int count) {
    double t = 0;
    send(TVU_PHASE_BEGAN, dx, dy, t);
    for (int i = 1; i < count; ++i) send(TVU_PHASE_CHANGED, dx, dy, t += 1.0 / 120);
    send(TVU_PHASE_PAN_ENDED, 0, 0, t);
    return t;
  }
  // Steps at `fps` from `t` until the motion ends; returns the time it ended.
  double settle(double t, double fps) {
    for (int frame = 0; frame < 100000 && s.moving(); ++frame) step(t += 1 / fps);
    EXPECT_FALSE(s.moving());
    return t;
  }
};

TEST(Scroller, RubberBandShape) {
  EXPECT_FLOAT_EQ(Scroller::rubber(100, 100), static_cast<float>((1 - 1 / 1.55) * 100));
  for (const float x : {0.25f, 1.0f, 10.0f, 37.5f, 100.0f}) {
    EXPECT_NEAR(Scroller::unrubber(Scroller::rubber(x, 100), 100), x, 1e-3) << x;
  }
  EXPECT_LT(Scroller::rubber(1e6f, 100), 100);
  // At or beyond the asymptote the input is capped: large but finite, and the same.
  const float capped = Scroller::unrubber(100, 100);
  EXPECT_TRUE(std::isfinite(capped));
  EXPECT_NEAR(capped, (1 / (1 - 0.999) - 1) * 100 / 0.55, 0.5);
  EXPECT_EQ(Scroller::unrubber(1e9f, 100), capped);
  const float zeros[][2] = {{0, 100}, {-5, 100}, {5, 0}, {5, -1}};
  for (const auto& z : zeros) {
    EXPECT_EQ(Scroller::rubber(z[0], z[1]), 0) << z[0] << " " << z[1];
    EXPECT_EQ(Scroller::unrubber(z[0], z[1]), 0) << z[0] << " " << z[1];
  }
}

TEST(Scroller, DragPastTheEndStretchesAndMapsBack) {
  Area a;
  a.y = 990;
  a.send(TVU_PHASE_BEGAN, 0, -10, 0);
  EXPECT_EQ(a.y, 1000);
  a.send(TVU_PHASE_CHANGED, 0, -100, 0.01);  // the finger is 110 past the end
  EXPECT_FLOAT_EQ(a.y, 1000 + Scroller::rubber(100, 500));
  EXPECT_FLOAT_EQ(rawPosition(a.y, a.ay), 1100);
  a.send(TVU_PHASE_CHANGED, 0, 100, 0.02);  // and back
  EXPECT_FLOAT_EQ(a.y, 1000);
  EXPECT_EQ(visibleOffset(1200, range(1000, 500)), 1000 + Scroller::rubber(200, 500));
  EXPECT_EQ(visibleOffset(1200, ScrollAxis{0, 1000, 500, 0, 1}), 1000);  // no bounce: clamped
}

TEST(Scroller, DiagonalDragWaitsForADirection) {
  struct Case {
    float steps[3][2];  // phase 1 then two phase-2 moves
    float afterTwo[2];  // offsets after the first two moves (nothing yet)
    float end[2];       // after all three: the gathered movement at once, masked
    uint8_t lock;
  };
  const Case cases[] = {
      {{{-1, -1}, {-1, -0.2f}, {-2, -1}}, {500, 500}, {504, 502.2f}, kLockFree},
      {{{-1, -0.2f}, {-1, -0.3f}, {-2, -0.5f}}, {500, 500}, {504, 500}, kLockX},
      {{{0.5f, -1}, {0.2f, -1}, {0.5f, -2}}, {500, 500}, {500, 504}, kLockY},
  };
  for (const Case& c : cases) {
    Area a;
    a.ax = a.ay = range(1000);
    a.x = a.y = 500;
    a.send(TVU_PHASE_BEGAN, c.steps[0][0], c.steps[0][1], 0);
    EXPECT_EQ(a.s.lock, kLockPending);
    a.send(TVU_PHASE_CHANGED, c.steps[1][0], c.steps[1][1], 0.01);
    EXPECT_EQ(a.x, c.afterTwo[0]);
    EXPECT_EQ(a.y, c.afterTwo[1]);
    a.send(TVU_PHASE_CHANGED, c.steps[2][0], c.steps[2][1], 0.02);
    EXPECT_EQ(a.s.lock, c.lock);
    EXPECT_FLOAT_EQ(a.x, c.end[0]);
    EXPECT_FLOAT_EQ(a.y, c.end[1]);
    // Once locked to an axis, later moves keep to it.
    a.send(TVU_PHASE_CHANGED, -3, -3, 0.03);
    EXPECT_FLOAT_EQ(a.x, c.end[0] + (c.lock == kLockY ? 0 : 3));
    EXPECT_FLOAT_EQ(a.y, c.end[1] + (c.lock == kLockX ? 0 : 3));
  }
}

TEST(Scroller, ShortDiagonalDragAppliesOnLift) {
  Area a;
  a.ax = a.ay = range(1000);
  a.x = a.y = 500;
  a.send(TVU_PHASE_BEGAN, -2, -0.5f, 0);
  a.send(TVU_PHASE_PAN_ENDED, 0, 0, 0.5);
  EXPECT_EQ(a.x, 502);  // decided as x only; the gathered 2 points are not lost
  EXPECT_EQ(a.y, 500);
}

TEST(Scroller, SingleAxisNeverPends) {
  Area a;
  a.y = 500;
  a.send(TVU_PHASE_BEGAN, -3, -1, 0);
  EXPECT_EQ(a.s.lock, kLockUndecided);
  EXPECT_EQ(a.y, 501);
  EXPECT_EQ(a.x, 0);
}

TEST(Scroller, ReleaseVelocity) {
  {  // a steady drag: the speed of the last tenth of a second
    Area a;
    a.y = 100;
    a.drag(0, -10, 6);
    EXPECT_EQ(a.s.mode[1], kScrollMomentum);
    EXPECT_NEAR(a.s.velocity[1], 1200, 0.5);
  }
  {  // the finger rested before lifting
    Area a;
    a.y = 100;
    a.send(TVU_PHASE_BEGAN, 0, -10, 0);
    a.send(TVU_PHASE_CHANGED, 0, -10, 0.01);
    a.send(TVU_PHASE_CHANGED, 0, -10, 0.02);
    a.send(TVU_PHASE_PAN_ENDED, 0, 0, 0.0701);
    EXPECT_FALSE(a.s.moving());
    EXPECT_EQ(a.s.velocity[1], 0);
  }
  {  // too fast: scaled to 12000 with its direction kept
    Area a;
    a.ax = a.ay = range(100000);
    a.x = a.y = 50000;
    a.send(TVU_PHASE_BEGAN, -300, -400, 0);
    a.send(TVU_PHASE_CHANGED, -300, -400, 0.01);
    a.send(TVU_PHASE_PAN_ENDED, 0, 0, 0.01);
    EXPECT_NEAR(a.s.velocity[0], 7200, 0.5);
    EXPECT_NEAR(a.s.velocity[1], 9600, 0.5);
  }
  {  // only samples of the last 0.1 s count
    Area a;
    a.y = 100;
    a.send(TVU_PHASE_BEGAN, 0, -100, 0);
    a.send(TVU_PHASE_CHANGED, 0, -10, 0.2);
    a.send(TVU_PHASE_CHANGED, 0, -10, 0.25);
    a.send(TVU_PHASE_PAN_ENDED, 0, 0, 0.25);
    EXPECT_NEAR(a.s.velocity[1], 200, 0.01);
  }
}

TEST(Scroller, FlingSlowsExponentiallyAndStops) {
  Area a;
  a.ay = range(100000);
  a.y = 100;
  const double t0 = a.drag(0, -10, 6);
  const double v0 = a.s.velocity[1];
  const float y0 = a.y;
  a.step(t0 + 0.25);
  a.step(t0 + 0.5);
  EXPECT_NEAR(a.s.velocity[1], v0 * std::exp(-kDecay * 0.5), 0.01);
  EXPECT_NEAR(a.y, y0 + (1 - std::exp(-kDecay * 0.5)) * v0 / kDecay, 0.01);
  double last = a.s.velocity[1];
  double t = t0 + 0.5;
  while (a.s.moving()) {
    last = a.s.velocity[1];
    a.step(t += 1.0 / 240);
  }
  EXPECT_GE(last, 12);
  EXPECT_LT(last * std::exp(-kDecay / 240), 12);
  EXPECT_NEAR(a.y, y0 + (v0 - 12) / kDecay, 0.05);
}

TEST(Scroller, FlingPastTheEndSpringsBackOntoTheEdge) {
  Area a;
  a.y = 950;
  const double t0 = a.drag(0, -10, 6);  // 1200 points a second toward the end
  float highest = a.y;
  double t = t0;
  bool sprang = false;
  while (a.s.moving() && t < t0 + 10) {
    a.step(t += 1.0 / 60);
    highest = std::max(highest, a.y);
    sprang = sprang || a.s.mode[1] == kScrollSpring;
  }
  EXPECT_TRUE(sprang);
  EXPECT_GT(highest, 1000);
  EXPECT_LT(highest, 1120);
  EXPECT_FALSE(a.s.moving());
  EXPECT_EQ(a.y, 1000);
}

TEST(Scroller, TrackpadEndedInsideFollowsTheHostMomentum) {
  Area a;
  a.y = 500;
  a.send(TVU_PHASE_BEGAN, 0, -10, 0);
  a.send(TVU_PHASE_CHANGED, 0, -10, 0.01);
  a.send(TVU_PHASE_ENDED, 0, 0, 0.01);
  EXPECT_FALSE(a.s.moving());
  EXPECT_EQ(a.y, 520);
  a.send(TVU_PHASE_MOMENTUM, 0, -8, 0.02);
  a.send(TVU_PHASE_MOMENTUM, 0, -6, 0.03);
  EXPECT_EQ(a.y, 534);
  // Host momentum running into a bouncing end turns into the Scroller's own spring.
  a.y = 995;
  a.send(TVU_PHASE_MOMENTUM, 0, -10, 0.04);
  EXPECT_EQ(a.y, 1000);
  EXPECT_EQ(a.s.mode[1], kScrollSpring);
  EXPECT_NEAR(a.s.velocity[1], 1000, 0.01);  // 10 points in the 0.01 s since the last event
  a.send(TVU_PHASE_MOMENTUM, 0, -10, 0.05);  // handed off: ignored
  EXPECT_EQ(a.y, 1000);
  a.settle(0.05, 60);
  EXPECT_EQ(a.y, 1000);
}

TEST(Scroller, TrackpadEndedWhileOverscrolledSpringsBack) {
  Area a;
  a.y = 990;
  a.send(TVU_PHASE_BEGAN, 0, -40, 0);
  a.send(TVU_PHASE_CHANGED, 0, -40, 0.01);
  const float stretched = a.y;
  EXPECT_GT(stretched, 1000);
  a.send(TVU_PHASE_ENDED, 0, 0, 0.01);
  EXPECT_EQ(a.s.mode[1], kScrollSpring);
  EXPECT_EQ(a.s.handedOff[1], 1);
  a.send(TVU_PHASE_MOMENTUM, 0, -30, 0.02);
  EXPECT_EQ(a.y, stretched);  // the host's momentum on this axis is ignored
  a.settle(0.02, 60);
  EXPECT_EQ(a.y, 1000);
}

TEST(Scroller, WheelClampsWithoutRubberBandAndCancelsMomentum) {
  Area a;
  a.y = 995;
  EXPECT_TRUE(a.send(TVU_PHASE_NONE, 0, -20, 0));
  EXPECT_EQ(a.y, 1000);
  EXPECT_FALSE(a.send(TVU_PHASE_NONE, 0, -20, 0.1));
  EXPECT_EQ(a.y, 1000);

  a.y = 100;
  const double t = a.drag(0, -10, 6);
  ASSERT_TRUE(a.s.moving());
  EXPECT_TRUE(a.send(TVU_PHASE_NONE, 0, 5, t + 0.01));
  EXPECT_FALSE(a.s.moving());
  const float y = a.y;
  EXPECT_FALSE(a.step(t + 0.02));
  EXPECT_EQ(a.y, y);
}

TEST(Scroller, UnboundedAxisFollowsEveryDeltaAndNeverSprings) {
  Area a;
  a.ax = a.ay = kUnbounded;
  a.send(TVU_PHASE_BEGAN, -10, 5, 0);
  EXPECT_EQ(a.s.lock, kLockUndecided);
  for (int i = 1; i < 5; ++i) a.send(TVU_PHASE_CHANGED, -10, 5, i / 120.0);
  EXPECT_EQ(a.x, 50);
  EXPECT_EQ(a.y, -25);
  a.send(TVU_PHASE_ENDED, 0, 0, 4 / 120.0);
  EXPECT_FALSE(a.s.moving());
  a.send(TVU_PHASE_MOMENTUM, -1000, 0, 0.05);
  EXPECT_EQ(a.x, 1050);
  EXPECT_EQ(a.s.mode[0], kScrollIdle);
  a.send(TVU_PHASE_NONE, 0, 100, 0.1);
  EXPECT_EQ(a.y, -125);

  const double t = a.drag(-10, 0, 6);
  bool sprang = false;
  for (double now = t; a.s.moving(); now += 1.0 / 60) {
    a.step(now + 1.0 / 60);
    sprang = sprang || a.s.mode[0] == kScrollSpring;
  }
  EXPECT_FALSE(sprang);
  EXPECT_GT(a.x, 1050 + 50 + 500);
}

TEST(Scroller, FixedAxisNeverMoves) {
  Area a;
  a.ax = kFixed;
  a.ay = ScrollAxis{0, -10, 500, 1, 1};  // max below min is fixed too
  a.send(TVU_PHASE_BEGAN, -30, -30, 0);
  a.send(TVU_PHASE_CHANGED, 30, 30, 0.01);
  a.send(TVU_PHASE_CHANGED, -30, -30, 0.02);
  a.send(TVU_PHASE_ENDED, 0, 0, 0.02);
  a.send(TVU_PHASE_MOMENTUM, -30, -30, 0.03);
  EXPECT_FALSE(a.send(TVU_PHASE_NONE, -30, -30, 0.04));
  EXPECT_FALSE(a.s.moving());
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
}

TEST(Scroller, CallerMovingTheOffsetsStopsTheMotion) {
  Area a;
  a.y = 100;
  const double t = a.drag(0, -10, 6);
  EXPECT_TRUE(a.step(t + 1.0 / 60));
  a.y = 123;  // a jump to a line
  EXPECT_FALSE(a.step(t + 2.0 / 60));
  EXPECT_FALSE(a.s.moving());
  EXPECT_EQ(a.y, 123);

  // During a drag the finger carries on from where the caller put the content.
  a.send(TVU_PHASE_BEGAN, 0, -1, 1);
  a.y = 300;
  a.send(TVU_PHASE_CHANGED, 0, -1, 1.01);
  EXPECT_EQ(a.y, 301);
}

TEST(Scroller, LongFrameGapSimulatesOneFrame) {
  Area a;
  a.ay = range(100000);
  a.y = 100;
  const double t = a.drag(0, -10, 6);
  const double v0 = a.s.velocity[1];
  const float y0 = a.y;
  EXPECT_TRUE(a.step(t + 1.0));
  EXPECT_NEAR(a.y, y0 + (1 - std::exp(-kDecay / 60)) * v0 / kDecay, 0.01);
  EXPECT_FALSE(a.step(t + 1.0));  // no time passed
}

TEST(Scroller, SameFlingAtAnyFrameRate) {
  for (const bool pastTheEnd : {false, true}) {
    float ends[4];
    int i = 0;
    for (const double fps : {30.0, 60.0, 144.0, 240.0}) {
      Area a;
      a.y = pastTheEnd ? 900 : 100;
      a.settle(a.drag(0, -10, 6), fps);
      ends[i++] = a.y;
    }
    for (const float end : ends) EXPECT_NEAR(end, ends[0], 0.5) << pastTheEnd;
    if (pastTheEnd) {
      EXPECT_EQ(ends[0], 1000);
    }
  }
}

}  // namespace
}  // namespace tvu
