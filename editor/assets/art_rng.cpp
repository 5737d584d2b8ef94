// PCG32 (XSH-RR 64/32), the per-role generators and value noise.
#include "editor/assets/art_rng.h"

namespace tvu {
namespace art {

namespace {

// Supplies repeatable randomness from integer arithmetic alone. artRng hashes a text byte by byte,
// mixes the hash with the seed and index, and hands both results to Rng::seeded. From there next
// steps the generator, below narrows its output to a range, and Noise::fill stores low bytes that
// noiseAt later blends. Since each draw advances the state, the order of calls is part of the
// result.
constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
constexpr uint64_t kFnvBasis = 0x14650FB0739D0383ULL;
constexpr uint64_t kFnvPrime = 0x100000001B3ULL;
constexpr uint64_t kSequenceSpread = 0x1E3779B97F4A7C15ULL;

}  // namespace

Rng Rng::seeded(uint64_t initialState, uint64_t sequence) {
  Rng rng;
  rng.state = 0;
  // The lowest bit is forced on because the generator reaches its full period only with an odd
  // increment; sequence 3 gives 7.
  rng.increment = (sequence << 1) | 1;
  rng.next();
  rng.state += initialState;
  rng.next();
  return rng;
}

uint32_t Rng::next() {
  const uint64_t old = state;
  state = old * kPcgMultiplier + increment;
  const uint32_t shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const uint32_t rotation = static_cast<uint32_t>(old >> 59);
  // The mask turns a shift by 32, undefined for this type, into a shift by 0 when the rotation is
  // 0.
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

uint32_t Rng::below(uint32_t n) {
  if (n == 0) return 0;
  // For n = 10 this is 6, which leaves 4294967290 accepted outputs, a multiple of 10.
  const uint32_t threshold = (0U - n) % n;
  for (;;) {
    const uint32_t r = next();
    if (r >= threshold) return r % n;
  }
}

Rng artRng(uint32_t seed, const char* text, uint32_t index) {
  uint64_t h = kFnvBasis;
  if (text != nullptr) {
    for (const char* p = text; *p != '\0'; ++p) {
      h ^= static_cast<uint8_t>(*p);
      h *= kFnvPrime;
    }
  }
  return Rng::seeded((static_cast<uint64_t>(seed) << 32) ^ h, (static_cast<uint64_t>(index) * kSequenceSpread) ^ h);
}

void Noise::fill(Rng& rng) {
  for (auto& row : grid) {
    for (uint8_t& v : row) v = static_cast<uint8_t>(rng.next() & 0xFF);
  }
}

int32_t Noise::noiseAt(int32_t x, int32_t y) const {
  const int32_t c = cell > 0 ? cell : 1;
  const int32_t gw = gridW > 0 ? gridW : 1;
  const int32_t gh = gridH > 0 ? gridH : 1;
  const int32_t gx = x / c, fx = x % c, gy = y / c, fy = y % c;
  const int32_t x0 = gx % gw, x1 = (gx + 1) % gw, y0 = gy % gh, y1 = (gy + 1) % gh;
  const int32_t top = (c - fx) * grid[y0][x0] + fx * grid[y0][x1];
  const int32_t bottom = (c - fx) * grid[y1][x0] + fx * grid[y1][x1];
  // The weights add up to c × c: with c = 4 and fx = 1, the left value counts three times and the
  // right one once.
  return (top * (c - fy) + bottom * fy) / (c * c);
}

}  // namespace art
}  // namespace tvu
