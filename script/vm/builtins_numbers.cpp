// Builtins over numbers: abs, int, float, round, divmod and pow. Ints are 64-bit,
// so every result that would leave the range is an OverflowError instead.
// Nothing here allocates except the tuple of divmod.

#include <charconv>
#include <cmath>

#include "script/vm/argument_checks.h"
#include "script/vm/builtins.h"
#include "script/vm/library.h"
#include "script/vm/number_text.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

// Truncates toward zero, so -2.7 gives -2. The caller supplies the message for a finite value out
// of range, because int() and round() word it differently.
bool float_to_int(double x, const char* beyond, Value* out, VM::Failure* failure) {
  // 2^63 is exact as a double; every double below it truncates into range.
  if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
    *out = Value::integer(static_cast<std::int64_t>(x));
    return true;
  }
  // NaN fails both comparisons above and so ends up here with the infinities and the values too
  // large.
  if (std::isnan(x)) return fail(failure, RuntimeErrorKind::value_error, "cannot convert float NaN to integer");
  if (std::isinf(x)) return fail(failure, RuntimeErrorKind::overflow_error, "cannot convert float infinity to integer");
  return fail(failure, RuntimeErrorKind::overflow_error, beyond);
}

namespace {

// The parser reports the base it settled on in base_used, and the error for a bad literal names
// that one instead of the base asked for. Overflow leaves the switch for the last return.
bool int_from_text(const VM& vm, const Value& text, int base, Value* out, VM::Failure* failure) {
  std::int64_t value = 0;
  int base_used = base;
  switch (parse_int_text(string_of(text), base, &value, &base_used)) {
    case IntText::ok: *out = Value::integer(value); return true;
    case IntText::invalid: return fail_invalid_int_literal(vm, failure, base_used, text);
    case IntText::overflow: break;
  }
  return fail(failure, RuntimeErrorKind::overflow_error, "int() result is beyond 64 bits");
}

// round(x, ndigits) for an int x and ndigits < 0: to a multiple of 10^-ndigits, ties to even.
bool round_int(std::int64_t x, std::int64_t ndigits, Value* out, VM::Failure* failure) {
  if (ndigits >= 0) {
    *out = Value::integer(x);
    return true;
  }
  if (ndigits < -18) {
    *out = Value::integer(0);
    return true;
  }
  // The early returns leave ndigits between -18 and -1, so m is at most 10^18 and fits in 64 bits.
  std::int64_t m = 1;
  for (std::int64_t i = 0; i < -ndigits; ++i) m *= 10;
  // Floor division by way of the remainder, which cannot overflow.
  std::int64_t q = x / m;
  // C++ gives the remainder the sign of x, so it is moved into 0 .. m - 1 and q lowered to match.
  // For x = -25 and ndigits = -1, q = -2 and rest = -5 become q = -3 and rest = 5; that is a tie,
  // q is odd, so it goes up to -2 and the result is -20.
  std::int64_t rest = x % m;
  if (rest < 0) {
    rest += m;
    q -= 1;
  }
  const std::int64_t twice = 2 * rest;
  if (twice > m || (twice == m && (q & 1))) q += 1;
  std::int64_t result;
  // Rounding up can leave the range: INT64_MAX to the nearest ten would be 9223372036854775810.
  if (__builtin_mul_overflow(q, m, &result)) return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
  *out = Value::integer(result);
  return true;
}

double round_float(double x, std::int64_t ndigits) {
  // Zero keeps its sign, and NaN and the infinities pass through. The upper limit on ndigits also
  // keeps the text below within its buffer.
  if (x == 0.0 || !std::isfinite(x) || ndigits >= 301) return x;
  if (ndigits >= 0) {
    // The decimal text at that precision is rounded from the exact binary value,
    // so halfway cases go the way the stored number lies. Room for 309 integer
    // digits, a sign, the point and 300 decimals.
    char text[640];
    // For example, 2.675 is stored slightly below that value, so two digits print as 2.67, and
    // reading the text back gives the double nearest to it.
    auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, static_cast<int>(ndigits));
    if (printed.ec != std::errc()) return x;
    double result = x;
    std::from_chars(text, printed.ptr, result);
    return result;
  }
  // Half of 10^309 already exceeds the largest double, so every finite x rounds to zero here;
  // copysign keeps the sign of a negative x.
  if (ndigits < -308) return std::copysign(0.0, x);
  const double m = std::pow(10.0, static_cast<double>(-ndigits));
  // In the default rounding mode nearbyint sends ties to even: 25.0 with ndigits -1 gives 2.5,
  // then 2, then 20.0. The product can pass the largest double, as for 1.7e308 with ndigits -308,
  // and x is then returned unchanged.
  const double r = std::nearbyint(x / m) * m;
  return std::isinf(r) ? x : r;
}

std::string operand_types(const Value& a, const Value& b) {
  return std::string("'") + type_name(a) + "' and '" + type_name(b) + "'";
}

