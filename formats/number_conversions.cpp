// Saturating number-to-field conversions for the readers.
#include "formats/number_conversions.h"

#include <cmath>
#include <limits>

namespace tvu {

// Both 32-bit limits are exact as doubles, so the range tests lose nothing. They come before the
// cast because casting an out-of-range double is undefined.
std::int32_t truncateToInt32(double value) {
  // NaN fails both comparisons below and would otherwise reach the cast.
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (value <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (value >= kHighest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::int16_t lowInt16(double value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lowUint16(value)));
}

// Wraps instead of saturating at 16 bits: 70000.9 becomes 70000, then 70000 - 65536 = 4464, and -1
// becomes 65535.
std::uint16_t lowUint16(double value) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(truncateToInt32(value)));
}

// NaN passes both tests and stays NaN.
float toSingle(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace tvu
