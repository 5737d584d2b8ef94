// What the Scroller's files share: the questions asked of a ScrollAxis and the
// physical constants of flings and springs.
#pragma once

#include <algorithm>

#include "editor/kit/scroller.h"

namespace tvu::scrolling {

// A fling loses speed by e^(-kFlingDecay * t): 0.998 of it per millisecond.
inline constexpr double kFlingDecay = 2.001976869865251;
// Stiffness (angular frequency) of the critically damped spring back.
inline constexpr double kSpringOmega = 16;
// A spring leaving the edge at this speed (16 * e * 120) overshoots at most 120 points.
inline constexpr float kSpringSpeedLimit = 5219.10107f;
// A fling slower than this (points per second) ends.
inline constexpr float kFlingStopSpeed = 12;

// Time simulated for a frame whose length is unknown or out of bounds (seconds).
inline constexpr double kFallbackFrame = 1.0 / 60;

// The largest resting offset of a bounded axis.
inline float upper(const ScrollAxis& a) { return std::max(a.max, a.min); }
// A bounded axis with nowhere to go: every operation leaves its offset alone.
inline bool fixedAxis(const ScrollAxis& a) { return a.bounded && a.max <= a.min; }
inline bool hasRoom(const ScrollAxis& a) { return a.bounded && a.max > a.min; }
// Whether the offset may be moved by a gesture on this axis at all.
inline bool movable(const ScrollAxis& a) { return !a.bounded || a.max > a.min; }
inline bool rubberBand(const ScrollAxis& a) { return a.bounce && a.extent > 0 && a.max > a.min; }
inline bool outside(float offset, const ScrollAxis& a) { return offset < a.min || offset > upper(a); }
inline float clampTo(float offset, const ScrollAxis& a) { return std::clamp(offset, a.min, upper(a)); }
inline float clampSpeed(float v) { return std::clamp(v, -kSpringSpeedLimit, kSpringSpeedLimit); }

}  // namespace tvu::scrolling
