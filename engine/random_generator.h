// The games' random generator: small and fully specified, so a game draws the same
// numbers on every machine, every run and in either script runtime. Its state is
// owned by whoever runs the game's script; these functions only step it.
#pragma once

#include <cstdint>

struct TvRandomState {
  std::uint32_t a = 0xEDA4BABAu;
  std::uint32_t b = 0x45u;
  std::uint32_t c = 0xE9u;
  std::uint8_t d = 0;
};

// The most values a bounded draw may range over: 2^32 would never end the draw.
constexpr std::uint64_t kTvRandomWidestCount = 4294967295u;

// The state a seed gives: its low 32 bits and the fixed other words.
TvRandomState tvRandomSeeded(std::uint64_t seed);

// One step: 32 random bits.
std::uint32_t tvRandomStep(TvRandomState& state);

// Uniform in [0, count) for count in [1, kTvRandomWidestCount]; rejected draws are
// consumed. A count of 0 takes one step and gives 0.
std::uint32_t tvRandomBelow(TvRandomState& state, std::uint64_t count);

// One output as a float32 in [0, 1]: rounded to float32 first, then scaled by 2^-32,
// so the top outputs round up to exactly 1.
float tvRandomUnitFloat32(std::uint32_t output);
