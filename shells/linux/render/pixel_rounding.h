// Points to pixels: the product with the scale rounded to the nearest whole pixel,
// halves away from zero, and held within a bound far beyond any target, so the sums
// of placements and clips stay inside an int whatever a frame holds.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/saturating.h"

namespace tavlo_render {

inline constexpr int kPixelLimit = 1 << 24;

inline int pixelsOf(double points, double scale) {
  const std::int32_t rounded =
      tv_saturating::clampRounded<std::int32_t>(points * scale, [](double v) { return std::round(v); });
  if (rounded > kPixelLimit) return kPixelLimit;
  if (rounded < -kPixelLimit) return -kPixelLimit;
  return rounded;
}

}  // namespace tavlo_render
