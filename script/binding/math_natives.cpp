// The math namespace: the C library's functions over script numbers, the integer
// functions (floor, ceil, trunc, gcd, factorial) that refuse what 64 bits cannot
// hold, isclose, dist, and the five constants read as properties.

#include <cmath>
#include <limits>

#include "script/binding/engine_host.h"
#include "script/binding/native_family.h"
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

// Evaluates the math functions and constants that scripts use. call_math reads the first two
// arguments as doubles, then switches on the operation; most cases pass those doubles straight to
// the C library. Rounding, gcd and factorial go back to the original values, because a double
// cannot hold every 64-bit integer. Helpers that can fail write the error and return false, and
// the others fill the result and return true. math_constant is a separate entry that looks up a
// full name.
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kTau = 6.283185307179586;
constexpr double kHalfTurnDegrees = 180.0;
// The int64 range as doubles: [-2^63, 2^63).
constexpr double kInt64Low = -9223372036854775808.0;
// Excluded from the range, because the largest int64, 2^63 - 1, has no double of its own and would
// round up to this value.
constexpr double kInt64End = 9223372036854775808.0;
constexpr double kDefaultRelativeTolerance = 1e-9;
// Points of math.dist have at most this many components.
constexpr unsigned kMostPointComponents = 4;

// floor, ceil and trunc: ints pass unchanged, bools are 0 or 1, other values are
// rounded as numbers and must land inside the int64 range.
template <typename Round>
bool round_to_int(const Value& value, Round round, Value* out, std::string* error) {
  // Returning the int itself avoids a trip through double, which would change values such as 2^53
  // + 1.
  if (value.is_int()) {
    *out = value;
    return true;
  }
  if (value.is_bool()) {
    *out = Value::integer(value.b ? 1 : 0);
    return true;
  }
  // For -2.5, floor gives -3, while ceil and trunc give -2.
  const double rounded = round(value.as_number());
  // Tested before the range, because NaN fails every comparison and would otherwise get the
  // message about 64 bits.
  if (std::isnan(rounded)) return fail(error, "cannot convert float NaN to integer");
  // Has to precede the cast, since converting an out-of-range double to an integer is undefined.
  // Both infinities are refused here as well.
  if (!(rounded >= kInt64Low && rounded < kInt64End)) {
    return fail(error, "cannot convert this float to an integer: it is beyond 64 bits");
  }
  *out = Value::integer(static_cast<std::int64_t>(rounded));
  return true;
}

// The magnitude of an int64 without overflow: |-2^63| is 2^63.
std::uint64_t magnitude(std::int64_t value) {
  // Works on unsigned bits, where wrapping is defined. For -6 the complement is 5 and adding one
  // gives 6.
  const auto bits = static_cast<std::uint64_t>(value);
  return value < 0 ? ~bits + 1 : bits;
}

// Euclid's algorithm on magnitudes, so signs do not matter. For 12 and -18 the pair runs (12, 18),
// (18, 12), (12, 6), (6, 0) and the answer is 6. With one zero the result is the other magnitude,
// and two zeros give 0.
bool gcd(const NativeArgs& args, Value* out, std::string* error) {
  const Value a = argument_at(args, 0);
  const Value b = argument_at(args, 1);
  if (!a.is_int() || !b.is_int()) return fail(error, "math.gcd needs integers");
  std::uint64_t x = magnitude(a.i);
  std::uint64_t y = magnitude(b.i);
  while (y != 0) {
    const std::uint64_t rest = x % y;
    x = y;
    y = rest;
  }
  // Only 2^63 can get here, when one argument is -2^63 and the other is the same or 0.
  if (x > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return fail(error, "math.gcd result is beyond 64 bits");
  }
  *out = Value::integer(static_cast<std::int64_t>(x));
  return true;
}

// 0 and 1 skip the loop and give 1. 20 is the largest argument that succeeds; anything above fails
// at factor 21, so a huge argument costs no more than that.
bool factorial(const NativeArgs& args, Value* out, std::string* error) {
  const Value n = argument_at(args, 0);
  if (!n.is_int() || n.i < 0) return fail(error, "factorial() only accepts non-negative integers");
  std::int64_t product = 1;
  for (std::int64_t factor = 2; factor <= n.i; ++factor) {
    // Dividing the limit tests the next product without computing it, as signed overflow would be
    // undefined.
    if (product > std::numeric_limits<std::int64_t>::max() / factor) {
      return fail(error, "factorial() result is beyond 64 bits");
    }
    product *= factor;
  }
  *out = Value::integer(product);
  return true;
}

// Symmetric in its first two arguments. NaN is close to nothing, itself included, because every
// comparison with it is false.
bool isclose(const NativeArgs& args, Value* out) {
  const double a = argument_at(args, 0).as_number();
  const double b = argument_at(args, 1).as_number();
  double relative = kDefaultRelativeTolerance;
  double absolute = 0.0;
  if (const Value* keyword = args.keyword("rel_tol")) relative = keyword->as_number();
  if (const Value* keyword = args.keyword("abs_tol")) absolute = keyword->as_number();
  bool close = false;
  // Settles equal infinities, whose difference would be NaN. Any other pair with an infinity is
  // not close; without the next test an infinite tolerance would accept it.
  if (a == b) {
    close = true;
  } else if (!std::isinf(a) && !std::isinf(b)) {
    const double difference = std::fabs(b - a);
    // One of the three tolerances is enough. 100 and 101 with rel_tol 0.01 are close, as 1.01
    // covers the difference of 1; with the default they are not. Against 0 the default relative
    // tolerance shrinks with the other number, so abs_tol has to do the work.
    close = std::fabs(b * relative) >= difference || difference <= std::fabs(a * relative) || absolute >= difference;
  }
  *out = Value::boolean(close);
  return true;
}

}  // namespace

