#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "script/vm/tests/script_literal.h"
#include "script/vm/tests/value_builder.h"

namespace tavlo_script {
namespace {

using namespace vm_test::lit;
using vm_test::Code;
using vm_test::Lit;
using vm_test::ProgramBuilder;
using vm_test::evaluate;
using vm_test::python;
using vm_test::take_output;
using O = Opcode;

using vm_test::kInf;
using vm_test::kNan;

struct ArithmeticCase {
  Lit left;
  Opcode op;
  std::optional<Lit> right;  // none for the unary operators
  const char* expected;      // repr of the result, or "Kind: message"
};

std::string spelled(Opcode op) {
  switch (op) {
    case O::add: return "+";
    case O::subtract: return "-";
    case O::multiply: return "*";
    case O::divide: return "/";
    case O::floor_divide: return "//";
    case O::modulo: return "%";
    case O::power: return "**";
    case O::negate: return "-";
    case O::positive: return "+";
    case O::invert: return "~";
    case O::bit_and: return "&";
    case O::bit_or: return "|";
    case O::bit_xor: return "^";
    case O::shift_left: return "<<";
    case O::shift_right: return ">>";
    case O::compare_eq: return "==";
    case O::compare_ne: return "!=";
    case O::compare_lt: return "<";
    case O::compare_le: return "<=";
    case O::compare_gt: return ">";
    case O::compare_ge: return ">=";
    case O::compare_is: return "is";
    case O::compare_is_not: return "is not";
    case O::compare_in: return "in";
    case O::compare_not_in: return "not in";
    default: return std::string(opcode_name(op));
  }
}

// Expected values are what python3 prints for repr(<expression>); where this
// language differs on purpose (64-bit integers, Vector2 arithmetic, its own error
// texts, membership that never fails) the comment gives what python3 says.
TEST(Operators, ResultsAgreeWithPython) {
  const ArithmeticCase cases[] = {
      // floor division and modulo
      {i(7), O::floor_divide, i(-2), "-4"},
      {i(7), O::modulo, i(-2), "-1"},
      {i(-7), O::modulo, i(2), "1"},
      {i(-7), O::floor_divide, i(2), "-4"},
      {i(INT64_MIN), O::modulo, i(-1), "0"},
      {i(INT64_MIN), O::floor_divide, i(-1), "OverflowError: integer overflow"},  // python3: 9223372036854775808
      {i(7), O::floor_divide, i(0), "ZeroDivisionError: division by zero"},  // python3: ZeroDivisionError: integer division or modulo by zero
      {i(7), O::modulo, i(0), "ZeroDivisionError: division by zero"},  // python3: ZeroDivisionError: integer modulo by zero
      {f(7.5), O::floor_divide, i(2), "3.0"},
      {f(-7.5), O::floor_divide, i(2), "-4.0"},
      {f(7.5), O::modulo, f(-2.0), "-0.5"},
      {f(-7.5), O::modulo, f(2.0), "0.5"},
      {f(-4.0), O::modulo, f(2.0), "0.0"},
      {f(4.0), O::modulo, f(-2.0), "-0.0"},
      {i(1), O::floor_divide, f(0.1), "9.0"},
      {i(1), O::modulo, f(0.1), "0.09999999999999995"},
      {i(-1), O::floor_divide, f(0.1), "-10.0"},
      {f(5.0), O::modulo, f(kInf), "5.0"},
      {f(-5.0), O::modulo, f(kInf), "inf"},
      {f(-5.0), O::floor_divide, f(kInf), "-1.0"},
      {f(1.0), O::floor_divide, f(0.0), "ZeroDivisionError: division by zero"},  // python3: ZeroDivisionError: float floor division by zero
      {f(1.0), O::modulo, f(-0.0), "ZeroDivisionError: division by zero"},  // python3: ZeroDivisionError: float modulo
      {b(true), O::floor_divide, b(true), "1"},
      {b(true), O::modulo, i(2), "1"},
      // true division
      {i(1), O::divide, i(2), "0.5"},
      {i(7), O::divide, i(-2), "-3.5"},
      {i(9007199254740993LL), O::divide, i(1), "9007199254740992.0"},
      // ints past 2**53 divide exactly before the one rounding to a float
      {i(82027117748986981LL), O::divide, i(-26688), "-3073558069131.7065"},
      {i(798345224532489339LL), O::divide, i(-8915484218726130251LL), "-0.08954591864518596"},
      {i(INT64_MIN), O::divide, i(-1), "9.223372036854776e+18"},
      {i(0), O::divide, i(INT64_MIN), "-0.0"},
      {f(1.0), O::divide, f(kNan), "nan"},
      {i(1), O::divide, f(0.0), "ZeroDivisionError: division by zero"},  // python3: ZeroDivisionError: float division by zero
      {i(1), O::divide, i(0), "ZeroDivisionError: division by zero"},  // python3: ZeroDivisionError: division by zero
      // powers
      {i(2), O::power, i(62), "4611686018427387904"},
      {i(-2), O::power, i(63), "-9223372036854775808"},
      {i(2), O::power, i(-1), "0.5"},
      {i(0), O::power, i(0), "1"},
      {i(-3), O::power, i(3), "-27"},
      {i(2), O::power, b(true), "2"},
      {b(true), O::power, i(-1), "1.0"},
      {i(2), O::power, i(63), "OverflowError: integer power overflows a 64-bit result"},  // python3: 9223372036854775808
      {i(10), O::power, i(19), "OverflowError: integer power overflows a 64-bit result"},  // python3: 10000000000000000000
      {i(0), O::power, i(-1), "ZeroDivisionError: zero cannot be raised to a negative power"},  // python3: ZeroDivisionError: 0.0 cannot be raised to a negative power
      {f(0.0), O::power, f(-2.5), "ZeroDivisionError: zero cannot be raised to a negative power"},  // python3: ZeroDivisionError: 0.0 cannot be raised to a negative power
      {f(2.0), O::power, f(0.5), "1.4142135623730951"},
      {f(0.0), O::power, f(-kInf), "inf"},
      {i(0), O::power, f(-kInf), "inf"},
      {i(4), O::power, f(0.5), "2.0"},
      // add, subtract and multiply at the edges of 64 bits
      {i(INT64_MAX), O::add, i(1), "OverflowError: integer overflow"},  // python3: 9223372036854775808
      {i(INT64_MIN), O::subtract, i(1), "OverflowError: integer overflow"},  // python3: -9223372036854775809
      {i(4294967296LL), O::multiply, i(2147483648), "OverflowError: integer overflow"},  // python3: 9223372036854775808
      {i(4294967296LL), O::multiply, i(-2147483648), "-9223372036854775808"},
      {b(true), O::add, b(true), "2"},
      {i(1), O::add, f(0.5), "1.5"},
      // unary
      {i(INT64_MIN), O::negate, std::nullopt, "OverflowError: integer overflow"},  // python3: 9223372036854775808
      {b(true), O::negate, std::nullopt, "-1"},
      {b(true), O::positive, std::nullopt, "1"},
      {f(-0.0), O::positive, std::nullopt, "-0.0"},
      {f(0.0), O::negate, std::nullopt, "-0.0"},
      {i(5), O::invert, std::nullopt, "-6"},
      {i(-1), O::invert, std::nullopt, "0"},
      {f(2.0), O::invert, std::nullopt, "TypeError: ~ needs an integer"},  // python3: TypeError: bad operand type for unary ~: 'float'
      {b(true), O::invert, std::nullopt, "TypeError: ~ needs an integer"},  // python3: -2
      {s("a"), O::negate, std::nullopt, "TypeError: cannot negate this value"},  // python3: TypeError: bad operand type for unary -: 'str'
      {vec2(1.5f, -2.0f), O::negate, std::nullopt, "(-1.5, 2.0)"},
      // shifts
      {i(1), O::shift_left, i(62), "4611686018427387904"},
      {i(-1), O::shift_left, i(63), "-9223372036854775808"},
      {i(0), O::shift_left, i(100), "0"},
      {i(-8), O::shift_right, i(100), "-1"},
      {i(8), O::shift_right, i(100), "0"},
      {i(-9), O::shift_right, i(1), "-5"},
      {b(true), O::shift_left, b(true), "2"},
      {i(1), O::shift_left, i(63), "OverflowError: integer overflow"},  // python3: 9223372036854775808
      {i(3), O::shift_left, i(62), "OverflowError: integer overflow"},  // python3: 13835058055282163712
      {i(1), O::shift_left, i(64), "OverflowError: integer overflow"},  // python3: 18446744073709551616
      {i(1), O::shift_left, i(-1), "ValueError: negative shift count"},  // python3: ValueError: negative shift count
      {i(1), O::shift_right, i(-1), "ValueError: negative shift count"},  // python3: ValueError: negative shift count
      // bitwise on bools and ints
      {b(true), O::bit_and, b(false), "False"},
      {b(true), O::bit_or, b(false), "True"},
      {b(true), O::bit_xor, b(true), "False"},
      {b(true), O::bit_and, i(3), "1"},
      {i(6), O::bit_and, i(3), "2"},
      {i(6), O::bit_or, i(3), "7"},
      {i(6), O::bit_xor, i(3), "5"},
      {i(-1), O::bit_and, i(255), "255"},
      {f(1.0), O::bit_and, i(1), "TypeError: bitwise operations need integers"},  // python3: TypeError: unsupported operand type(s) for &: 'float' and 'int'
      {s("a"), O::bit_or, i(1), "TypeError: bitwise operations need integers"},  // python3: TypeError: unsupported operand type(s) for |: 'str' and 'int'
      // mixed int and float comparison is exact
      {i(9007199254740993LL), O::compare_eq, f(9007199254740992.0), "False"},
      {i(9007199254740993LL), O::compare_gt, f(9007199254740992.0), "True"},
      {i(INT64_MAX), O::compare_lt, f(9.223372036854776e+18), "True"},
      {i(1), O::compare_eq, f(1.0), "True"},
      {b(true), O::compare_eq, i(1), "True"},
      {f(kNan), O::compare_eq, f(kNan), "False"},
      {f(kNan), O::compare_lt, i(1), "False"},
      {f(kNan), O::compare_ge, i(1), "False"},
      {f(kNan), O::compare_ne, f(kNan), "True"},
      {i(1), O::compare_lt, f(1.5), "True"},
      {f(-0.0), O::compare_eq, i(0), "True"},
      {f(-kInf), O::compare_lt, i(INT64_MIN), "True"},
      // is and ==
      {i(1), O::compare_is, i(1), "True"},
      {i(1), O::compare_is, f(1.0), "False"},
      {i(1), O::compare_eq, f(1.0), "True"},
      {none(), O::compare_is, none(), "True"},
      {list({i(1)}), O::compare_is, list({i(1)}), "False"},
      {list({i(1)}), O::compare_eq, list({i(1)}), "True"},
      {tuple({i(1), s("a")}), O::compare_eq, tuple({i(1), s("a")}), "True"},
      {dict({i(1), s("a")}), O::compare_eq, dict({i(1), s("a")}), "True"},
      {set({i(1), i(2)}), O::compare_eq, set({i(1), i(2)}), "True"},
      {list({i(1)}), O::compare_eq, tuple({i(1)}), "False"},
      // ranges are equal when they hold the same numbers
      {range(0, 3, 1), O::compare_eq, range(0, 3, 1), "True"},
      {range(0, 0, 1), O::compare_eq, range(5, 5, 2), "True"},
      {range(0, 3, 2), O::compare_eq, range(0, 4, 2), "True"},
      {range(1, 2, 1), O::compare_eq, range(1, 0, -5), "True"},
      {range(0, 3, 1), O::compare_ne, range(0, 4, 1), "True"},
      {range(0, 3, 1), O::compare_is, range(0, 3, 1), "False"},
      {range(0, 3, 1), O::compare_in, list({range(0, 3, 1)}), "True"},
      {s("a"), O::compare_is_not, none(), "True"},
      // strings, lists and tuples
      {s("ab"), O::add, s("cd"), "'abcd'"},
      {s("ab"), O::multiply, i(3), "'ababab'"},
      {i(3), O::multiply, s("ab"), "'ababab'"},
      {s("ab"), O::multiply, i(-1), "''"},
      {list({i(1), i(2)}), O::add, list({i(3)}), "[1, 2, 3]"},
      {tuple({i(1)}), O::add, tuple({i(2)}), "(1, 2)"},
      {list({i(0)}), O::multiply, i(-5), "[]"},
      {list({i(1), i(2)}), O::multiply, i(2), "[1, 2, 1, 2]"},
      {tuple({i(1), i(2)}), O::multiply, i(0), "()"},
      {list({}), O::multiply, i(4611686018427387904LL), "[]"},
      {s(""), O::multiply, i(4611686018427387904LL), "''"},
      {list({i(1)}), O::add, tuple({i(2)}), "TypeError: cannot add a list and a tuple"},  // python3: TypeError: can only concatenate list (not "tuple") to list
      {tuple({i(2)}), O::add, list({i(1)}), "TypeError: cannot add a list and a tuple"},  // python3: TypeError: can only concatenate tuple (not "list") to tuple
      {list({i(0)}), O::multiply, i(20000000), "ValueError: repeating this sequence would make it too large"},  // python3: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 
      {s("ab"), O::multiply, i(4611686018427387904LL), "ValueError: repeating this sequence would make it too large"},  // python3: OverflowError: repeated string is too long
      {s("a"), O::add, i(1), "TypeError: unsupported operand types"},  // python3: TypeError: can only concatenate str (not "int") to str
      {list({i(1)}), O::multiply, f(1.5), "TypeError: unsupported operand types"},  // python3: TypeError: can't multiply sequence by non-int of type 'float'
      {none(), O::add, i(1), "TypeError: unsupported operand types"},  // python3: TypeError: unsupported operand type(s) for +: 'NoneType' and 'int'
      // sets
      {set({i(1), i(2)}), O::compare_lt, set({i(1), i(2), i(3)}), "True"},
      {set({i(1), i(2)}), O::compare_lt, set({i(1), i(2)}), "False"},
      {set({i(1), i(2)}), O::compare_le, set({i(1), i(2)}), "True"},
      {set({i(1), i(3)}), O::compare_gt, set({i(1)}), "True"},
      {set({i(1)}), O::compare_ge, set({i(2)}), "False"},
      {list({set({i(1)})}), O::compare_lt, list({set({i(1), i(2)})}), "True"},
      {list({set({i(1)})}), O::compare_le, list({set({i(2)})}), "False"},
      {tuple({set({i(1)})}), O::compare_gt, tuple({set({i(2)})}), "False"},
      {set({i(1)}), O::bit_or, set({i(2)}), "{1, 2}"},
      {set({i(1), i(2)}), O::bit_and, set({i(2), i(3)}), "{2}"},
      {set({i(1), i(2)}), O::subtract, set({i(2), i(3)}), "{1}"},
      {set({i(1), i(2)}), O::bit_xor, set({i(2), i(3)}), "{1, 3}"},
      // vectors
      {vec2(1.5f, 2.5f), O::multiply, i(2), "(3.0, 5.0)"},
      {i(2), O::multiply, vec2(1.5f, 2.5f), "(3.0, 5.0)"},
      {vec2(1.0f, 2.0f), O::add, vec2(0.5f, 0.5f), "(1.5, 2.5)"},
      {vec2(3.0f, 1.0f), O::divide, vec2(2.0f, 4.0f), "(1.5, 0.25)"},
      {vec2(3.0f, 1.0f), O::subtract, f(0.5), "(2.5, 0.5)"},
      {vec2(1.0f, 2.0f), O::divide, vec2(1.0f, 0.0f), "ZeroDivisionError: division by zero"},
      {vec2(1.0f, 2.0f), O::modulo, i(2), "TypeError: unsupported operand types"},
      {vec2(1.0f, 2.0f), O::multiply, b(true), "TypeError: unsupported operand types"},
      // ordering
      {s("a"), O::compare_lt, s("ab"), "True"},
      {s("b"), O::compare_lt, s("ab"), "False"},
      {list({i(1), i(2)}), O::compare_lt, list({i(1), i(3)}), "True"},
      {tuple({i(1), i(2)}), O::compare_ge, tuple({i(1), i(2), i(0)}), "False"},
      {vec2(1.0f, 2.0f), O::compare_eq, tuple({f(1.0), f(2.0)}), "True"},
      {list({i(1)}), O::compare_lt, tuple({i(1)}), "TypeError: '<' not supported between instances of 'list' and 'tuple'"},  // python3: TypeError: '<' not supported between instances of 'list' and 'tuple'
      {none(), O::compare_gt, none(), "TypeError: '<' not supported between instances of 'NoneType' and 'NoneType'"},  // python3: TypeError: '>' not supported between instances of 'NoneType' and 'None
      {list({i(1), s("a")}), O::compare_le, list({i(1), i(2)}), "TypeError: '<' not supported between instances of 'str' and 'int'"},  // python3: TypeError: '<=' not supported between instances of 'str' and 'int'
      // membership
      {s("b"), O::compare_in, s("abc"), "True"},
      {s(""), O::compare_in, s("abc"), "True"},
      {s("ac"), O::compare_in, s("abc"), "False"},
      {i(5), O::compare_in, s("abc"), "False"},  // python3: TypeError: 'in <string>' requires string as left operand, not int
      {i(2), O::compare_in, list({i(1), i(2)}), "True"},
      {f(2.0), O::compare_in, tuple({i(1), i(2)}), "True"},
      {s("x"), O::compare_not_in, list({s("x")}), "False"},
      {i(1), O::compare_in, dict({i(1), s("a")}), "True"},
      {s("a"), O::compare_in, dict({i(1), s("a")}), "False"},
      {i(2), O::compare_in, set({i(1), i(2)}), "True"},
      {i(3), O::compare_in, range(1, 10, 2), "True"},
      {i(4), O::compare_in, range(1, 10, 2), "False"},
      {f(3.0), O::compare_in, range(1, 10, 2), "True"},
      {f(3.5), O::compare_in, range(1, 10, 2), "False"},
      {i(5), O::compare_in, range(10, 0, -5), "True"},
      {i(0), O::compare_in, range(10, 0, -5), "False"},
      {f(1e+300), O::compare_in, range(0, 10, 1), "False"},
      {b(true), O::compare_in, range(0, 2, 1), "True"},
      {f(0.5), O::compare_in, vec2(0.5f, 1.5f), "True"},
      {i(2), O::compare_in, vec2(0.5f, 1.5f), "False"},
      {s("a"), O::compare_in, i(5), "False"},  // python3: TypeError: argument of type 'int' is not iterable
      {i(1), O::compare_in, none(), "False"},  // python3: TypeError: argument of type 'NoneType' is not iterable
  };
  for (const ArithmeticCase& c : cases) {
    std::string expression = c.right ? python(c.left) + " " + spelled(c.op) + " " + python(*c.right)
                                     : spelled(c.op) + python(c.left);
    std::string result = evaluate([&](Code& code) {
      push(code, c.left);
      if (c.right) push(code, *c.right);
      code.op(c.op);
    });
    EXPECT_EQ(result, c.expected) << expression;
  }
}


// Engine vectors and colours combine lane by lane in 32-bit floats; integer
// vectors keep whole lanes.
TEST(Operators, EngineVectorsWorkLaneByLane) {
  struct Case {
    const char* what;
    std::function<void(Code&)> code;  // leaves the result on the stack
    std::vector<float> lanes;         // expected, or empty when it fails
    const char* error = "";
  };
  const Case cases[] = {
      {"Vector3(1, 2, 3) * 2", [](Code& c) { c.global("main.v3").small_int(2).op(O::multiply); }, {2, 4, 6}},
      {"2 - Vector3(1, 2, 3)", [](Code& c) { c.small_int(2).global("main.v3").op(O::subtract); }, {1, 0, -1}},
      {"Vector3(1, 2, 3) + Vector2i(7, -7)", [](Code& c) { c.global("main.v3").global("main.v2i").op(O::add); },
       {8, -5, 3}},
      {"Vector2i(7, -7) // 2", [](Code& c) { c.global("main.v2i").small_int(2).op(O::floor_divide); }, {3, -4}},
      {"Vector2i(7, -7) / 2", [](Code& c) { c.global("main.v2i").small_int(2).op(O::divide); }, {3, -3}},
      {"Vector3(1, 2, 3) % -2 keeps the dividend's sign",
       [](Code& c) { c.global("main.v3").small_int(-2).op(O::modulo); }, {1, 0, 1}},
      {"Color(0.5, 0.5, 0.5, 1) + (0.25, 0.5)",
       [](Code& c) { c.global("main.c").constant_float(0.25).constant_float(0.5).op(O::build_vec2).op(O::add); },
       {0.75f, 1.0f, 0.5f, 1.0f}},
      {"-Vector3(1, 2, 3)", [](Code& c) { c.global("main.v3").op(O::negate); }, {-1, -2, -3}},
      {"Vector3(1, 2, 3) / Vector2i(7, -7)", [](Code& c) { c.global("main.v3").global("main.v2i").op(O::divide); },
       {}, "ZeroDivisionError: division by zero"},
      {"Vector3(1, 2, 3) ** 2", [](Code& c) { c.global("main.v3").small_int(2).op(O::power); }, {},
       "TypeError: unsupported operand types"},
      {"Vector3(1, 2, 3) + 'a'", [](Code& c) { c.global("main.v3").constant_string("a").op(O::add); }, {},
       "TypeError: unsupported operand types"},
  };
  for (const Case& c : cases) {
    ProgramBuilder p;
    Code body = p.body("main");
    c.code(body);
    body.store_global("main.result").op(O::return_nil);
    ASSERT_TRUE(p.verified()) << c.what;
    VM vm(p.module, 1 << 16);
    const float v3[] = {1, 2, 3};
    const float v2i[] = {7, -7};
    const float colour[] = {0.5f, 0.5f, 0.5f, 1};
    vm.assign_global("main.v3", vm.make_numeric_block(vm.engine_type(VM::vector3), 3, false, v3));
    vm.assign_global("main.v2i", vm.make_numeric_block(vm.engine_type(VM::vector2i), 2, true, v2i));
    vm.assign_global("main.c", vm.make_numeric_block(vm.engine_type(VM::color), 4, false, colour));
    RunResult result = vm.run();
    if (c.lanes.empty()) {
      EXPECT_EQ(std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message, c.error) << c.what;
      continue;
    }
    ASSERT_TRUE(result.ok()) << c.what << ": " << result.error.message;
    VM::NumericBlock block;
    ASSERT_TRUE(vm.numeric_block(vm.global("main.result"), &block)) << c.what;
    EXPECT_EQ(std::vector<float>(block.data, block.data + block.count), c.lanes) << c.what;
  }
}

// Comparisons walk nested containers without recursing and refuse, rather than
// loop on, containers that contain themselves.
TEST(Operators, SelfContainingContainersFailToCompare) {
  // a = [1]; a.append(a); b = [1]; b.append(b)
  auto program = [](Opcode op, bool same) {
    ProgramBuilder p;
    Code body = p.body("main", {"a", "b"});
    for (std::uint8_t slot : {0, 1}) {
      body.small_int(1).op16(O::build_list, 1).store(slot);
      body.local(slot).local(slot).call_method("append", 1).op(O::pop);
    }
    body.print_begin().local(0).local(same ? 0 : 1).op(op).print_end().op(O::return_nil);
    EXPECT_TRUE(p.verified());
    VM vm(p.module, 1 << 16);
    RunResult result = vm.run();
    if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
    return take_output(vm);
  };
  const std::string recursion = "RecursionError: maximum recursion depth exceeded in comparison";
  EXPECT_EQ(program(O::compare_eq, false), recursion);
  EXPECT_EQ(program(O::compare_lt, false), recursion);
  EXPECT_EQ(program(O::compare_in, false), recursion);
  EXPECT_EQ(program(O::compare_eq, true), "True\n");
  EXPECT_EQ(program(O::compare_in, true), "True\n");
  EXPECT_EQ(program(O::compare_le, true), "True\n");
}

}  // namespace
}  // namespace tavlo_script
