// The draws built on splitmix64 (next and unit are inline in the header). Every draw advances the state exactly
// once, so a recipe's seed replays the same sound.
#include <cstdint>

#include "editor/sound/sfx_params.h"

namespace tvu::sound {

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
