// Float // and % take a shorter way than the fmod derivation when the divisor is
// a power of two. Both must give the same bits on every input: signs of zero,
// remainders that round up to the divisor, quotients near the ends of the
// range, infinities and NaNs, subnormals, and the divisors around them.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "script/vm/library.h"

namespace tavlo_script {
namespace {

using Limits = std::numeric_limits<double>;

// Equal bits, or both NaN (whose payload the script never shows).
bool same_result(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

std::vector<double> divisors() {
  std::vector<double> out;
  // Every power of two, the subnormal ones included, and its neighbours.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double d : {p, std::nextafter(p, 0.0), std::nextafter(p, Limits::infinity())}) {
      if (d != 0.0 && std::isfinite(d)) {
        out.push_back(d);
        out.push_back(-d);
      }
    }
  }
  for (double d : {3.0, 0.1, 360.0, 1e-310, Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                   Limits::max(), -Limits::max()}) {
    out.push_back(d);
  }
  return out;
}

std::vector<double> dividends() {
  std::vector<double> out{0.0,
                          -0.0,
                          Limits::infinity(),
                          -Limits::infinity(),
                          Limits::quiet_NaN(),
                          Limits::min(),
                          -Limits::min(),
                          Limits::denorm_min(),
                          -Limits::denorm_min(),
                          Limits::max(),
                          -Limits::max(),
                          1e-300,
                          -1e-300,
                          0.5,
                          -0.5,
                          1.0,
                          -1.0,
                          31.999999999999996,
                          -31.999999999999996,
                          32.0,
                          -32.0,
                          33.5,
                          -33.5,
                          1e15 + 0.5,
                          -(1e15 + 0.5),
                          std::ldexp(1.0, 52) + 1,
                          -(std::ldexp(1.0, 52) + 1),
                          std::ldexp(1.0, 53) + 2,
                          std::ldexp(1.0, 60) + std::ldexp(1.0, 8),
                          -(std::ldexp(1.0, 60) + std::ldexp(1.0, 8)),
                          1e300,
                          -1e300,
                          0.1,
                          -0.1};
  // Positions of a game's objects, and bit patterns from anywhere in the range.
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> position(-5000.0, 5000.0);
  for (int i = 0; i < 300; ++i) out.push_back(position(random));
  for (int i = 0; i < 300; ++i) out.push_back(std::bit_cast<double>(random()));
  return out;
}

TEST(FloatDivision, ShortWayGivesTheFmodDerivationsBits) {
  const std::vector<double> as = dividends();
  int differing = 0;
  for (double b : divisors()) {
    for (double a : as) {
      const double q = detail::float_floor_divide(a, b);
      const double q_fmod = detail::float_floor_divide_from_fmod(a, b);
      const double r = detail::float_mod(a, b);
      const double r_fmod = detail::float_mod_from_fmod(a, b);
      if (!same_result(q, q_fmod) || !same_result(r, r_fmod)) {
        if (++differing <= 10) {
          ADD_FAILURE() << a << " // " << b << " = " << q << " (fmod way " << q_fmod << "), % = " << r
                        << " (fmod way " << r_fmod << ")";
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// Results Python gives, through the short way: cells of a grid of 32, signs of
// zero and remainders that round to the divisor.
TEST(FloatDivision, PowerOfTwoDivisorsGivePythonsResults) {
  struct Case {
    double a, b, floor_quotient, remainder;
  };
  const Case cases[] = {
      {100.5, 32.0, 3.0, 4.5},     {-100.5, 32.0, -4.0, 27.5},  {100.5, -32.0, -4.0, -27.5},
      {-0.0, 32.0, -0.0, 0.0},     {0.0, -32.0, -0.0, -0.0},    {64.0, -32.0, -2.0, -0.0},
      {-1e-300, 32.0, -1.0, 32.0}, {1e-300, -32.0, -1.0, -32.0}, {7.0, 0.5, 14.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same_result(detail::float_floor_divide(c.a, c.b), c.floor_quotient)) << c.a << " // " << c.b;
    EXPECT_TRUE(same_result(detail::float_mod(c.a, c.b), c.remainder)) << c.a << " % " << c.b;
  }
}

}  // namespace
}  // namespace tavlo_script
