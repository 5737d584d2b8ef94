// Conversions of script numbers (doubles) to the engine's integers. Every result is
// clamped into its range and NaN gives 0, so no script value can make a conversion
// undefined; values already in range convert exactly.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tv_saturating {

// The value clamped into [lo, hi] after rounding by `round`; NaN gives 0.
template <typename Int, typename Round>
Int clampRounded(double value, Round round) {
  if (std::isnan(value)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  const double rounded = round(value);
  if (rounded <= lo) return std::numeric_limits<Int>::min();
  if (rounded >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(rounded);
}

}  // namespace tv_saturating

// Toward zero.
inline std::int32_t tvToInt32Truncated(double value) {
  return tv_saturating::clampRounded<std::int32_t>(value, [](double v) { return std::trunc(v); });
}

// Toward negative infinity.
inline std::int32_t tvToInt32Floored(double value) {
  return tv_saturating::clampRounded<std::int32_t>(value, [](double v) { return std::floor(v); });
}

// 16.16 fixed point: the value times 65536, toward zero.
inline std::int32_t tvToFixed16(double value) {
  constexpr double kOne = 65536.0;
  return tv_saturating::clampRounded<std::int32_t>(value, [](double v) { return std::trunc(v * kOne); });
}

// Toward zero; negative values give 0.
inline std::uint32_t tvToUint32(double value) {
  return tv_saturating::clampRounded<std::uint32_t>(value, [](double v) { return std::trunc(v); });
}

// Toward zero, at the int64 limits.
inline std::int64_t tvToInt64Truncated(double value) {
  return tv_saturating::clampRounded<std::int64_t>(value, [](double v) { return std::trunc(v); });
}

// Toward zero; negative values give 0, values past 65535 give 65535.
inline std::uint16_t tvToUint16Truncated(double value) {
  return tv_saturating::clampRounded<std::uint16_t>(value, [](double v) { return std::trunc(v); });
}

// Toward zero; negative values give 0, values past 255 give 255.
inline std::uint8_t tvToUint8Truncated(double value) {
  return tv_saturating::clampRounded<std::uint8_t>(value, [](double v) { return std::trunc(v); });
}
