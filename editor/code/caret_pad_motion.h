// The caret pad's motion filter: turns a finger's drag into whole steps of
// characters, words or lines, like a trackpad. The drag first settles on an
// axis; slow drags step finely, fast ones take words or several lines a point.
#pragma once

#include <cstdint>

namespace tvu::code {

// Steps of one move; at most one count is non-zero.
struct CaretPadSteps {
  int32_t characters = 0;
  int32_t words = 0;
  int32_t lines = 0;
};

struct CaretPadMotion {
  bool active = false;
  uint8_t axis = 0;  // 0 undecided, 1 horizontal, 2 vertical
  bool fast = false;  // word steps
  double last_time = 0;
  float speed = 0;           // points a second, smoothed
  float travel[2] = {};      // absolute movement while the axis is undecided
  float recent[2] = {};      // decaying sums of absolute movement
  float carry = 0;           // the fraction of a step left over

  void begin(double time);
  void end();
  CaretPadSteps move(float dx, float dy, double time);
  // 1 up to 150 points a second, `most` from 600, in a straight line between.
  static float gain(float speed, float most);
};

inline constexpr uint8_t kPadAxisNone = 0;
inline constexpr uint8_t kPadAxisHorizontal = 1;
inline constexpr uint8_t kPadAxisVertical = 2;

}  // namespace tvu::code
