// The one rule for turning a number read from a file or an edit's text into a
// 32-bit integer: truncated toward zero and held at the ends of the range, so
// no file can make a conversion that C++ leaves undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tvu::settings {

// NaN gives 0; values past either end give that end.
inline int32_t saturatingInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace tvu::settings