// Names are matched whole, with the math. prefix. An unknown name returns false and leaves the
// result untouched.
bool math_constant(std::string_view name, Value* out) {
  struct Constant {
    std::string_view name;
    double value;
  };
  static constexpr Constant kConstants[] = {
      {"math.pi", kPi},
      {"math.e", kE},
      {"math.tau", kTau},
      {"math.inf", std::numeric_limits<double>::infinity()},
      {"math.nan", std::numeric_limits<double>::quiet_NaN()},
  };
  for (const Constant& constant : kConstants) {
    if (constant.name != name) continue;
    *out = Value::number(constant.value);
    return true;
  }
  return false;
}

// Each case returns by itself, so control passes the switch only for an operation without a case.
bool call_math(EngineHost& host, MathOp op, const NativeArgs& args, Value* out, std::string* error) {
  const double x = argument_at(args, 0).as_number();
  const double y = argument_at(args, 1).as_number();
  // Stores the result and returns true, which lets a case be a single return statement.
  const auto number = [out](double value) {
    *out = Value::number(value);
    return true;
  };
  const auto truth = [out](bool value) {
    *out = Value::boolean(value);
    return true;
  };
  switch (op) {
    case MathOp::sin: return number(std::sin(x));
    case MathOp::cos: return number(std::cos(x));
    case MathOp::tan: return number(std::tan(x));
    case MathOp::asin: return number(std::asin(x));
    case MathOp::acos: return number(std::acos(x));
    case MathOp::atan: return number(std::atan(x));
    case MathOp::atan2: return number(std::atan2(x, y));
    case MathOp::sqrt:
      // The C library would answer NaN here. NaN itself passes this test and comes back as NaN.
      if (x < 0) return fail(error, "math.sqrt of a negative number");
      return number(std::sqrt(x));
    case MathOp::pow: return number(std::pow(x, y));
    case MathOp::exp: return number(std::exp(x));
    // The count of positional arguments, not the value of the second, decides whether a base was
    // given. log(8, 2) is ln 8 / ln 2, about 3.
    case MathOp::log: return number(args.positional_count >= 2 ? std::log(x) / std::log(y) : std::log(x));
    // Takes the argument itself and not x, so that ints reach round_to_int unrounded.
    case MathOp::floor: return round_to_int(argument_at(args, 0), [](double v) { return std::floor(v); }, out, error);
    case MathOp::ceil: return round_to_int(argument_at(args, 0), [](double v) { return std::ceil(v); }, out, error);
    case MathOp::trunc: return round_to_int(argument_at(args, 0), [](double v) { return std::trunc(v); }, out, error);
    case MathOp::fabs: return number(std::fabs(x));
    case MathOp::fmod: return number(std::fmod(x, y));
    // Multiplying before dividing settles how the result rounds; another order can change the last
    // digits.
    case MathOp::radians: return number((x * kPi) / kHalfTurnDegrees);
    case MathOp::degrees: return number((x * kHalfTurnDegrees) / kPi);
    case MathOp::hypot: return number(std::hypot(x, y));
    case MathOp::copysign: return number(std::copysign(std::fabs(x), y));
    case MathOp::isnan: return truth(std::isnan(x));
    case MathOp::isinf: return truth(std::isinf(x));
    // One comparison rules out both infinities and NaN.
    case MathOp::isfinite: return truth(std::fabs(x) < std::numeric_limits<double>::infinity());
    case MathOp::isclose: return isclose(args, out);
    case MathOp::log10: return number(std::log10(x));
    case MathOp::log2: return number(std::log2(x));
    case MathOp::gcd: return gcd(args, out, error);
    case MathOp::factorial: return factorial(args, out, error);
    case MathOp::dist: {
      float p[kMostPointComponents];
      float q[kMostPointComponents];
      const unsigned p_count = host.numbers_from(argument_at(args, 0), p, kMostPointComponents);
      const unsigned q_count = host.numbers_from(argument_at(args, 1), q, kMostPointComponents);
      // A count of 0 means no numbers could be read from the first point. Equal counts also ensure
      // that the loop reads only filled components of both arrays.
      if (p_count == 0 || p_count != q_count) return fail(error, "both points must have the same dimension");
      double sum = 0.0;
      for (unsigned i = 0; i < p_count; ++i) {
        // Components are read as floats but widened before subtracting. (0, 0) and (3, 4) sum to 9
        // + 16 = 25, so the distance is 5.
        const double d = static_cast<double>(q[i]) - static_cast<double>(p[i]);
        sum += d * d;
      }
      return number(std::sqrt(sum));
    }
  }
  *error = "math function " + std::to_string(static_cast<int>(op)) + " is not part of the engine yet";
  return false;
}

}  // namespace tavlo_script
