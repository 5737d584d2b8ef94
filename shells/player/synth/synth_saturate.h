#pragma once
// Float-to-integer conversion that never overflows: values beyond the target's
// range give its nearest end, and a value that is not a number or is infinite
// reads as 0, so hostile songs and script arguments give finite answers.

#include <cmath>
#include <limits>

template <typename Int>
Int saturateTo(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
  // The largest value as a double may round up past the range; compare with >=.
  constexpr double beyond = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= lowest) return std::numeric_limits<Int>::lowest();
  if (value >= beyond) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}
