/*
 * Checks the math functions and constants offered to scripts by calling their natives directly on
 * a Game's host, with no script code in between. One table pairs each operation and its arguments
 * with the text expected back, and a helper turns results and refusals alike into text, so a
 * single comparison serves both. Keyword tolerances and the named constants have their own tests,
 * the constants being looked up by full name instead of called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "script/binding/native_family.h"
#include "script/binding/tests/game_fixture.h"
#include "script/binding/tests/native_call_args.h"

namespace tavlo_script::binding_test {
namespace {

using vm_test::ValueBuilder;

constexpr double kInf = INFINITY;
constexpr double kNan = NAN;

// The result's repr, or "error: " and the message.
std::string outcome(Game& game, MathOp op, const CallArgs& args) {
  Value out;
  std::string error;
  // A refusal is recognised by the false return alone. A call that succeeds must also leave the
  // message empty, so a native that reports an error and still returns true fails the test even
  // when its value is right.
  if (!call_math(*game.host, op, args, &out, &error)) return "error: " + error;
  EXPECT_TRUE(error.empty());
  return game.repr(out);
}

TEST(MathNatives, FunctionsGiveTheirResultsAndRefuseWhatHasNoAnswer) {
  Game game("");
  ValueBuilder v = game.values();
  // Its magnitude, 2^63, is one more than INT64_MAX, so no 64-bit integer can hold its absolute
  // value. The gcd cases below depend on that.
  const Value i64_min = v.i(INT64_MIN);
  struct Case {
    MathOp op;
    std::vector<Value> args;
    // Text checks the type along with the value: floor gives the integer "-3" but sqrt the float
    // "4.0". It also lets a NaN result be compared, which as a double would not equal itself.
    std::string expected;
  };
  // Many cases sit on the edge of 64 bits. 20! fits below 2^63 - 1, about 9.22e18, while 21! is
  // about 5.1e19 and is refused. As a double, -2^63 converts exactly, but +2^63 is one past the
  // largest integer. gcd(INT64_MIN, 2^62) is 2^62 and fits, whereas with 0 or with itself
  // INT64_MIN would give 2^63.
  const Case cases[] = {
      {MathOp::factorial, {v.i(20)}, "2432902008176640000"},
      {MathOp::factorial, {v.i(0)}, "1"},
      {MathOp::factorial, {v.i(21)}, "error: factorial() result is beyond 64 bits"},
      {MathOp::factorial, {v.f(3.0)}, "error: factorial() only accepts non-negative integers"},
      {MathOp::factorial, {v.i(-1)}, "error: factorial() only accepts non-negative integers"},
      {MathOp::floor, {v.b(true)}, "1"},
      {MathOp::floor, {v.i(7)}, "7"},
      {MathOp::floor, {v.f(-2.5)}, "-3"},
      {MathOp::ceil, {v.f(-2.5)}, "-2"},
      {MathOp::trunc, {v.f(-2.5)}, "-2"},
      {MathOp::floor, {v.f(-9223372036854775808.0)}, "-9223372036854775808"},
      {MathOp::floor, {v.f(1e19)}, "error: cannot convert this float to an integer: it is beyond 64 bits"},
      {MathOp::ceil, {v.f(9223372036854775808.0)}, "error: cannot convert this float to an integer: it is beyond 64 bits"},
      {MathOp::trunc, {v.f(-kInf)}, "error: cannot convert this float to an integer: it is beyond 64 bits"},
      {MathOp::floor, {v.f(kNan)}, "error: cannot convert float NaN to integer"},
      {MathOp::sqrt, {v.i(-1)}, "error: math.sqrt of a negative number"},
      {MathOp::sqrt, {v.f(kNan)}, "nan"},
      {MathOp::sqrt, {v.i(16)}, "4.0"},
      {MathOp::log, {v.i(8), v.i(2)}, "3.0"},
      {MathOp::log, {v.i(0)}, "-inf"},
      {MathOp::log, {v.i(-1)}, "nan"},
      {MathOp::isclose, {v.f(1.0), v.f(1.0 + 1e-10)}, "True"},
      {MathOp::isclose, {v.f(kInf), v.f(1e308)}, "False"},
      {MathOp::isclose, {v.f(kInf), v.f(kInf)}, "True"},
      {MathOp::isclose, {v.f(kNan), v.f(kNan)}, "False"},
      {MathOp::isclose, {v.f(1.0), v.f(1.1)}, "False"},
      {MathOp::dist, {v.tuple({v.i(0), v.i(0)}), v.tuple({v.i(3), v.i(4)})}, "5.0"},
      {MathOp::dist, {Value::vec2(1, 1), v.list({v.i(4), v.i(5)})}, "5.0"},
      {MathOp::dist, {v.tuple({v.i(0), v.i(0)}), v.tuple({v.i(1), v.i(2), v.i(3)})},
       "error: both points must have the same dimension"},
      {MathOp::dist, {v.list({}), v.list({})}, "error: both points must have the same dimension"},
      {MathOp::gcd, {v.i(12), v.i(-18)}, "6"},
      {MathOp::gcd, {v.i(0), v.i(0)}, "0"},
      {MathOp::gcd, {v.i(-7), v.i(0)}, "7"},
      {MathOp::gcd, {i64_min, v.i(std::int64_t{1} << 62)}, "4611686018427387904"},
      {MathOp::gcd, {v.f(1.0), v.i(2)}, "error: math.gcd needs integers"},
      {MathOp::gcd, {i64_min, v.i(0)}, "error: math.gcd result is beyond 64 bits"},
      {MathOp::gcd, {i64_min, i64_min}, "error: math.gcd result is beyond 64 bits"},
      {MathOp::atan2, {v.i(1), v.i(0)}, "1.5707963267948966"},
      {MathOp::radians, {v.i(180)}, "3.141592653589793"},
      {MathOp::degrees, {v.f(3.141592653589793)}, "180.0"},
      {MathOp::copysign, {v.i(3), v.f(-0.0)}, "-3.0"},
      {MathOp::pow, {v.i(2), v.i(10)}, "1024.0"},
      {MathOp::fmod, {v.i(7), v.i(3)}, "1.0"},
      {MathOp::hypot, {v.i(3), v.i(4)}, "5.0"},
      {MathOp::fabs, {v.i(-2)}, "2.0"},
      {MathOp::log2, {v.i(8)}, "3.0"},
      {MathOp::log10, {v.i(1000)}, "3.0"},
      {MathOp::exp, {v.i(0)}, "1.0"},
      {MathOp::isinf, {v.f(-kInf)}, "True"},
      {MathOp::isfinite, {v.f(kNan)}, "False"},
      {MathOp::isnan, {v.s("nan")}, "False"},
      // Anything that is not a number counts as 0.
      {MathOp::cos, {v.s("x")}, "1.0"},
  };
  for (const Case& c : cases) {
    // Holds the copied values that the native's argument pointers refer to, so it has to outlive
    // the call.
    const CallArgs args(c.args);
    EXPECT_EQ(outcome(game, c.op, args), c.expected) << "op " << static_cast<int>(c.op);
  }
}

// The gap of 0.1 that the default tolerances reject in the table passes once abs_tol is 0.2. A
// rel_tol of 0.01 allows a gap of about 1 at this size, so 101 is close to 100 and 102 is not.
TEST(MathNatives, IscloseReadsItsTolerances) {
  Game game("");
  ValueBuilder v = game.values();
  EXPECT_EQ(outcome(game, MathOp::isclose, CallArgs({v.i(1), v.f(1.1)}, {{"abs_tol", v.f(0.2)}})), "True");
  EXPECT_EQ(outcome(game, MathOp::isclose, CallArgs({v.i(100), v.i(101)}, {{"rel_tol", v.f(0.01)}})), "True");
  EXPECT_EQ(outcome(game, MathOp::isclose, CallArgs({v.i(100), v.i(102)}, {{"rel_tol", v.f(0.01)}})), "False");
}

TEST(MathNatives, ConstantsAreFloats) {
  Value out;
  struct Case {
    std::string_view name;
    double value;
  };
  for (const Case& c : {Case{"math.pi", 3.141592653589793}, Case{"math.e", 2.718281828459045},
                        Case{"math.tau", 6.283185307179586}, Case{"math.inf", kInf}}) {
    // Stops the test on failure, since out is shared between rounds and could still hold the
    // previous constant.
    ASSERT_TRUE(math_constant(c.name, &out)) << c.name;
    ASSERT_TRUE(out.is_float()) << c.name;
    EXPECT_EQ(out.f, c.value) << c.name;
  }
  ASSERT_TRUE(math_constant("math.nan", &out));
  // NaN is unequal even to itself, so it cannot join the exact comparisons in the loop.
  EXPECT_TRUE(out.is_float() && std::isnan(out.f));
  // An unknown name is refused, and so is a known one without its "math." prefix.
  EXPECT_FALSE(math_constant("math.phi", &out));
  EXPECT_FALSE(math_constant("pi", &out));
}

}  // namespace
}  // namespace tavlo_script::binding_test
