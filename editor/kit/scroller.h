// tvu::Scroller: the scroll physics of one scrollable area. It turns scroll
// events into offsets on two axes, with an axis lock for two-axis content, a
// rubber band past the ends, momentum after a fling and a spring back from an
// overscroll. It reads no clock: times come from the events and from `step`.
// The caller owns the offsets and passes them in and out on every call.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"

namespace tvu {

// One axis as the caller sees it for a call.
struct ScrollAxis {
  float min;       // smallest resting offset
  float max;       // largest resting offset
  float extent;    // the visible size along the axis; scales the rubber band
  uint8_t bounce;  // 1: the offset may pass the ends with a rubber band and springs back
  uint8_t bounded; // 1: limited to [min, max(max, min)]; 0: no limits and no rubber band
};

enum ScrollMode : uint8_t { kScrollIdle = 0, kScrollMomentum = 1, kScrollSpring = 2 };

enum ScrollLock : uint8_t {
  kLockUndecided = 0,
  kLockPending = 1,  // two-axis content: movement is gathered until it shows a direction
  kLockFree = 2,
  kLockX = 3,
  kLockY = 4
};

struct Scroller {
  static constexpr uint32_t kSampleCapacity = 32;

  struct Sample {
    double time;
    float x;  // raw positions
    float y;
  };

  uint8_t mode[2] = {};         // ScrollMode per axis
  int8_t dir[2] = {};           // while springing: -1 below min, +1 above max
  float velocity[2] = {};       // points per second
  uint8_t tracking = 0;         // a gesture (began/changed) is in progress
  uint8_t handedOff[2] = {};    // the Scroller took over from the host's momentum on this axis
  uint8_t lock = 0;             // ScrollLock
  float pending[2] = {};        // movement gathered while the lock is pending
  float raw[2] = {};            // the finger position along each axis, before the rubber band
  float last[2] = {};           // the offsets last written; different ones were moved by the caller
  double time = 0;              // clock of the momentum and spring
  double momentumTime = 0;      // time of the last host momentum event (or of the last phase-4 end)
  Sample samples[kSampleCapacity] = {};  // ring of recent raw positions
  uint32_t sampleCount = 0;     // filled samples
  uint32_t sampleNext = 0;      // ring index of the next sample

  // Feeds one scroll event. Returns true, except for a plain wheel (phase 0),
  // which returns whether an offset changed.
  bool scroll(const TVUEvent& ev, float* offX, float* offY, const ScrollAxis& ax, const ScrollAxis& ay);
  // Advances momentum and spring to `now`; returns whether an offset changed.
  bool step(double now, float* offX, float* offY, const ScrollAxis& ax, const ScrollAxis& ay);
  // Ends a pan made by the view framework: a phase-3 event at `now`.
  bool release(double now, float* offX, float* offY, const ScrollAxis& ax, const ScrollAxis& ay);
  // Modes, directions, velocities and tracking to 0.
  void stop();
  // Whether momentum or a spring is running (the caller keeps calling step).
  bool moving() const { return mode[0] != kScrollIdle || mode[1] != kScrollIdle; }

  // Helpers of the above; `offsets` and `axes` hold x then y.
  void begin(const float* offsets, const ScrollAxis* axes);
  void settlePending(float* offsets, const ScrollAxis* axes);
  uint8_t decide() const;  // the lock that the gathered movement shows
  void mask(float* pair) const;
  void push(double t);
  void releaseVelocity(double now, float* out) const;
  void start(double now, const float* v, float* offsets, const ScrollAxis* axes);

  // The rubber band's shape: how far a pull of x shows on an extent d, and its inverse.
  static float rubber(float x, float d);
  static float unrubber(float y, float d);
};

// The offset shown for a raw finger position on an axis, and back.
float visibleOffset(float raw, const ScrollAxis& axis);
float rawPosition(float offset, const ScrollAxis& axis);

}  // namespace tvu
