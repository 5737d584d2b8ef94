// splitmix64 and the draws built on it. Every draw advances the state exactly
// once, so a recipe's seed replays the same sound.
#include <cstdint>

#include "editor/sound/sfx_params.h"

namespace tvu::sound {

uint64_t Dice::next() {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Dice::unit() {
  constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
  return static_cast<double>(next() >> 11) * kTwoToMinus53;
}

float Dice::uniform(float lo, float hi) {
  const float u = static_cast<float>(unit());
  return u * (hi - lo) + lo;
}

int Dice::integer(int a, int b) {
  // The width is taken in 32 bits as the stored sounds were drawn; a width that
  // wraps to 0 (the whole int range) would divide by zero, so it draws a.
  const int32_t n = static_cast<int32_t>(static_cast<int64_t>(b) - a + 1);
  const uint64_t value = next();
  if (n == 0) return a;
  const uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(n));
  return static_cast<int32_t>(static_cast<uint64_t>(static_cast<int64_t>(a)) + value % width);
}

}  // namespace tvu::sound
