// The seeded randomness of the generated style: the PCG32 generator, the way a
// role's generator is made from the seed and its name, and tiling value noise.
#pragma once

#include <cstdint>

namespace tvu {
namespace art {

struct Rng {
  uint64_t state = 0;
  uint64_t increment = 1;

  // PCG32's own seeding routine.
  static Rng seeded(uint64_t initialState, uint64_t sequence);
  uint32_t next();
  // Unbiased: outputs below (2^32 − n) mod n are drawn again. 0 for n = 0.
  uint32_t below(uint32_t n);
  bool coinFlip() { return below(100) < 50; }
};

Rng artRng(uint32_t seed, const char* text, uint32_t index);

inline constexpr int32_t kNoiseGrid = 16;

struct Noise {
  uint8_t grid[kNoiseGrid][kNoiseGrid] = {};
  int32_t cell = 1;
  int32_t gridW = kNoiseGrid;
  int32_t gridH = kNoiseGrid;

  // One output's low byte a grid value, row by row.
  void fill(Rng& rng);
  // 0..255, bilinear between grid values; wraps, so textures tile. x, y ≥ 0.
  int32_t noiseAt(int32_t x, int32_t y) const;
};

}  // namespace art
}  // namespace tvu
