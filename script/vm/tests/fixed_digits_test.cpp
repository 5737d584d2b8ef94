// The exact integer path for fixed digits against std::to_chars, which the
// general path uses: ties, values just either side of them, subnormals, the
// limits where the short path hands over, and a sweep of ordinary values.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "script/vm/library.h"

namespace tavlo_script {
namespace {

std::string general(double x, int precision) {
  char buffer[512];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, precision).ptr);
}

// Checks the short path's text where it gives one; returns whether it did.
bool agrees(double x, int precision) {
  char buffer[64];
  char* end = detail::short_fixed_digits(x, precision, buffer, buffer + sizeof buffer);
  if (end == nullptr) return false;
  EXPECT_EQ(std::string(buffer, end), general(x, precision)) << x << " at precision " << precision;
  return true;
}

TEST(FixedDigitsTest, MatchesTheGeneralConversionOnEdgeValues) {
  const double values[] = {0.0,        0.5,     1.5,     2.5,   0.125,  0.375,   1e-7,   0.05,  0.045,
                           0.0049999,  9.995,   99.5,    999.9999, 123456.789, 1.0 / 3, 2.0 / 3, 1e15 + 0.5,
                           4503599627370495.5, 9007199254740991.0, 5e-324, 2.2250738585072014e-308, 640.0, 479.9};
  for (double x : values) {
    for (int precision : {0, 1, 2, 3, 6, 10, 17}) {
      if (!agrees(x, precision)) {
        // Only values whose units leave 64 bits, or so tiny that the shift runs
        // out, are handed over.
        EXPECT_TRUE(x < 1e-20 || x * std::pow(10.0, precision) >= 1e19) << x << " at precision " << precision;
      }
    }
  }
}

TEST(FixedDigitsTest, MatchesTheGeneralConversionOnASweep) {
  std::mt19937_64 random(20261217);
  int taken = 0;
  for (int i = 0; i < 200000; ++i) {
    const double scale = std::ldexp(1.0, static_cast<int>(random() % 60) - 20);
    const double x = static_cast<double>(random() % 1000000) / 1000.0 * scale;
    taken += agrees(x, static_cast<int>(random() % 18)) ? 1 : 0;
    // Values printed as labels are: tenths and hundredths of small counts.
    taken += agrees(static_cast<double>(random() % 100000) / 100.0, static_cast<int>(random() % 4)) ? 1 : 0;
  }
  EXPECT_GT(taken, 200000);
}

TEST(FixedDigitsTest, HandsOverWhatItCannotHold) {
  char buffer[64];
  EXPECT_EQ(detail::short_fixed_digits(1e300, 2, buffer, buffer + sizeof buffer), nullptr);
  EXPECT_EQ(detail::short_fixed_digits(9007199254740992.0, 0, buffer, buffer + sizeof buffer), nullptr);
  EXPECT_EQ(detail::short_fixed_digits(1.5, 18, buffer, buffer + sizeof buffer), nullptr);
  EXPECT_EQ(detail::short_fixed_digits(1.5, -1, buffer, buffer + sizeof buffer), nullptr);
  EXPECT_EQ(detail::short_fixed_digits(NAN, 2, buffer, buffer + sizeof buffer), nullptr);
  EXPECT_EQ(detail::short_fixed_digits(INFINITY, 2, buffer, buffer + sizeof buffer), nullptr);
  // Too many digits for the 19-digit units.
  EXPECT_EQ(detail::short_fixed_digits(1e15, 6, buffer, buffer + sizeof buffer), nullptr);
  // No room for "12.50".
  EXPECT_EQ(detail::short_fixed_digits(12.5, 2, buffer, buffer + 4), nullptr);
  EXPECT_TRUE(agrees(12.5, 2));
}

}  // namespace
}  // namespace tavlo_script
