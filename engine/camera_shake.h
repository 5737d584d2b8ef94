// The camera shake's random generator: the tick advances a shaking camera's state by
// one step, and the view takes its offsets from the next two steps.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kTvShakeMultiplier = 1664525u;
inline constexpr std::uint32_t kTvShakeIncrement = 1013904223u;

// One step, modulo 2 to the 32nd.
constexpr std::uint32_t tvNextShakeState(std::uint32_t state) { return state * kTvShakeMultiplier + kTvShakeIncrement; }
