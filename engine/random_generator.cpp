// Stepping the games' random generator and drawing bounded numbers from it.
#include "engine/random_generator.h"

#include <bit>

namespace {

constexpr std::uint32_t kSeedB = 0x45u;
constexpr std::uint32_t kSeedC = 0xE9u;
// 2^-32 in single precision.
constexpr float kUnitPerOutput = 1.0f / 4294967296.0f;

// The smallest mask of the form 2^k - 1 (k at least 2) that covers every bit of n.
std::uint64_t coveringMask(std::uint64_t n) {
  std::uint64_t mask = 1;
  do {
    mask = mask * 2 + 1;
  } while ((n & ~mask) != 0);
  return mask;
}

}  // namespace

TvRandomState tvRandomSeeded(std::uint64_t seed) {
  return TvRandomState{static_cast<std::uint32_t>(seed), kSeedB, kSeedC, 0};
}

std::uint32_t tvRandomStep(TvRandomState& s) {
  const std::uint32_t t = s.b * s.c + s.d + s.a;
  s.a = std::rotl(t, 3);
  s.b = s.a | 2u;
  s.c = std::rotl(t, 2) ^ s.c;
  s.d = static_cast<std::uint8_t>((((s.a << 24) ^ (s.c << 16)) >> 24) ^ s.d ^ 1u);
  return (s.c << 5) ^ (s.a >> 18) ^ s.a ^ (std::uint32_t{s.d} * 2u);
}

std::uint32_t tvRandomBelow(TvRandomState& state, std::uint64_t count) {
  // The mask is the games' own rule (it covers count, not count - 1): changing it
  // would change every saved game's sequence.
  const std::uint64_t mask = count < 2 ? 1 : coveringMask(count);
  std::uint64_t r = 0;
  do {
    r = tvRandomStep(state) & mask;
  } while (r >= count && count > 0);
  return count == 0 ? 0 : static_cast<std::uint32_t>(r);
}

float tvRandomUnitFloat32(std::uint32_t output) {
  return static_cast<float>(output) * kUnitPerOutput;
}