// Square and multiply over the bits of the exponent, with every product taken through mul_mod so
// that it stays reduced. pow(3, 5, 7): bit 0 makes result 3, b goes 3, 2, 4, and bit 2 makes
// result 3 * 4 mod 7 = 5. With modulus -7 the answer is 5 - 7 = -2.
bool pow_mod(std::int64_t base, std::int64_t exponent, std::int64_t mod, Value* out, VM::Failure* failure) {
  if (mod == 0) return fail(failure, RuntimeErrorKind::value_error, "pow() 3rd argument cannot be 0");
  if (exponent < 0) {
    return fail(failure, RuntimeErrorKind::value_error, "pow() with a negative exponent and a modulus is not supported");
  }
  // Negated as unsigned, because the magnitude of INT64_MIN, 2^63, does not fit the signed type.
  const std::uint64_t m = mod < 0 ? 0 - static_cast<std::uint64_t>(mod) : static_cast<std::uint64_t>(mod);
  // With exponent 0 the loop never runs, so the starting value must already be reduced; modulo 1
  // that is 0.
  std::uint64_t result = m == 1 ? 0 : 1;
  // The base reduced to 0 .. m - 1, as Python's % would leave it.
  std::uint64_t b;
  if (base >= 0) {
    b = static_cast<std::uint64_t>(base) % m;
  } else {
    // For base -3 and m = 7, r is 3 and b becomes 4. A remainder of 0 is kept apart, since m - 0
    // would give m itself, outside the reduced range.
    std::uint64_t r = (0 - static_cast<std::uint64_t>(base)) % m;
    b = r == 0 ? 0 : m - r;
  }
  for (auto e = static_cast<std::uint64_t>(exponent); e > 0; e >>= 1) {
    if (e & 1) result = mul_mod(result, b, m);
    b = mul_mod(b, b, m);
  }
  // A negative modulus gives a result with its sign; the unsigned difference wraps to it.
  if (mod < 0 && result != 0) result -= m;
  *out = Value::integer(static_cast<std::int64_t>(result));
  return true;
}

}  // namespace

bool builtin_abs(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("abs", args.positional_count, 1, 1, failure)) return false;
  const Value& v = args.positional[0];
  std::int64_t i;
  if (integer_of(v, &i)) {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it below would overflow.
    if (i == INT64_MIN) return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
    *out = Value::integer(i < 0 ? -i : i);
  } else if (v.is_float()) {
    *out = Value::number(std::fabs(v.f));
  } else {
    return fail(failure, RuntimeErrorKind::type_error,
                std::string("bad operand type for abs(): '") + type_name(v) + "'");
  }
  return true;
}

bool builtin_int(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_keywords("int", args, {"base"}, failure)) return false;
  if (!check_arg_count("int", args.positional_count, 0, 2, failure)) return false;
  const Value* x = args.positional_count > 0 ? &args.positional[0] : nullptr;
  // Found by position or by keyword, so it can be present while x is missing, as in int(base=10);
  // the check for a string further down refuses that call.
  const Value* base = positional_or_keyword(args, 1, "base");
  if (!base) {
    if (!x) {
      *out = Value::integer(0);
      return true;
    }
    std::int64_t i;
    if (integer_of(*x, &i)) {
      *out = Value::integer(i);
      return true;
    }
    if (x->is_float()) return float_to_int(x->f, "this float is beyond a 64-bit integer", out, failure);
    if (as_string(*x)) return int_from_text(vm, *x, 10, out, failure);
    return fail_wrong_type(failure, *x, "int() argument must be a string, a bytes-like object or a real number");
  }
  // An explicit base, even None: the base is checked first, then the text.
  std::int64_t b;
  if (!integer_of(*base, &b)) return fail_not_integer(failure, *base);
  // Base 0 is let through, and the parser then chooses the base from the text.
  if (b != 0 && (b < 2 || b > 36)) {
    return fail(failure, RuntimeErrorKind::value_error, "int() base must be >= 2 and <= 36, or 0");
  }
  if (!x || !as_string(*x)) {
    return fail(failure, RuntimeErrorKind::type_error, "int() can't convert non-string with explicit base");
  }
  return int_from_text(vm, *x, static_cast<int>(b), out, failure);
}

bool builtin_float(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("float", args.positional_count, 0, 1, failure)) return false;
  if (args.positional_count == 0) {
    *out = Value::number(0.0);
    return true;
  }
  const Value& x = args.positional[0];
  // An int beyond 2^53 may not be exact as a double and is then rounded.
  if (x.is_numeric()) {
    *out = Value::number(x.as_number());
    return true;
  }
  if (!as_string(x)) return fail_wrong_type(failure, x, "float() argument must be a string or a real number");
  double value;
  if (!parse_float_text(string_of(x), &value)) {
    return fail(failure, RuntimeErrorKind::value_error, "could not convert string to float: " + vm.to_repr(x));
  }
  *out = Value::number(value);
  return true;
}

