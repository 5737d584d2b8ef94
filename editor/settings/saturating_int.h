// The one rule for turning a number read from a file or an edit's text into an
// integer: truncated toward zero and held at the ends of the range, so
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

// As saturatingInt32, except that infinities read 0 like NaN: a count or
// revision read from outside input that is not a number at all.
inline int32_t finiteInt32(double value) { return std::isfinite(value) ? saturatingInt32(value) : 0; }

// A byte count read from outside input: non-finite or negative reads 0, and
// values past the top of the range give the top.
inline uint64_t saturatingUint64(double value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  constexpr double kTop = 18446744073709551616.0;  // 2^64, the first value that does not fit
  if (value >= kTop) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}

}  // namespace tvu::settings
