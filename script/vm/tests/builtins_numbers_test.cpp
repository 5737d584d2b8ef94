// int, float, round, divmod, pow and abs. The first table of each test holds
// rows whose expected text is what python3 prints for the row's expression; a
// second table, where there is one, holds the rows where ints are 64-bit or the
// wording of an argument check is this language's own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "script/vm/tests/builtin_calls.h"

namespace tavlo_script {
namespace {

using vm_test::BuiltinCalls;
using Builtins = BuiltinCalls;

// Numbers are cut toward zero; texts are parsed in a base, 10 unless given. Base 16 accepts and
// skips a 0x prefix, and base 0 takes the base from it, so '0x1f' is 31 in both but an error in
// base 10. A prefix counts just when it fits the base: in base 16 the b of '0b1' is a digit,
// giving 11 * 16 + 1 = 177. An explicit base is refused for anything but a text, even when it is
// 10.
TEST_F(Builtins, IntOfNumbersAndTexts) {
  // One underscore may stand between digits or right after a prefix, but not doubled, leading or
  // trailing. Spaces are trimmed for parsing, yet the message quotes the text as given. The second
  // table covers the 64-bit limits: 18446744073709551616 is 2^64, which would wrap to 0 in an
  // unchecked sum, and a long run of digits ending in x is still an invalid literal, not an
  // overflow. In base 0, '00' is accepted but '010' is not.
  expect_rows({
      {"int()", call("int", {}), "0"},
      {"int(True)", call("int", {b(true)}), "1"},
      {"int(3.9)", call("int", {f(3.9)}), "3"},
      {"int(-3.9)", call("int", {f(-3.9)}), "-3"},
      {"int(-9.2e18)", call("int", {f(-9.2e18)}), "-9200000000000000000"},
      {"int(float('nan'))", call("int", {f(NAN)}), "ValueError: cannot convert float NaN to integer"},
      {"int(-float('inf'))", call("int", {f(-INFINITY)}), "OverflowError: cannot convert float infinity to integer"},
      {"int(None)", call("int", {none()}),
       "TypeError: int() argument must be a string, a bytes-like object or a real number, not 'NoneType'"},
      {"int([1])", call("int", {list({i(1)})}),
       "TypeError: int() argument must be a string, a bytes-like object or a real number, not 'list'"},
      {"int('  -42  ')", call("int", {s("  -42  ")}), "-42"},
      {"int('+7')", call("int", {s("+7")}), "7"},
      {"int('\\t12\\n')", call("int", {s("\t12\n")}), "12"},
      {"int('1_000')", call("int", {s("1_000")}), "1000"},
      {"int('1__0')", call("int", {s("1__0")}), "ValueError: invalid literal for int() with base 10: '1__0'"},
      {"int('_1')", call("int", {s("_1")}), "ValueError: invalid literal for int() with base 10: '_1'"},
      {"int('1_')", call("int", {s("1_")}), "ValueError: invalid literal for int() with base 10: '1_'"},
      {"int('')", call("int", {s("")}), "ValueError: invalid literal for int() with base 10: ''"},
      {"int('   ')", call("int", {s("   ")}), "ValueError: invalid literal for int() with base 10: '   '"},
      {"int('-')", call("int", {s("-")}), "ValueError: invalid literal for int() with base 10: '-'"},
      {"int('12a')", call("int", {s("12a")}), "ValueError: invalid literal for int() with base 10: '12a'"},
      {"int('9223372036854775807')", call("int", {s("9223372036854775807")}), "9223372036854775807"},
      {"int('-9223372036854775808')", call("int", {s("-9223372036854775808")}), "-9223372036854775808"},
      {"int('0x1f', 16)", call("int", {s("0x1f"), i(16)}), "31"},
      {"int('0x1f', 0)", call("int", {s("0x1f"), i(0)}), "31"},
      {"int('0x1f')", call("int", {s("0x1f")}), "ValueError: invalid literal for int() with base 10: '0x1f'"},
      {"int('0X1F', 16)", call("int", {s("0X1F"), i(16)}), "31"},
      {"int('0b1', 16)", call("int", {s("0b1"), i(16)}), "177"},
      {"int('0b101', 0)", call("int", {s("0b101"), i(0)}), "5"},
      {"int('-0o17', 8)", call("int", {s("-0o17"), i(8)}), "-15"},
      {"int('0_0', 0)", call("int", {s("0_0"), i(0)}), "0"},
      {"int('00', 0)", call("int", {s("00"), i(0)}), "0"},
      {"int('0x_1f', 16)", call("int", {s("0x_1f"), i(16)}), "31"},
      {"int('0x__1f', 16)", call("int", {s("0x__1f"), i(16)}),
       "ValueError: invalid literal for int() with base 16: '0x__1f'"},
      {"int('0x', 16)", call("int", {s("0x"), i(16)}), "ValueError: invalid literal for int() with base 16: '0x'"},
      {"int('zZ', 36)", call("int", {s("zZ"), i(36)}), "1295"},
      {"int('12', 2)", call("int", {s("12"), i(2)}), "ValueError: invalid literal for int() with base 2: '12'"},
      {"int('ff', base=16)", call("int", {s("ff")}, {{"base", i(16)}}), "255"},
      {"int('12', base=None)", call("int", {s("12")}, {{"base", none()}}),
       "TypeError: 'NoneType' object cannot be interpreted as an integer"},
      {"int(12, 10)", call("int", {i(12), i(10)}), "TypeError: int() can't convert non-string with explicit base"},
      {"int('12', 1)", call("int", {s("12"), i(1)}), "ValueError: int() base must be >= 2 and <= 36, or 0"},
      {"int('12', 37)", call("int", {s("12"), i(37)}), "ValueError: int() base must be >= 2 and <= 36, or 0"},
      {"int('12', True)", call("int", {s("12"), b(true)}), "ValueError: int() base must be >= 2 and <= 36, or 0"},
      {"int('12', 2.0)", call("int", {s("12"), f(2.0)}), "TypeError: 'float' object cannot be interpreted as an integer"},
      {"int('1', bse=2)", call("int", {s("1")}, {{"bse", i(2)}}), "TypeError: 'bse' is an invalid keyword argument for int()"},
  });
  // Ints are 64-bit; a base-0 literal names the base it was read in; the count
  // message and the missing text have this language's wording.
  expect_rows({
      {"int(1e19)", call("int", {f(1e19)}), "OverflowError: this float is beyond a 64-bit integer"},
      {"int(9.3e18)", call("int", {f(9.3e18)}), "OverflowError: this float is beyond a 64-bit integer"},
      {"int('9223372036854775808')", call("int", {s("9223372036854775808")}),
       "OverflowError: int() result is beyond 64 bits"},
      {"int('-9223372036854775809')", call("int", {s("-9223372036854775809")}),
       "OverflowError: int() result is beyond 64 bits"},
      {"int('18446744073709551616')", call("int", {s("18446744073709551616")}),
       "OverflowError: int() result is beyond 64 bits"},
      {"int('99999999999999999999x')", call("int", {s("99999999999999999999x")}),
       "ValueError: invalid literal for int() with base 10: '99999999999999999999x'"},
      {"int('010', 0)", call("int", {s("010"), i(0)}), "ValueError: invalid literal for int() with base 10: '010'"},
      {"int('0x', 0)", call("int", {s("0x"), i(0)}), "ValueError: invalid literal for int() with base 16: '0x'"},
      {"int('\\u0661')", call("int", {s("\xD9\xA1")}), "ValueError: invalid literal for int() with base 10: '\xD9\xA1'"},
      {"int(base=16)", call("int", {}, {{"base", i(16)}}), "TypeError: int() can't convert non-string with explicit base"},
      {"int('1', 2, 3)", call("int", {s("1"), i(2), i(3)}), "TypeError: int() takes 0 to 2 arguments (3 given)"},
  });
}

// Accepts a decimal literal or inf, infinity or nan, with an optional sign and surrounding spaces.
// The whole text has to match: '1e', '1-2' and 'infinit' fail instead of giving the part that
// could be read. Hexadecimal is refused as well, which C's strtod would accept, so its success
// alone cannot decide.
TEST_F(Builtins, FloatOfNumbersAndTexts) {
  // Out-of-range texts are no errors: '1e999' becomes inf and '1e-999' becomes 0.0. Digits are
  // needed on one side of the point, so '.5' and '5.' pass and '.' does not. The second table
  // shows the looser rule for underscores: '_1__0_' reads as 10.0 here, while int() refuses
  // '1__0'.
  expect_rows({
      {"float()", call("float", {}), "0.0"},
      {"float(True)", call("float", {b(true)}), "1.0"},
      {"float(3)", call("float", {i(3)}), "3.0"},
      {"float('1_0.5')", call("float", {s("1_0.5")}), "10.5"},
      {"float('  1.5  ')", call("float", {s("  1.5  ")}), "1.5"},
      {"float('1e999')", call("float", {s("1e999")}), "inf"},
      {"float('-1e999')", call("float", {s("-1e999")}), "-inf"},
      {"float('1e-999')", call("float", {s("1e-999")}), "0.0"},
      {"float('-Infinity')", call("float", {s("-Infinity")}), "-inf"},
      {"float('+inf')", call("float", {s("+inf")}), "inf"},
      {"float('-NaN')", call("float", {s("-NaN")}), "nan"},
      {"float('.5')", call("float", {s(".5")}), "0.5"},
      {"float('5.')", call("float", {s("5.")}), "5.0"},
      {"float('-1.5E3')", call("float", {s("-1.5E3")}), "-1500.0"},
      {"float('0x10')", call("float", {s("0x10")}), "ValueError: could not convert string to float: '0x10'"},
      {"float('')", call("float", {s("")}), "ValueError: could not convert string to float: ''"},
      {"float('.')", call("float", {s(".")}), "ValueError: could not convert string to float: '.'"},
      {"float('1e')", call("float", {s("1e")}), "ValueError: could not convert string to float: '1e'"},
      {"float('1-2')", call("float", {s("1-2")}), "ValueError: could not convert string to float: '1-2'"},
      {"float('--1')", call("float", {s("--1")}), "ValueError: could not convert string to float: '--1'"},
      {"float('infinit')", call("float", {s("infinit")}), "ValueError: could not convert string to float: 'infinit'"},
      {"float(None)", call("float", {none()}),
       "TypeError: float() argument must be a string or a real number, not 'NoneType'"},
  });
  // Underscores are dropped wherever they stand.
  expect_rows({
      {"float('i_n_f')", call("float", {s("i_n_f")}), "inf"},
      {"float('_1__0_')", call("float", {s("_1__0_")}), "10.0"},
      {"float(1, 2)", call("float", {i(1), i(2)}), "TypeError: float() takes 0 to 1 arguments (2 given)"},
  });
}

// The second argument decides the type of a rounded float: without it, or with None, the result is
// an int (2.5 gives 2); with a digit count, even 0, it stays a float (2.5 gives 2.0). That is also
// why -0.4 gives 0 in one case and -0.0 in the other. Ints stay ints, and a count of digits after
// the point leaves them unchanged.
TEST_F(Builtins, RoundTiesToEven) {
  // Ties are judged on the exact stored value. 2.5 and 125.0 are true ties and go to the even
  // neighbour, 2 and 120.0. 2.675 is stored slightly below its text, so it gives 2.67; multiplying
  // by 100 first would round to exactly 267.5 and end at 2.68. Ints follow the same rule: 1250 to
  // hundreds lies between 12 and 13 and gives 1200, 1350 gives 1400. Extreme digit counts must not
  // overflow on the way: 1e300 with 400 digits comes back unchanged, and with -400 gives 0.0.
  expect_rows({
      {"round(2.5)", call("round", {f(2.5)}), "2"},
      {"round(3.5)", call("round", {f(3.5)}), "4"},
      {"round(-2.5)", call("round", {f(-2.5)}), "-2"},
      {"round(-0.4)", call("round", {f(-0.4)}), "0"},
      {"round(True)", call("round", {b(true)}), "1"},
      {"round(2.675, 2)", call("round", {f(2.675), i(2)}), "2.67"},
      {"round(1.005, 2)", call("round", {f(1.005), i(2)}), "1.0"},
      {"round(2.5, 0)", call("round", {f(2.5), i(0)}), "2.0"},
      {"round(-0.4, 0)", call("round", {f(-0.4), i(0)}), "-0.0"},
      {"round(123.456, 1)", call("round", {f(123.456), i(1)}), "123.5"},
      {"round(123.456, -1)", call("round", {f(123.456), i(-1)}), "120.0"},
      {"round(125.0, -1)", call("round", {f(125.0), i(-1)}), "120.0"},
      {"round(135.0, -1)", call("round", {f(135.0), i(-1)}), "140.0"},
      {"round(1e300, -400)", call("round", {f(1e300), i(-400)}), "0.0"},
      {"round(-1.0, -400)", call("round", {f(-1.0), i(-400)}), "-0.0"},
      {"round(1e300, 400)", call("round", {f(1e300), i(400)}), "1e+300"},
      {"round(1.7976931348623157e308, 300)", call("round", {f(1.7976931348623157e308), i(300)}),
       "1.7976931348623157e+308"},
      {"round(float('inf'), 2)", call("round", {f(INFINITY), i(2)}), "inf"},
      {"round(2.567, ndigits=1)", call("round", {f(2.567)}, {{"ndigits", i(1)}}), "2.6"},
      {"round(2.5, None)", call("round", {f(2.5), none()}), "2"},
      {"round(1250, -2)", call("round", {i(1250), i(-2)}), "1200"},
      {"round(1350, -2)", call("round", {i(1350), i(-2)}), "1400"},
      {"round(-1250, -2)", call("round", {i(-1250), i(-2)}), "-1200"},
      {"round(-1350, -2)", call("round", {i(-1350), i(-2)}), "-1400"},
      {"round(-15, -1)", call("round", {i(-15), i(-1)}), "-20"},
      {"round(7, 3)", call("round", {i(7), i(3)}), "7"},
      {"round(9223372036854775807, -18)", call("round", {i(INT64_MAX), i(-18)}), "9000000000000000000"},
      {"round(-9223372036854775808, -18)", call("round", {i(INT64_MIN), i(-18)}), "-9000000000000000000"},
      {"round(True, 2)", call("round", {b(true), i(2)}), "1"},
      {"round(5, -19)", call("round", {i(5), i(-19)}), "0"},
      {"round(float('nan'))", call("round", {f(NAN)}), "ValueError: cannot convert float NaN to integer"},
      {"round(float('inf'))", call("round", {f(INFINITY)}), "OverflowError: cannot convert float infinity to integer"},
      {"round('1')", call("round", {s("1")}), "TypeError: type str doesn't define __round__ method"},
      {"round(1.5, 1.0)", call("round", {f(1.5), f(1.0)}), "TypeError: 'float' object cannot be interpreted as an integer"},
      {"round(1, digits=2)", call("round", {i(1)}, {{"digits", i(2)}}),
       "TypeError: 'digits' is an invalid keyword argument for round()"},
  });
  // Results that do not fit are errors, not wrapped values. -9223372036854775808 to tens would be
  // -9223372036854775810, two below the smallest 64-bit integer, and 1e19 is above the largest,
  // which is about 9.22e18.
  expect_rows({
      {"round(1e19)", call("round", {f(1e19)}), "OverflowError: round() result is beyond 64-bit integers"},
      {"round(-9223372036854775808, -1)", call("round", {i(INT64_MIN), i(-1)}), "OverflowError: integer overflow"},
      {"round()", call("round", {}), "TypeError: round() takes 1 to 2 arguments (0 given)"},
  });
}

// The quotient is floored and the remainder takes the divisor's sign, so that quotient * divisor +
// remainder gives the dividend back. For -7 and 2, C++ division gives -3 and -1; the floored pair
// is -4 and 1, and -4 * 2 + 1 is -7.
TEST_F(Builtins, DivmodFloorsTowardMinusInfinity) {
  // One float operand makes both results floats: 7 and 2.0 give (3.0, 1.0). A zero remainder still
  // carries the divisor's sign, so 4.0 by -2.0 leaves -0.0. Comparing texts is what makes this
  // visible, since 0.0 == -0.0 holds as numbers.
  expect_rows({
      {"divmod(7, 2)", call("divmod", {i(7), i(2)}), "(3, 1)"},
      {"divmod(-7, 2)", call("divmod", {i(-7), i(2)}), "(-4, 1)"},
      {"divmod(7, -2)", call("divmod", {i(7), i(-2)}), "(-4, -1)"},
      {"divmod(-7, -2)", call("divmod", {i(-7), i(-2)}), "(3, -1)"},
      {"divmod(True, 2)", call("divmod", {b(true), i(2)}), "(0, 1)"},
      {"divmod(-9223372036854775808, 1)", call("divmod", {i(INT64_MIN), i(1)}), "(-9223372036854775808, 0)"},
      {"divmod(7, 0)", call("divmod", {i(7), i(0)}), "ZeroDivisionError: integer division or modulo by zero"},
      {"divmod(-7.5, 2.0)", call("divmod", {f(-7.5), f(2.0)}), "(-4.0, 0.5)"},
      {"divmod(7.5, -2.0)", call("divmod", {f(7.5), f(-2.0)}), "(-4.0, -0.5)"},
      {"divmod(-4.0, 2.0)", call("divmod", {f(-4.0), f(2.0)}), "(-2.0, 0.0)"},
      {"divmod(4.0, -2.0)", call("divmod", {f(4.0), f(-2.0)}), "(-2.0, -0.0)"},
      {"divmod(0.0, -1.0)", call("divmod", {f(0.0), f(-1.0)}), "(-0.0, -0.0)"},
      {"divmod(7, 2.0)", call("divmod", {i(7), f(2.0)}), "(3.0, 1.0)"},
      {"divmod('a', 2)", call("divmod", {s("a"), i(2)}),
       "TypeError: unsupported operand type(s) for divmod(): 'str' and 'int'"},
      {"divmod(1, None)", call("divmod", {i(1), none()}),
       "TypeError: unsupported operand type(s) for divmod(): 'int' and 'NoneType'"},
  });
  // The smallest integer divided by -1 would be 2^63, one more than fits, and in C++ that division
  // is itself undefined, so it has to be caught beforehand. With a float dividend, an int 0 gives
  // the float form of the zero-division message.
  expect_rows({
      {"divmod(-9223372036854775808, -1)", call("divmod", {i(INT64_MIN), i(-1)}), "OverflowError: integer overflow"},
      {"divmod(1.0, 0)", call("divmod", {f(1.0), i(0)}), "ZeroDivisionError: division by zero"},
      {"divmod(1)", call("divmod", {i(1)}), "TypeError: divmod() takes 2 arguments (1 given)"},
  });
}

// Without a modulus, ints stay ints for exponents from 0 up, a negative exponent gives a float (2
// to the -1 is 0.5), and a float operand gives a float. With a modulus the three arguments must be
// ints, and the result takes the modulus's sign: 8 mod -5 is -2, -8 mod 5 is 2 and -8 mod -5 is
// -3. None as the third argument counts as no modulus.
TEST_F(Builtins, PowWithAndWithoutModulus) {
  // In the row near 2^63 the base is 24 more than the modulus, so its square leaves 24 * 24 = 576;
  // a product cut to 64 bits would lose that. The modulus -9223372036854775808 has no positive
  // int64 counterpart, so its magnitude cannot be had by plain negation. A modulus of 1 gives 0
  // even for exponent 0. The limits are uneven: (-2) to the 63 just fits, while 2 to the 63 in the
  // second table is one too large.
  expect_rows({
      {"pow(2, 10)", call("pow", {i(2), i(10)}), "1024"},
      {"pow(2, -1)", call("pow", {i(2), i(-1)}), "0.5"},
      {"pow(2, 62)", call("pow", {i(2), i(62)}), "4611686018427387904"},
      {"pow(-2, 63)", call("pow", {i(-2), i(63)}), "-9223372036854775808"},
      {"pow(2.0, 0.5)", call("pow", {f(2.0), f(0.5)}), "1.4142135623730951"},
      {"pow(2, True)", call("pow", {i(2), b(true)}), "2"},
      {"pow(True, 5)", call("pow", {b(true), i(5)}), "1"},
      {"pow(3, 4, 5)", call("pow", {i(3), i(4), i(5)}), "1"},
      {"pow(2, 3, -5)", call("pow", {i(2), i(3), i(-5)}), "-2"},
      {"pow(-2, 3, 5)", call("pow", {i(-2), i(3), i(5)}), "2"},
      {"pow(-2, 3, -5)", call("pow", {i(-2), i(3), i(-5)}), "-3"},
      {"pow(5, 0, 1)", call("pow", {i(5), i(0), i(1)}), "0"},
      {"pow(2, 3, None)", call("pow", {i(2), i(3), none()}), "8"},
      // The modular product of two numbers near 2^63 needs more than 64 bits.
      {"pow(9223372036854775807, 2, 9223372036854775783)",
       call("pow", {i(INT64_MAX), i(2), i(9223372036854775783)}), "576"},
      {"pow(3, 200, -9223372036854775808)", call("pow", {i(3), i(200), i(INT64_MIN)}), "-2595481728043143007"},
      {"pow(base=2, exp=5)", call("pow", {}, {{"base", i(2)}, {"exp", i(5)}}), "32"},
      {"pow(2, exp=5, mod=3)", call("pow", {i(2)}, {{"exp", i(5)}, {"mod", i(3)}}), "2"},
      {"pow(2, 3, 0)", call("pow", {i(2), i(3), i(0)}), "ValueError: pow() 3rd argument cannot be 0"},
      {"pow(2.0, 3, 5)", call("pow", {f(2.0), i(3), i(5)}),
       "TypeError: pow() 3rd argument not allowed unless all arguments are integers"},
      {"pow('a', 2)", call("pow", {s("a"), i(2)}),
       "TypeError: unsupported operand type(s) for ** or pow(): 'str' and 'int'"},
      {"pow(2, 3, modulo=3)", call("pow", {i(2), i(3)}, {{"modulo", i(3)}}),
       "TypeError: 'modulo' is an invalid keyword argument for pow()"},
  });
  // 64-bit results, no modular inverse, and this language's messages.
  expect_rows({
      {"pow(2, 63)", call("pow", {i(2), i(63)}), "OverflowError: integer power overflows a 64-bit result"},
      {"pow(2, -1, 5)", call("pow", {i(2), i(-1), i(5)}),
       "ValueError: pow() with a negative exponent and a modulus is not supported"},
      {"pow(0, -1)", call("pow", {i(0), i(-1)}), "ZeroDivisionError: zero cannot be raised to a negative power"},
      {"pow(0.0, -1.0)", call("pow", {f(0.0), f(-1.0)}), "ZeroDivisionError: zero cannot be raised to a negative power"},
      {"pow(-8.0, 1/3)", call("pow", {f(-8.0), f(1.0 / 3)}), "nan"},
      {"pow(None, 2)", call("pow", {none(), i(2)}), "TypeError: pow() takes 2 to 3 arguments (2 given)"},
      {"pow(2)", call("pow", {i(2)}), "TypeError: pow() takes 2 to 3 arguments (1 given)"},
      {"pow(2, 3, 4, 5)", call("pow", {i(2), i(3), i(4), i(5)}), "TypeError: pow() takes 2 to 3 arguments (4 given)"},
  });
}

TEST_F(Builtins, Abs) {
  // A bool comes back as an int, so abs(True) prints 1. For -0.0 the sign has to be cleared rather
  // than tested: -0.0 < 0 is false, so negating just the negative numbers would leave it as it is.
  expect_rows({
      {"abs(-5)", call("abs", {i(-5)}), "5"},
      {"abs(True)", call("abs", {b(true)}), "1"},
      {"abs(-2.5)", call("abs", {f(-2.5)}), "2.5"},
      {"abs(-0.0)", call("abs", {f(-0.0)}), "0.0"},
      {"abs(9223372036854775807)", call("abs", {i(INT64_MAX)}), "9223372036854775807"},
      {"abs('a')", call("abs", {s("a")}), "TypeError: bad operand type for abs(): 'str'"},
  });
  // The smallest integer has no positive counterpart: 9223372036854775808 is one more than the
  // largest 64-bit value, so abs() reports an overflow instead of returning a negative number.
  expect_rows({
      {"abs(-9223372036854775808)", call("abs", {i(INT64_MIN)}), "OverflowError: integer overflow"},
      {"abs()", call("abs", {}), "TypeError: abs() takes 1 argument (0 given)"},
  });
}

}  // namespace
}  // namespace tavlo_script
