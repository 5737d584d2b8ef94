// The C-library conversions the web build uses in place of std's floating-point
// to_chars and from_chars give the very texts and values std gives here.
#include "script/values/float_charconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The reference text. `to_chars` writes no terminator, so the string is cut at the returned
// pointer.
template <typename Float>
std::string shortestStd(Float x) {
  char buffer[64];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  return std::string(buffer, done.ptr);
}

// 64 bytes leave ample room: a double's longest shortest form, such as -2.2250738585072014e-308,
// takes 24. An error therefore means a wrong result, not a small buffer.
template <typename Float>
std::string shortestCompat(Float x) {
  char buffer[64];
  const auto done = tavlo_compat::shortest_scientific(buffer, buffer + sizeof buffer, x);
  EXPECT_EQ(done.ec, std::errc());
  return std::string(buffer, done.ptr);
}

// Values where shortest texts go wrong: powers of two (whose interval is lopsided),
// the ends of the range, denormals, and the neighbours of powers of ten.
std::vector<double> hardDoubles() {
  std::vector<double> values = {0.1,     0.2,     0.3,   1.0 / 3, 2.0 / 3,  1e23,   9.999999999999999e22,
                                5e-324,  1e-323,  2.2250738585072014e-308, 1.7976931348623157e308,
                                123456.0, 1e15,   1e16,  1e17,    0.5,      100.0,  299792458.0,
                                -0.0,    -1.5,    -1e-7, 4.35,    2.675,    1e21,   1e22};
  // Covers each power of two a double can hold, from the smallest denormal, 2^-1074, up to 2^1023.
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (int e = -300; e <= 300; ++e) {
    const double ten = std::pow(10.0, e);
    values.push_back(ten);
    // The doubles directly below and above the power of ten, where the digit count or the exponent
    // of the shortest text can change.
    values.push_back(std::nextafter(ten, 0.0));
    values.push_back(std::nextafter(ten, std::numeric_limits<double>::infinity()));
  }
  return values;
}

TEST(FloatCharconv, ShortestScientificDoublesMatchStd) {
  for (const double x : hardDoubles()) EXPECT_EQ(shortestCompat(x), shortestStd(x)) << std::bit_cast<std::uint64_t>(x);
  // The fixed seed repeats the same values on each run. Random bit patterns spread over the whole
  // exponent range, which random values from an interval would not, and those that are infinite or
  // NaN are skipped.
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 20000; ++i) {
    const double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(shortestCompat(x), shortestStd(x)) << std::bit_cast<std::uint64_t>(x);
  }
}

TEST(FloatCharconv, ShortestScientificFloatsMatchStd) {
  // From the smallest float denormal, 2^-149, to 2^127. Passing a `float` matters: both sides then
  // look for the shortest text that reads back as a float, which is often shorter than the
  // double's.
  for (int e = -149; e <= 127; ++e) {
    const float x = std::ldexp(1.0f, e);
    EXPECT_EQ(shortestCompat(x), shortestStd(x)) << e;
  }
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(shortestCompat(x), shortestStd(x)) << std::bit_cast<std::uint32_t>(x);
  }
}

TEST(FloatCharconv, PrecisionFormsMatchStdAndRefuseAShortRange) {
  const std::chars_format forms[] = {std::chars_format::fixed, std::chars_format::scientific,
                                     std::chars_format::general};
  const double values[] = {0.0, -0.0, 2.5, 0.125, 1e300, -1e-300, 5e-324, 1234.5678, 0.1, 1.0 / 3};
  for (const std::chars_format form : forms) {
    for (const double x : values) {
      // Precision 0 makes 2.5 an exact tie in fixed form, so rounding has to agree too. The
      // longest text, 1e300 in fixed form with 40 decimals, takes 301 + 1 + 40 = 342 characters
      // and fits the buffers.
      for (const int precision : {0, 1, 3, 6, 17, 40}) {
        char mine[512];
        char theirs[512];
        const auto a = tavlo_compat::to_chars_precision(mine, mine + sizeof mine, x, form, precision);
        const auto b = std::to_chars(theirs, theirs + sizeof theirs, x, form, precision);
        ASSERT_EQ(a.ec, b.ec);
        EXPECT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr)) << x << " " << precision;
        // A range one byte short of the text is refused; an exact one is filled without a terminator.
        const std::size_t length = static_cast<std::size_t>(b.ptr - theirs);
        char exact[512];
        EXPECT_EQ(tavlo_compat::to_chars_precision(exact, exact + length, x, form, precision).ptr, exact + length);
        // For a one-character text such as "0" this range is empty, which must be refused as well.
        EXPECT_EQ(tavlo_compat::to_chars_precision(exact, exact + length - 1, x, form, precision).ec,
                  std::errc::value_too_large);
      }
    }
  }
}

// Compares the error code, the stopping point and the stored value, since callers can depend on
// each of them.
TEST(FloatCharconv, ReadingMatchesStdOnEdges) {
  const char* texts[] = {"1.5",   "-2.25e3", "0x10",  "-0x1p3", "+1",   " 1",    "",      "-",     ".5",  "5.",
                         "1e999", "-1e999",  "1e-999", "4e-320", "inf", "-inf",  "nan",   "infinity", "1e",
                         "1e+",   "12abc",   "e5",    "-0",    "0.1e-5", "123456789012345678901234567890"};
  for (const char* text : texts) {
    const std::string s = text;
    // Both start from the same marker, so a failed read that touched its output on one side would
    // show as a difference from 42.
    double mine = 42.0;
    double theirs = 42.0;
    const auto a = tavlo_compat::from_chars_decimal(s.data(), s.data() + s.size(), mine);
    const auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << text;
    // Partial reads must stop at the same character: "12abc" after 2, "0x10" after 1, and "1e"
    // after 1 because the exponent has no digits.
    EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << text;
    // NaN compares unequal to itself and its bits may differ between the two, so being NaN is all
    // that is required.
    if (std::isnan(theirs)) {
      EXPECT_TRUE(std::isnan(mine)) << text;
    } else {
      // Comparing bits tells -0 from 0, which `==` would treat as equal.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(mine), std::bit_cast<std::uint64_t>(theirs)) << text;
    }
    // Float has its own range edges: "4e-320" is a denormal double but rounds to zero as a float,
    // so there it is out of range and the marker stays.
    float mineFloat = 42.0f;
    float theirsFloat = 42.0f;
    const auto c = tavlo_compat::from_chars_decimal(s.data(), s.data() + s.size(), mineFloat);
    const auto d = std::from_chars(s.data(), s.data() + s.size(), theirsFloat);
    EXPECT_EQ(c.ec, d.ec) << text << " as float";
    if (!std::isnan(theirsFloat)) {
      EXPECT_EQ(mineFloat, theirsFloat) << text << " as float";
    }
  }
}

}  // namespace