// Without ndigits the result is an int; with it the result keeps the type of x. So round(2.5) is 2
// and round(2.5, 0) is 2.0.
bool builtin_round(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_keywords("round", args, {"ndigits"}, failure)) return false;
  if (!check_arg_count("round", args.positional_count, 1, 2, failure)) return false;
  const Value& x = args.positional[0];
  if (!x.is_numeric()) {
    return fail(failure, RuntimeErrorKind::type_error,
                std::string("type ") + type_name(x) + " doesn't define __round__ method");
  }
  const Value* ndigits = positional_or_keyword(args, 1, "ndigits");
  // An explicit None counts as no ndigits at all, so it also selects the int result.
  if (ndigits && ndigits->is_nil()) ndigits = nullptr;
  std::int64_t digits = 0;
  if (ndigits && !integer_of(*ndigits, &digits)) return fail_not_integer(failure, *ndigits);

  std::int64_t i;
  if (integer_of(x, &i)) {
    if (!ndigits) {
      *out = Value::integer(i);
      return true;
    }
    return round_int(i, digits, out, failure);
  }
  // Rounded first, ties to even in the default mode, so the truncation in float_to_int has no
  // fraction left to drop. NaN and the infinities are refused there.
  if (!ndigits) return float_to_int(std::nearbyint(x.f), "round() result is beyond 64-bit integers", out, failure);
  *out = Value::number(round_float(x.f, digits));
  return true;
}

bool builtin_divmod(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("divmod", args.positional_count, 2, 2, failure)) return false;
  const Value& a = args.positional[0];
  const Value& b = args.positional[1];
  if (!a.is_numeric() || !b.is_numeric()) {
    return fail(failure, RuntimeErrorKind::type_error, "unsupported operand type(s) for divmod(): " + operand_types(a, b));
  }
  Value pair[2];
  std::int64_t x, y;
  // Only two integers take the exact path; one float operand makes both parts of the result
  // floats.
  if (integer_of(a, &x) && integer_of(b, &y)) {
    if (y == 0) return fail(failure, RuntimeErrorKind::zero_division_error, "integer division or modulo by zero");
    std::int64_t q;
    // The one quotient of two 64-bit ints that does not fit is INT64_MIN divided by -1. Returning
    // here also means int_mod is not reached for that pair.
    if (!int_floor_divide(x, y, &q)) return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
    pair[0] = Value::integer(q);
    pair[1] = Value::integer(int_mod(x, y));
  } else {
    const double u = a.as_number();
    const double w = b.as_number();
    // True for -0.0 as well, so either zero is refused.
    if (w == 0.0) return fail(failure, RuntimeErrorKind::zero_division_error, "division by zero");
    pair[0] = Value::number(float_floor_divide(u, w));
    pair[1] = Value::number(float_mod(u, w));
  }
  return make_tuple_value(vm.heap(), pair, 2, out, failure);
}

bool builtin_pow(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_keywords("pow", args, {"base", "exp", "mod"}, failure)) return false;
  const Value* base = positional_or_keyword(args, 0, "base");
  const Value* exp = positional_or_keyword(args, 1, "exp");
  const Value* mod = positional_or_keyword(args, 2, "mod");
  // Each argument may come by keyword, so the count is checked by hand here. None for the base or
  // the exponent counts as missing, whereas None for the modulus means a plain power.
  if (args.positional_count > 3 || !base || base->is_nil() || !exp || exp->is_nil()) {
    return fail(failure, RuntimeErrorKind::type_error,
                "pow() takes 2 to 3 arguments (" + std::to_string(args.positional_count) + " given)");
  }
  if (!base->is_numeric() || !exp->is_numeric()) {
    return fail(failure, RuntimeErrorKind::type_error,
                "unsupported operand type(s) for ** or pow(): " + operand_types(*base, *exp));
  }
  std::int64_t b, e, m;
  // When base is not an integer, the second call is skipped and e stays unset, so b and e may be
  // read only where integers is true.
  const bool integers = integer_of(*base, &b) && integer_of(*exp, &e);
  if (mod && !mod->is_nil()) {
    if (!integers || !integer_of(*mod, &m)) {
      return fail(failure, RuntimeErrorKind::type_error, "pow() 3rd argument not allowed unless all arguments are integers");
    }
    return pow_mod(b, e, m, out, failure);
  }
  // A negative exponent falls through to the float path even for two ints: pow(2, -1) is 0.5.
  if (integers && e >= 0) {
    std::int64_t result;
    if (!checked_pow(b, e, &result)) {
      return fail(failure, RuntimeErrorKind::overflow_error, "integer power overflows a 64-bit result");
    }
    *out = Value::integer(result);
    return true;
  }
  const double x = base->as_number();
  const double y = exp->as_number();
  // std::pow would answer this with an infinity, so it is caught beforehand and reported as an
  // error.
  if (x == 0.0 && y < 0.0) {
    return fail(failure, RuntimeErrorKind::zero_division_error, "zero cannot be raised to a negative power");
  }
  *out = Value::number(std::pow(x, y));
  return true;
}

}  // namespace tavlo_script::detail
