// The saturating conversions of script numbers: exact in range, clamped outside it,
// NaN to 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/saturating.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kUMax = std::numeric_limits<std::uint32_t>::max();

// One input and what each of the five conversions must make of it. `fixed` is the value times
// 65536 with 16 fraction bits, so it already clamps from 32768 upwards.
struct Case {
  double value;
  std::int32_t truncated, floored, fixed;
  std::uint32_t unsignedValue;
  std::uint8_t byte;
};

TEST(SaturatingConversions, ConvertExactlyInRangeAndClampOutsideIt) {
  // For -2.9, truncating gives -2 and flooring -3; the fixed form is -190054.4 cut to -190054, and
  // both unsigned results clamp to 0. 2147483648 is one past the signed range but still exact as
  // unsigned. 32767.99999 is the largest fixed result reached without clamping.
  const Case cases[] = {
      {kNaN, 0, 0, 0, 0, 0},
      {kInf, kMax, kMax, kMax, kUMax, 255},
      {-kInf, kMin, kMin, kMin, 0, 0},
      {1e300, kMax, kMax, kMax, kUMax, 255},
      {-1e300, kMin, kMin, kMin, 0, 0},
      {-2.9, -2, -3, -190054, 0, 0},
      {2.9, 2, 2, 190054, 2, 2},
      {1.5, 1, 1, 98304, 1, 1},
      {-2, -2, -2, -131072, 0, 0},
      {2147483648.0, kMax, kMax, kMax, 2147483648u, 255},
      {-2147483648.0, kMin, kMin, kMin, 0, 0},
      {-2147483648.5, kMin, kMin, kMin, 0, 0},
      {4294967295.9, kMax, kMax, kMax, kUMax, 255},
      {4294967296.0, kMax, kMax, kMax, kUMax, 255},
      {32767.99999, 32767, 32767, 2147483647, 32767, 255},
      {-32768.0, -32768, -32768, kMin, 0, 0},
      {254.9, 254, 254, 16705126, 254, 254},
      {0.0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Names the input in a failure, as the loop's checks are otherwise alike for every row.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(tvToInt32Truncated(c.value), c.truncated);
    EXPECT_EQ(tvToInt32Floored(c.value), c.floored);
    EXPECT_EQ(tvToFixed16(c.value), c.fixed);
    EXPECT_EQ(tvToUint32(c.value), c.unsignedValue);
    EXPECT_EQ(tvToUint8Truncated(c.value), c.byte);
  }
}

}  // namespace
