// The calling convention shared by every builtin, and the builtins over single
// values: print, len, str, repr, bool, chr, ord, hex, oct and bin. Rows of the
// first table of a test show what python3 prints for the row's expression.

#include <gtest/gtest.h>

#include <cstring>

#include "script/vm/tests/builtin_calls.h"
#include "script/vm/tests/program_builder.h"

namespace tavlo_script {
namespace {

using vm_test::BuiltinCalls;
using vm_test::take_output;
using Builtins = BuiltinCalls;

// The wording follows the allowed range: a single number when the count is fixed, "N to M" when it
// varies, and "at least N" when there is no upper limit. Keyword-only options are not counted, so
// sorted takes 1 argument although it also reads key and reverse.
TEST_F(Builtins, EveryBuiltinChecksItsArgumentCount) {
  struct Case {
    const char* name;
    std::uint32_t given;
    // Holds the text after the "TypeError: " prefix, which the loop adds.
    const char* message;
  };
  // Each count lies just outside what the builtin accepts. Zero falls below a minimum of one or
  // more, and four exceeds the highest maximum here, which is three. map has no maximum and needs
  // two, so it is given one. A new builtin that accepts four arguments needs a different count.
  const Case cases[] = {
      {"len", 0, "len() takes 1 argument (0 given)"},
      {"len", 4, "len() takes 1 argument (4 given)"},
      {"range", 0, "range() takes 1 to 3 arguments (0 given)"},
      {"range", 4, "range() takes 1 to 3 arguments (4 given)"},
      {"abs", 4, "abs() takes 1 argument (4 given)"},
      {"min", 0, "min() takes at least 1 arguments (0 given)"},
      {"max", 0, "max() takes at least 1 arguments (0 given)"},
      {"int", 4, "int() takes 0 to 2 arguments (4 given)"},
      {"float", 4, "float() takes 0 to 1 arguments (4 given)"},
      {"str", 4, "str() takes 0 to 1 arguments (4 given)"},
      {"bool", 4, "bool() takes 0 to 1 arguments (4 given)"},
      {"sum", 0, "sum() takes 1 to 2 arguments (0 given)"},
      {"list", 4, "list() takes 0 to 1 arguments (4 given)"},
      {"sorted", 4, "sorted() takes 1 argument (4 given)"},
      {"enumerate", 4, "enumerate() takes 1 to 2 arguments (4 given)"},
      {"isinstance", 4, "isinstance() takes 2 arguments (4 given)"},
      {"round", 4, "round() takes 1 to 2 arguments (4 given)"},
      {"reversed", 0, "reversed() takes 1 argument (0 given)"},
      {"any", 4, "any() takes 1 argument (4 given)"},
      {"all", 0, "all() takes 1 argument (0 given)"},
      {"repr", 0, "repr() takes 1 argument (0 given)"},
      {"tuple", 4, "tuple() takes 0 to 1 arguments (4 given)"},
      {"ord", 4, "ord() takes 1 argument (4 given)"},
      {"chr", 0, "chr() takes 1 argument (0 given)"},
      {"hex", 4, "hex() takes 1 argument (4 given)"},
      {"dict", 4, "dict() takes 0 to 1 arguments (4 given)"},
      {"next", 0, "next() takes 1 to 2 arguments (0 given)"},
      {"set", 4, "set() takes 0 to 1 arguments (4 given)"},
      {"type", 4, "type() takes 1 argument (4 given)"},
      {"hasattr", 0, "hasattr() takes 2 arguments (0 given)"},
      {"getattr", 4, "getattr() takes 2 to 3 arguments (4 given)"},
      {"callable", 0, "callable() takes 1 argument (0 given)"},
      {"divmod", 4, "divmod() takes 2 arguments (4 given)"},
      {"pow", 0, "pow() takes 2 to 3 arguments (0 given)"},
      {"bin", 4, "bin() takes 1 argument (4 given)"},
      {"oct", 0, "oct() takes 1 argument (0 given)"},
      {"map", 1, "map() takes at least 2 arguments (1 given)"},
      {"filter", 4, "filter() takes 2 arguments (4 given)"},
      {"iter", 4, "iter() takes 1 argument (4 given)"},
      {"format", 0, "format() takes 1 to 2 arguments (0 given)"},
  };
  for (const Case& c : cases) {
    // Every argument is the integer 1, which many of these builtins would reject by type, as len
    // does. Expecting the count message therefore also fixes the order of checks: count first,
    // types after.
    std::vector<Value> args(c.given, i(1));
    EXPECT_EQ(call(c.name, args), std::string("TypeError: ") + c.message);
  }
}

// The error names the first keyword that is not accepted, in call order: abs(1, y=1, z=2) reports
// y, and print passes over flush and sep before stopping at fil. The keyword check also comes
// before the refusal to call an exception name, so KeyError(k=1) gives a TypeError and not a
// NotImplementedError.
TEST_F(Builtins, KeywordsAreRefusedUnlessTheBuiltinReadsThem) {
  expect_rows({
      {"len([], x=1)", call("len", {list({})}, {{"x", i(1)}}), "TypeError: 'x' is an invalid keyword argument for len()"},
      {"abs(1, y=1, z=2)", call("abs", {i(1)}, {{"y", i(1)}, {"z", i(2)}}),
       "TypeError: 'y' is an invalid keyword argument for abs()"},
      {"sorted([], cmp=1)", call("sorted", {list({})}, {{"cmp", i(1)}}),
       "TypeError: 'cmp' is an invalid keyword argument for sorted()"},
      {"print(1, flush=True, sep='-', fil=1)", call("print", {i(1)}, {{"flush", b(true)}, {"sep", s("-")}, {"fil", i(1)}}),
       "TypeError: 'fil' is an invalid keyword argument for print()"},
  });
  // set() refuses keywords like every other builtin that reads none; the
  // exception names are names, not callables.
  expect_rows({
      {"set(x=1)", call("set", {}, {{"x", i(1)}}), "TypeError: 'x' is an invalid keyword argument for set()"},
      {"ValueError('x')", call("ValueError", {s("x")}), "NotImplementedError: ValueError() is not implemented"},
      {"NotImplementedError()", call("NotImplementedError", {}),
       "NotImplementedError: NotImplementedError() is not implemented"},
      {"KeyError(k=1)", call("KeyError", {}, {{"k", i(1)}}), "TypeError: 'k' is an invalid keyword argument for KeyError()"},
  });
}

// print returns None and its text collects in the VM, so the calls are checked first and the
// gathered text afterwards. take_output also removes what it returns: the later checks see only
// text printed since the previous one.
TEST_F(Builtins, PrintJoinsItsArgumentsIntoLines) {
  // A separator of None means the default single space.
  EXPECT_EQ(call("print", {i(1), i(2)}, {{"sep", none()}}), "None");
  // Top-level strings print bare, but strings inside a list print quoted, hence a beside ['b'].
  EXPECT_EQ(call("print", {i(1), s("a"), list({s("b")})}, {{"sep", s(", ")}, {"end", s("!\n")}}), "None");
  // A separator that is not a string is turned into text, so 0 between 1 and 2 prints 102.
  // end=None means the usual line feed.
  EXPECT_EQ(call("print", {i(1), i(2)}, {{"sep", i(0)}, {"end", none()}, {"file", none()}, {"flush", b(true)}}),
            "None");
  EXPECT_EQ(call("print", {}), "None");
  EXPECT_EQ(take_output(vm_), "1 2\n1, a, ['b']!\n102\n\n");

  // Text without a line feed waits for the rest of its line.
  call("print", {s("a")}, {{"end", s("")}});
  // output_lines holds finished lines only, so the pending "a" must not show up yet.
  EXPECT_TRUE(vm_.output_lines().empty());
  call("print", {s("b\nc")}, {{"end", s("")}});
  // The pending "a" joins the "b" before the line feed to make one line; the "c" after it starts a
  // new pending line.
  EXPECT_EQ(take_output(vm_), "ab\n");
  // Flushing turns the leftover "c" into a line of its own, although no line feed was printed
  // after it.
  vm_.flush_pending_output();
  EXPECT_EQ(take_output(vm_), "c\n");
}

TEST_F(Builtins, LenOfEveryKindThatHasOne) {
  EngineObj* buffer = vm_.heap().new_engine_value(vm_.engine_type(VM::float_buffer), 16, false);
  // Stops here on a failed allocation, since the copy below writes through the pointer.
  ASSERT_NE(buffer, nullptr);
  const std::uint32_t count = 3;
  // len reads the element count from the start of the buffer's data, so 3 is expected below and
  // not the 16 passed at creation.
  std::memcpy(buffer->data(), &count, sizeof count);
  Value range_value;
  VM::Failure failure;
  ASSERT_TRUE(call_builtin("range", {i(10), i(0), i(-3)}, {}, &range_value, &failure));

  // Strings count characters, not bytes: the é takes two bytes, so six bytes give 5. The range
  // holds 10, 7, 4 and 1, and the repeated 1 in the set counts once.
  expect_rows({
      {"len('h\\xe9llo')", call("len", {s("h\xC3\xA9llo")}), "5"},
      {"len(range(10, 0, -3))", call("len", {range_value}), "4"},
      {"len((1, 2))", call("len", {tuple({i(1), i(2)})}), "2"},
      {"len({1: 2})", call("len", {dict({{i(1), i(2)}})}), "1"},
      {"len({1, 2, 1})", call("len", {set({i(1), i(2), i(1)})}), "2"},
      {"len([])", call("len", {list({})}), "0"},
      {"len(5)", call("len", {i(5)}), "TypeError: object of type 'int' has no len()"},
      {"len(None)", call("len", {none()}), "TypeError: object of type 'NoneType' has no len()"},
  });
  // A vec2 counts as a pair, an engine buffer by its element count.
  EXPECT_EQ(call("len", {Value::vec2(1, 2)}), "2");
  EXPECT_EQ(call("len", {Value::object(buffer)}), "3");
  EXPECT_EQ(call("len", {Value::entity(1, 0)}), "TypeError: object of type 'Entity' has no len()");
  // A range longer than an int can count.
  RangeObj* huge = vm_.heap().new_range(INT64_MIN, INT64_MAX, 1, false);
  // From INT64_MIN up to INT64_MAX in steps of 1 there are 2^64 - 1 values. Kept in 64 signed bits
  // that count would wrap to -1, so len has to report the overflow.
  EXPECT_EQ(call("len", {Value::object(huge)}), "OverflowError: integer overflow");
}

TEST_F(Builtins, TextsOfValues) {
  // Expected texts are the repr of the result, so a string result carries an extra pair of quotes.
  // They become double quotes when the text itself contains single ones, as in str([1, 'a']).
  // bool([0]) is True because the list is not empty, whatever it holds.
  expect_rows({
      {"str()", call("str", {}), "''"},
      {"str(1.5)", call("str", {f(1.5)}), "'1.5'"},
      {"str(None)", call("str", {none()}), "'None'"},
      {"str([1, 'a'])", call("str", {list({i(1), s("a")})}), "\"[1, 'a']\""},
      {"repr('a')", call("repr", {s("a")}), "\"'a'\""},
      {"bool()", call("bool", {}), "False"},
      {"bool('')", call("bool", {s("")}), "False"},
      {"bool([0])", call("bool", {list({i(0)})}), "True"},
      {"bool(0.0)", call("bool", {f(0.0)}), "False"},
  });
}

TEST_F(Builtins, CharactersAndCodePoints) {
  // Strings hold UTF-8, so chr(0x1F642) yields four bytes and ord turns the same four back into
  // 128578. ord measures length in characters, which is why é is accepted as one. 0x110000 is the
  // first value past the last code point. A bool counts as an integer here but a float does not,
  // even when it is whole.
  expect_rows({
      {"chr(65)", call("chr", {i(65)}), "'A'"},
      {"chr(0xe9)", call("chr", {i(0xE9)}), "'\xC3\xA9'"},
      {"chr(0x1F642)", call("chr", {i(0x1F642)}), "'\xF0\x9F\x99\x82'"},
      {"chr(True)", call("chr", {b(true)}), "'\\x01'"},
      {"chr(-1)", call("chr", {i(-1)}), "ValueError: chr() arg not in range(0x110000)"},
      {"chr(0x110000)", call("chr", {i(0x110000)}), "ValueError: chr() arg not in range(0x110000)"},
      {"chr(1.0)", call("chr", {f(1.0)}), "TypeError: 'float' object cannot be interpreted as an integer"},
      {"ord('A')", call("ord", {s("A")}), "65"},
      {"ord('\\xe9')", call("ord", {s("\xC3\xA9")}), "233"},
      {"ord('\\U0001F642')", call("ord", {s("\xF0\x9F\x99\x82")}), "128578"},
      {"ord('ab')", call("ord", {s("ab")}), "TypeError: ord() expected a character, but string of length 2 found"},
      {"ord('')", call("ord", {s("")}), "TypeError: ord() expected a character, but string of length 0 found"},
  });
  // ord can thus return a number that chr refuses, so the two do not round-trip for malformed
  // text.
  expect_rows({
      {"ord(5)", call("ord", {i(5)}), "TypeError: ord() expected string of length 1, not 'int'"},
      // A lone lead byte is one character that decodes to nothing.
      {"ord(b'\\xc3')", call("ord", {s("\xC3")}), "-1"},
  });
}

TEST_F(Builtins, IntegerTextsInOtherBases) {
  // The sign goes before the prefix and the digits show the magnitude, not the two's complement
  // bits. INT64_MIN is the hard case: its magnitude, 2^63, does not fit a signed 64-bit integer,
  // so negating it as one would overflow. Zero still needs one digit, and INT64_MAX gives 63 ones.
  expect_rows({
      {"hex(255)", call("hex", {i(255)}), "'0xff'"},
      {"hex(-255)", call("hex", {i(-255)}), "'-0xff'"},
      {"hex(0)", call("hex", {i(0)}), "'0x0'"},
      {"hex(True)", call("hex", {b(true)}), "'0x1'"},
      {"hex(-9223372036854775808)", call("hex", {i(INT64_MIN)}), "'-0x8000000000000000'"},
      {"oct(8)", call("oct", {i(8)}), "'0o10'"},
      {"oct(-8)", call("oct", {i(-8)}), "'-0o10'"},
      {"bin(5)", call("bin", {i(5)}), "'0b101'"},
      {"bin(-5)", call("bin", {i(-5)}), "'-0b101'"},
      {"bin(9223372036854775807)", call("bin", {i(INT64_MAX)}),
       "'0b111111111111111111111111111111111111111111111111111111111111111'"},
      {"hex(1.0)", call("hex", {f(1.0)}), "TypeError: 'float' object cannot be interpreted as an integer"},
      {"bin(None)", call("bin", {none()}), "TypeError: 'NoneType' object cannot be interpreted as an integer"},
  });
}

TEST_F(Builtins, FormatBySpecification) {
  // The width counts the prefix: '#010b' asks for ten characters, and 0b plus the eight digits of
  // 255 fills them exactly, so no zeros are added. '>5' puts three spaces before ab. Without a
  // specification the result is the same text that str gives.
  expect_rows({
      {"format(3.14159, '.2f')", call("format", {f(3.14159), s(".2f")}), "'3.14'"},
      {"format(255, '#010b')", call("format", {i(255), s("#010b")}), "'0b11111111'"},
      {"format('ab', '>5')", call("format", {s("ab"), s(">5")}), "'   ab'"},
      {"format(1234567, ',')", call("format", {i(1234567), s(",")}), "'1,234,567'"},
      {"format(12)", call("format", {i(12)}), "'12'"},
      {"format([1, 2])", call("format", {list({i(1), i(2)})}), "'[1, 2]'"},
      {"format(12, 'q')", call("format", {i(12), s("q")}), "ValueError: Unknown format code 'q' for object of type 'int'"},
  });
  // A specification that is not a string counts as none.
  EXPECT_EQ(call("format", {i(12), none()}), "'12'");
}

}  // namespace
}  // namespace tavlo_script
