// The Scroller's gestures: the rubber band, the axis lock, the sample ring and
// release velocity, and what each scroll phase does to the offsets.
#include <cmath>

#include "editor/kit/scroll_axis_rules.h"
#include "editor/kit/scroller.h"

namespace tvu {
namespace {

using scrolling::kFallbackFrame;
using scrolling::upper;
using scrolling::hasRoom;
using scrolling::movable;
using scrolling::rubberBand;
using scrolling::outside;
using scrolling::clampTo;
using scrolling::clampSpeed;

// How stiff the rubber band is against its extent.
constexpr double kRubberStiffness = 0.55;
// unrubber never reaches the band's asymptote: its input is capped at this share of the extent.
constexpr double kUnrubberCap = 0.999;
// Movement gathered on two-axis content before the lock is decided (points).
constexpr float kLockDistance = 4;
// Both axes move freely when the smaller component is at least this share of the larger.
constexpr float kLockFreeRatio = 0.5f;
// A finger that rested longer than this before lifting starts no momentum (seconds).
constexpr double kRestBeforeLift = 0.05;
// Samples this recent measure the release velocity; an older second-newest one
// still serves up to the fallback age.
constexpr double kVelocityWindow = 0.1;
constexpr double kVelocityFallbackAge = 0.2;
// The shortest span a release velocity is measured over (seconds).
constexpr double kMinVelocitySpan = 1.0 / 120;
// Release velocities are capped to this speed, direction kept (points per second).
constexpr double kReleaseSpeedLimit = 12000;
// Host momentum events further apart than this (or out of order) count as one frame.
constexpr double kHostMomentumGap = 0.1;

uint8_t lockFor(float a, float b) {
  const float m = std::max(std::fabs(a), std::fabs(b));
  if (m <= 0) return kLockFree;
  if (std::min(std::fabs(a), std::fabs(b)) >= kLockFreeRatio * m) return kLockFree;
  return std::fabs(a) > std::fabs(b) ? kLockX : kLockY;
}

bool same(const float* offsets, const float* last) { return offsets[0] == last[0] && offsets[1] == last[1]; }

}  // namespace

float Scroller::rubber(float x, float d) {
  if (x <= 0 || d <= 0) return 0;
  return static_cast<float>((1 - 1 / (double{x} * kRubberStiffness / d + 1)) * d);
}

float Scroller::unrubber(float y, float d) {
  if (y <= 0 || d <= 0) return 0;
  const double r = std::min(kUnrubberCap * d, double{y}) / d;
  return static_cast<float>((1 / (1 - r) - 1) * d / kRubberStiffness);
}

float visibleOffset(float raw, const ScrollAxis& a) {
  if (!a.bounded) return raw;
  if (rubberBand(a)) {
    if (raw < a.min) return a.min - Scroller::rubber(a.min - raw, a.extent);
    if (raw > a.max) return a.max + Scroller::rubber(raw - a.max, a.extent);
    return raw;
  }
  return clampTo(raw, a);
}

float rawPosition(float offset, const ScrollAxis& a) {
  if (!a.bounded) return offset;
  if (rubberBand(a)) {
    if (offset < a.min) return a.min - Scroller::unrubber(a.min - offset, a.extent);
    if (offset > a.max) return a.max + Scroller::unrubber(offset - a.max, a.extent);
    return offset;
  }
  return clampTo(offset, a);
}

void Scroller::stop() {
  mode[0] = mode[1] = kScrollIdle;
  dir[0] = dir[1] = 0;
  velocity[0] = velocity[1] = 0;
  tracking = 0;
}

void Scroller::begin(const float* offsets, const ScrollAxis* axes) {
  stop();
  tracking = 1;
  handedOff[0] = handedOff[1] = 0;
  lock = kLockUndecided;
  pending[0] = pending[1] = 0;
  for (int k = 0; k < 2; ++k) raw[k] = rawPosition(offsets[k], axes[k]);
  sampleCount = 0;
  sampleNext = 0;
}

uint8_t Scroller::decide() const { return lockFor(pending[0], pending[1]); }

void Scroller::mask(float* pair) const {
  if (lock == kLockX) pair[1] = 0;
  if (lock == kLockY) pair[0] = 0;
}

void Scroller::settlePending(float* offsets, const ScrollAxis* axes) {
  if (lock != kLockPending) return;
  lock = decide();
  float gathered[2] = {pending[0], pending[1]};
  mask(gathered);
  pending[0] = pending[1] = 0;
  if (!tracking) return;
  for (int k = 0; k < 2; ++k) {
    if (!movable(axes[k])) continue;
    raw[k] -= gathered[k];
    offsets[k] = visibleOffset(raw[k], axes[k]);
  }
}

void Scroller::push(double t) {
  samples[sampleNext] = Sample{t, raw[0], raw[1]};
  sampleNext = (sampleNext + 1) % kSampleCapacity;
  sampleCount = std::min(sampleCount + 1, kSampleCapacity);
}

void Scroller::releaseVelocity(double now, float* out) const {
  out[0] = out[1] = 0;
  if (sampleCount < 2) return;
  auto back = [&](uint32_t k) -> const Sample& {  // k = 0 is the newest
    return samples[(sampleNext + kSampleCapacity - 1 - k) % kSampleCapacity];
  };
  const Sample& newest = back(0);
  const double at = now > 0 ? now : newest.time;
  if (at - newest.time > kRestBeforeLift) return;

  const Sample* ref = nullptr;
  for (uint32_t k = 1; k < sampleCount; ++k) {
    if (at - back(k).time > kVelocityWindow) break;
    ref = &back(k);
  }
  if (!ref) {
    if (at - back(1).time > kVelocityFallbackAge) return;
    ref = &back(1);
  }
  double dt = newest.time - ref->time;
  if (dt <= 0) return;
  dt = std::max(dt, kMinVelocitySpan);
  double vx = (double{newest.x} - ref->x) / dt;
  double vy = (double{newest.y} - ref->y) / dt;
  const double speed = std::hypot(vx, vy);
  if (speed > kReleaseSpeedLimit) {
    vx *= kReleaseSpeedLimit / speed;
    vy *= kReleaseSpeedLimit / speed;
  }
  out[0] = static_cast<float>(vx);
  out[1] = static_cast<float>(vy);
}

bool Scroller::release(double now, float* offX, float* offY, const ScrollAxis& ax, const ScrollAxis& ay) {
  TVUEvent ev{};
  ev.kind = TVU_EVENT_SCROLL;
  ev.phase = TVU_PHASE_PAN_ENDED;
  ev.time = now;
  return scroll(ev, offX, offY, ax, ay);
}

bool Scroller::scroll(const TVUEvent& ev, float* offX, float* offY, const ScrollAxis& ax, const ScrollAxis& ay) {
  const ScrollAxis axes[2] = {ax, ay};
  float off[2] = {*offX, *offY};
  const bool twoAxis = hasRoom(ax) && hasRoom(ay);

  if ((tracking || moving()) && !same(off, last)) {
    // The caller moved the content itself: follow it from where it is now.
    if (tracking) {
      for (int k = 0; k < 2; ++k) raw[k] = rawPosition(off[k], axes[k]);
      sampleCount = 0;
      sampleNext = 0;
    }
    const uint8_t wasTracking = tracking;
    stop();
    tracking = wasTracking;
  }

  float d[2] = {ev.dx, ev.dy};
  switch (ev.phase) {
    case TVU_PHASE_BEGAN:
    case TVU_PHASE_CHANGED: {
      if (ev.phase == TVU_PHASE_BEGAN || !tracking) begin(off, axes);
      if (lock == kLockUndecided && twoAxis) lock = kLockPending;
      if (lock == kLockPending) {
        pending[0] += d[0];
        pending[1] += d[1];
        if (std::hypot(pending[0], pending[1]) < kLockDistance) {
          push(ev.time);
          break;
        }
        lock = decide();
        d[0] = pending[0];
        d[1] = pending[1];
        pending[0] = pending[1] = 0;
      }
      mask(d);
      for (int k = 0; k < 2; ++k) {
        if (!movable(axes[k])) continue;
        raw[k] -= d[k];
        off[k] = visibleOffset(raw[k], axes[k]);
      }
      push(ev.time);
      break;
    }
    case TVU_PHASE_PAN_ENDED:
    case TVU_PHASE_ENDED: {
      float v[2] = {0, 0};
      settlePending(off, axes);
      if (tracking) releaseVelocity(ev.time, v);
      mask(v);
      tracking = 0;
      if (ev.phase == TVU_PHASE_ENDED) {
        // Inside the range the host's own momentum events follow; past an end the
        // Scroller springs back itself and ignores the host on that axis.
        for (int k = 0; k < 2; ++k) {
          const ScrollAxis& a = axes[k];
          if (a.bounded && outside(off[k], a) && a.bounce && a.extent > 0) {
            handedOff[k] = a.max > a.min;
            v[k] = a.max > a.min ? clampSpeed(v[k]) : 0;
          } else {
            handedOff[k] = 0;
            v[k] = 0;
          }
        }
      }
      start(ev.time, v, off, axes);
      if (ev.phase == TVU_PHASE_ENDED) momentumTime = ev.time;
      break;
    }
    case TVU_PHASE_MOMENTUM: {
      mask(d);
      double h = ev.time - momentumTime;
      if (!(h > 0 && h < kHostMomentumGap)) h = kFallbackFrame;
      momentumTime = ev.time;
      for (int k = 0; k < 2; ++k) {
        const ScrollAxis& a = axes[k];
        if (!movable(a) || handedOff[k] || mode[k] != kScrollIdle) continue;
        const float n = off[k] - d[k];
        if (!a.bounded) {
          off[k] = n;
        } else if (outside(n, a) && rubberBand(a)) {
          dir[k] = n < a.min ? -1 : 1;
          off[k] = n < a.min ? a.min : upper(a);
          mode[k] = kScrollSpring;
          velocity[k] = clampSpeed(static_cast<float>(-d[k] / h));
          handedOff[k] = 1;
          time = ev.time;
        } else {
          off[k] = clampTo(n, a);
        }
      }
      break;
    }
    default: {  // a plain wheel: no gesture, no rubber band
      stop();
      handedOff[0] = handedOff[1] = 0;
      lock = kLockUndecided;
      bool changed = false;
      for (int k = 0; k < 2; ++k) {
        const ScrollAxis& a = axes[k];
        if (!movable(a)) continue;
        float n = off[k] - d[k];
        if (a.bounded) n = clampTo(n, a);
        changed = changed || n != off[k];
        off[k] = n;
      }
      *offX = last[0] = off[0];
      *offY = last[1] = off[1];
      return changed;
    }
  }
  *offX = last[0] = off[0];
  *offY = last[1] = off[1];
  return true;
}

}  // namespace tvu
