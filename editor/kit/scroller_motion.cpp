// The Scroller's own motion: starting a fling or a spring back, and advancing
// both in fixed substeps with exact exponential solutions, so the result does
// not depend on the frame rate.
#include <cmath>

#include "editor/kit/scroll_axis_rules.h"
#include "editor/kit/scroller.h"

namespace tvu {
namespace {

using scrolling::kFlingDecay;
using scrolling::kSpringOmega;
using scrolling::kFlingStopSpeed;
using scrolling::kFallbackFrame;
using scrolling::upper;
using scrolling::fixedAxis;
using scrolling::rubberBand;
using scrolling::outside;
using scrolling::clampTo;
using scrolling::clampSpeed;

// The longest step integrated at once (seconds).
constexpr double kSubstep = 1.0 / 240;
// A frame gap longer than this is not caught up: only one frame is simulated.
constexpr double kMaxFrameGap = 0.5;
// Time too short to simulate (seconds).
constexpr double kNegligibleTime = 1e-9;
// A spring this slow and this close to its edge snaps onto it.
constexpr double kSnapSpeed = 5;
constexpr double kSnapDistance = 0.08;

void idle(Scroller& s, int k) {
  s.mode[k] = kScrollIdle;
  s.velocity[k] = 0;
}

void springFrom(Scroller& s, int k, float offset, const ScrollAxis& a, float v) {
  s.mode[k] = kScrollSpring;
  s.dir[k] = offset < a.min ? -1 : 1;
  s.velocity[k] = v;
}

// One substep of a fling on axis k.
void flingStep(Scroller& s, int k, float* offsets, const ScrollAxis& a, double h) {
  const double b = std::exp(-kFlingDecay * h);
  const double v = s.velocity[k];
  const float n = static_cast<float>(offsets[k] + (1 - b) * v / kFlingDecay);
  const float slower = static_cast<float>(v * b);
  if (a.bounded && outside(n, a)) {
    if (rubberBand(a)) {
      springFrom(s, k, n, a, clampSpeed(slower));
      offsets[k] = n;
    } else {
      offsets[k] = clampTo(n, a);
      idle(s, k);
    }
    return;
  }
  offsets[k] = n;
  s.velocity[k] = slower;
  if (std::fabs(slower) < kFlingStopSpeed) idle(s, k);
}

// One substep of the critically damped spring back toward the crossed edge.
void springStep(Scroller& s, int k, float* offsets, const ScrollAxis& a, double h) {
  const double edge = s.dir[k] < 0 ? a.min : upper(a);
  const double x = offsets[k] - edge;
  const double v = s.velocity[k];
  const double decay = std::exp(-kSpringOmega * h);
  const double c = v + kSpringOmega * x;
  const double x1 = (x + c * h) * decay;
  const double v1 = (v - kSpringOmega * c * h) * decay;
  offsets[k] = static_cast<float>(edge + x1);
  s.velocity[k] = static_cast<float>(v1);
  const bool crossed = (s.dir[k] < 0 && x1 > 0) || (s.dir[k] > 0 && x1 < 0);
  if (crossed) {
    if (std::fabs(v1) > kFlingStopSpeed && (!a.bounded || !outside(offsets[k], a))) {
      s.mode[k] = kScrollMomentum;
    } else {
      idle(s, k);
      if (a.bounded) offsets[k] = clampTo(offsets[k], a);
    }
  } else if (std::fabs(v1) < kSnapSpeed && std::fabs(x1) < kSnapDistance) {
    offsets[k] = static_cast<float>(edge);
    idle(s, k);
  }
}

}  // namespace

void Scroller::start(double now, const float* v, float* offsets, const ScrollAxis* axes) {
  for (int k = 0; k < 2; ++k) {
    const ScrollAxis& a = axes[k];
    idle(*this, k);
    if (fixedAxis(a)) continue;
    if (a.bounded && outside(offsets[k], a)) {
      if (rubberBand(a)) springFrom(*this, k, offsets[k], a, v[k]);
      else offsets[k] = clampTo(offsets[k], a);
    } else if (std::fabs(v[k]) > kFlingStopSpeed) {
      mode[k] = kScrollMomentum;
      velocity[k] = v[k];
    }
  }
  time = now;
}

bool Scroller::step(double now, float* offX, float* offY, const ScrollAxis& ax, const ScrollAxis& ay) {
  if (!moving()) return false;
  if (*offX != last[0] || *offY != last[1]) {
    stop();  // the caller moved the content itself (a jump to a line)
    return false;
  }
  const double dt = now - time;
  if (std::fabs(dt) > kMaxFrameGap) {
    time = now - kFallbackFrame;
  } else if (dt <= 0) {
    return false;
  } else if (dt <= kNegligibleTime) {
    time = now;
    return false;
  }

  const ScrollAxis axes[2] = {ax, ay};
  float off[2] = {*offX, *offY};
  double remaining = now - time;
  while (moving() && remaining > kNegligibleTime) {
    const double h = std::min(remaining, kSubstep);
    for (int k = 0; k < 2; ++k) {
      if (mode[k] == kScrollMomentum) flingStep(*this, k, off, axes[k], h);
      else if (mode[k] == kScrollSpring) springStep(*this, k, off, axes[k], h);
    }
    remaining -= h;
  }
  time = now;
  const bool changed = off[0] != *offX || off[1] != *offY;
  *offX = last[0] = off[0];
  *offY = last[1] = off[1];
  return changed;
}

}  // namespace tvu
