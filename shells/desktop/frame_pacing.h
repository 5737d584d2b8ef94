// The main loop's pacing: one tick and one drawn frame every 33 ms, measured with
// SDL's millisecond clock; a slow iteration neither sleeps nor catches up.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kPlayerFrameMs = 33;

// Milliseconds to sleep after an iteration that took `elapsedMs`.
constexpr std::uint32_t frameSleepMs(std::uint32_t elapsedMs) {
  return elapsedMs < kPlayerFrameMs ? kPlayerFrameMs - elapsedMs : 0;
}
