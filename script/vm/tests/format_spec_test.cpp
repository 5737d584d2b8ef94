// The format-specification mini-language and the string method format. The
// expected texts are what python3's format() and str.format give, except where a
// case says otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::ProgramBuilder;
using vm_test::ValueBuilder;

using vm_test::kChunk;

// Runs tables of values and format specifications through a VM and compares the text, or the
// refusal, with a fixed string. Two helpers turn both outcomes of a call into one string: format()
// covers a single value with a specification, str_format() a whole template with positional and
// keyword arguments. A table row can therefore state a result or an error in the same column. The
// fixture owns the module, the VM and a value builder, and the tables create their strings and
// containers through that builder, so they are built inside the test bodies.
class FormatTest : public ::testing::Test {
 protected:
  // The VM is built from p's module and the builder from the VM, so this relies on p, vm and v
  // being declared in that order.
  FormatTest() : vm(p.module, kChunk), v(vm) {}

  // Goes through the builder and so needs the fixture's VM. I, F and B need no VM, which is why
  // they can be static.
  Value S(std::string_view text) { return v.s(text); }
  static Value I(long long x) { return Value::integer(x); }
  static Value F(double x) { return Value::number(x); }
  static Value B(bool x) { return Value::boolean(x); }

  // The text, or "refused: " and the reason.
  std::string format(const Value& value, std::string_view spec) {
    // A marker that shows what format_spec does with its output. A refusal must leave it as it
    // was, and a success must replace it: appending "42" would give "untouched42" and fail the
    // comparison.
    std::string out = "untouched";
    std::string error;
    if (!vm.format_spec(value, spec, &out, &error)) {
      // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
      // cannot be used in a function that returns a string.
      EXPECT_EQ(out, "untouched") << spec;
      // The prefix keeps a refusal apart from formatted text, so a row that expects a result fails
      // visibly, with the reason in the message, when the specification is refused.
      return "refused: " + error;
    }
    return out;
  }

  // The result of text.format(*positional, **keywords), or "Kind: message".
  std::string str_format(std::string_view text, std::vector<Value> positional,
                         std::vector<std::pair<std::string_view, Value>> keywords) {
    // Keywords are passed as two parallel arrays in which names[i] belongs to values[i]. For w=8
    // and p=2 they become {w, p} and {8, 2} with a count of 2. The names are views, so the
    // caller's text must outlive the call.
    std::vector<std::string_view> names;
    std::vector<Value> values;
    for (const auto& [name, value] : keywords) {
      names.push_back(name);
      values.push_back(value);
    }
    // CallArgs is given raw pointers into the vectors. They are taken after the last push_back,
    // since a later one could reallocate and leave them dangling, and the vectors must stay alive
    // until str_format returns.
    VM::CallArgs args{positional.data(), static_cast<std::uint32_t>(positional.size()), names.data(), values.data(),
                      static_cast<std::uint32_t>(names.size())};
    Value out;
    VM::Failure failure;
    // On failure the kind and the message are joined as "Kind: message", so a test checks which
    // error is raised as well as its wording. The output value is not looked at in that case.
    if (!vm.str_format(text, args, &out, &failure)) {
      return std::string(runtime_error_name(failure.kind)) + ": " + failure.message;
    }
    // A new frame string, or the shared string of a one-character result.
    EXPECT_TRUE(object_of(out) && (object_of(out)->in_frame() || Heap::is_immortal(out)));
    // Uses the str() text, not the repr, so the expected strings in the tables carry no added
    // quotes.
    return vm.to_string(out);
  }

  // Members are constructed in this order and destroyed in reverse: the VM uses the module and the
  // builder uses the VM. Reordering them would hand a constructor something not yet built.
  ProgramBuilder p;
  VM vm;
  ValueBuilder v;
};

// Zero padding counts separators towards the width: 1234 with "010," becomes "00,001,234", ten
// characters. A separator may not come first, so 703710 with "#012_x" grows to thirteen,
// "0x0_000a_bcde". With an explicit alignment the zeros are plain fill and are not grouped, as in
// "1,23400000".
TEST_F(FormatTest, SpecificationsAgreeWithPython) {
  struct Case {
    Value value;
    const char* spec;
    const char* expected;
  };
  // Floats round from their exact binary value, and exact ties go to the even digit: 2.5 with
  // ".0f" gives "2" and 0.125 with ".2f" gives "0.12". Without a type, a precision of 3 already
  // turns 100.0 into "1e+02", while 1.0 keeps a digit after the point as "1.0". A bool with an
  // empty specification prints "True", but ">5" treats it as the integer 1.
  const Case cases[] = {
      {S("ab"), "<5", "ab   "},
      {S("ab"), ">5", "   ab"},
      {S("ab"), "^5", " ab  "},
      {S("ab"), "*^6", "**ab**"},
      {S("ab"), "*>4", "**ab"},
      {S("é"), "é^5", "ééééé"},
      {S("€"), "*<3", "€**"},
      {S("abc"), "2", "abc"},
      {S("ab"), "05", "ab000"},
      {S("ab"), "0>5", "000ab"},
      {S("abcdef"), ".2", "ab"},
      {S("héllo"), ".2", "hé"},
      {S("abc"), "*^7.1", "***a***"},
      {S("ab"), "s", "ab"},
      {S("ab"), "", "ab"},
      {Value::integer(42LL), "", "42"},
      {Value::integer(42LL), "+", "+42"},
      {Value::integer(42LL), " ", " 42"},
      {Value::integer(-42LL), " ", "-42"},
      {Value::integer(-42LL), "05", "-0042"},
      {Value::integer(-5LL), "*=6", "-****5"},
      {Value::integer(5LL), "+05", "+0005"},
      {Value::integer(1234567LL), ",", "1,234,567"},
      {Value::integer(1234567LL), "_", "1_234_567"},
      {Value::integer(-1234567LL), "15,", "     -1,234,567"},
      {Value::integer(1234LL), "010,", "00,001,234"},
      {Value::integer(-1234LL), "011,", "-00,001,234"},
      {Value::integer(1234LL), "*=10,", "*****1,234"},
      {Value::integer(1234LL), "0<10,", "1,23400000"},
      {Value::integer(1234LL), "^+11,d", "  +1,234   "},
      {Value::integer(255LL), "x", "ff"},
      {Value::integer(255LL), "X", "FF"},
      {Value::integer(255LL), "#x", "0xff"},
      {Value::integer(255LL), "#X", "0XFF"},
      {Value::integer(-255LL), "#x", "-0xff"},
      {Value::integer(8LL), "#o", "0o10"},
      {Value::integer(8LL), "o", "10"},
      {Value::integer(5LL), "#b", "0b101"},
      {Value::integer(0LL), "b", "0"},
      {Value::integer(0LL), "#b", "0b0"},
      {Value::integer(1048575LL), "_x", "f_ffff"},
      {Value::integer(1048575LL), "#_x", "0xf_ffff"},
      {Value::integer(703710LL), "#012_x", "0x0_000a_bcde"},
      {Value::integer(255LL), "#010x", "0x000000ff"},
      {Value::integer(-255LL), "#010x", "-0x00000ff"},
      {Value::integer(INT64_MIN), "", "-9223372036854775808"},
      {Value::integer(INT64_MIN), "#x", "-0x8000000000000000"},
      {Value::integer(9223372036854775807LL), ",", "9,223,372,036,854,775,807"},
      {Value::integer(65LL), "c", "A"},
      {Value::integer(8364LL), "c", "€"},
      {Value::integer(65LL), "05c", "0000A"},
      {Value::integer(65LL), "^3c", " A "},
      {Value::integer(1234LL), "n", "1234"},
      {Value::integer(42LL), "d", "42"},
      {Value::integer(42LL), "=^7", "==42==="},
      {Value::integer(3LL), "e", "3.000000e+00"},
      {Value::integer(3LL), ".2f", "3.00"},
      {Value::integer(3LL), "%", "300.000000%"},
      {Value::integer(12345LL), "g", "12345"},
      {Value::integer(7LL), "G", "7"},
      {Value::boolean(true), "", "True"},
      {Value::boolean(false), "", "False"},
      {Value::boolean(true), ">5", "    1"},
      {Value::boolean(true), "d", "1"},
      {Value::boolean(true), ".1f", "1.0"},
      {Value::boolean(false), "x", "0"},
      {Value::number(1.5), "", "1.5"},
      {Value::number(-0.0), "", "-0.0"},
      {Value::number(0.1), ">8", "     0.1"},
      {Value::number(1e+16), "", "1e+16"},
      {Value::number(1.0), ".3", "1.0"},
      {Value::number(100.0), ".3", "1e+02"},
      {Value::number(100.0), ".2", "1e+02"},
      {Value::number(1.5), ".0", "2e+00"},
      {Value::number(0.0001), ".3", "0.0001"},
      {Value::number(1e-05), ".3", "1e-05"},
      {Value::number(123456789.0), ".3", "1.23e+08"},
      {Value::number(1e+16), ".17", "1e+16"},
      {Value::number(1.0), "#.3", "1.00"},
      {Value::number(3.14159), ".2f", "3.14"},
      {Value::number(3.0), "#.0f", "3."},
      {Value::number(2.5), ".0f", "2"},
      {Value::number(3.14159), "e", "3.141590e+00"},
      {Value::number(3.14159), ".2E", "3.14E+00"},
      {Value::number(1.0), "#.0e", "1.e+00"},
      {Value::number(1234.5678), "g", "1234.57"},
      {Value::number(1234567.0), "g", "1.23457e+06"},
      {Value::number(1e-10), "G", "1E-10"},
      {Value::number(1.0), "#g", "1.00000"},
      {Value::number(0.5), "%", "50.000000%"},
      {Value::number(0.25), ".1%", "25.0%"},
      {Value::number(0.5), "#.0%", "50.%"},
      {Value::number(1234567.891), "_.2f", "1_234_567.89"},
      {Value::number(1234567.891), ",.2f", "1,234,567.89"},
      {Value::number(123456.0), ",", "123,456.0"},
      {Value::number(1e+20), ",.2f", "100,000,000,000,000,000,000.00"},
      {Value::number(12345.678), ",.2e", "1.23e+04"},
      {Value::number(1234.5), "012,.1f", "00,001,234.5"},
      {Value::number(-1.5), "=+10", "-      1.5"},
      {Value::number(-1.5), "08.2f", "-0001.50"},
      {Value::number(1.5), "05", "001.5"},
      {Value::number(1.5), "+", "+1.5"},
      {Value::number(1.5), " .1f", " 1.5"},
      {Value::number(INFINITY), "", "inf"},
      {Value::number(INFINITY), "F", "INF"},
      {Value::number(-INFINITY), "e", "-inf"},
      {Value::number(INFINITY), "E", "INF"},
      {Value::number(NAN), "+", "+nan"},
      {Value::number(NAN), "G", "NAN"},
      {Value::number(INFINITY), "%", "inf%"},
      {Value::number(INFINITY), "010", "0000000inf"},
      {Value::number(NAN), "=10", "       nan"},
      {Value::number(-INFINITY), "+.2f", "-inf"},
      {Value::number(12.7), "n", "12.7"},
      {Value::number(1234567.0), "n", "1.23457e+06"},
      {Value::number(1e+100), "f", "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104.000000"},
      {Value::number(1.5), "^9.3f", "  1.500  "},
      {Value::number(-0.0), ".1f", "-0.0"},
      {Value::number(1e+300), ".1e", "1.0e+300"},
      {Value::number(0.3), ".20f", "0.29999999999999998890"},
      {Value::integer(3LL), "E", "3.000000E+00"},
      {Value::integer(3LL), "F", "3.000000"},
      {Value::integer(1234LL), "_d", "1_234"},
      {Value::number(1.5), "F", "1.500000"},
      {Value::number(-1.5), "%", "-150.000000%"},
      {Value::number(2.0), "G", "2"},
      {Value::number(1e-07), "n", "1e-07"},
      {Value::number(-0.0), "g", "-0"},
      {Value::number(1.25), ".1f", "1.2"},
      {Value::number(0.125), ".2f", "0.12"},
      // '#' with general notation keeps the zeros a carry into the next power of ten
      // leaves; without a type the exponent form comes one digit sooner
      {F(99.5), "#.2g", "1.0e+02"},
      {F(999.9), "#.2g", "1.0e+03"},
      {F(9.5), "#.2g", "9.5"},
      {F(999.9), "#.3G", "1.00E+03"},
      {F(0.95), "#.3G", "0.950"},
      {F(999999.5), "#g", "1.00000e+06"},
      {F(99.5), "#g", "99.5000"},
      {F(0.0), "#g", "0.00000"},
      {F(999999.5), "#10.2g", "   1.0e+06"},
      {F(99.5), "#.2", "1.0e+02"},
      {F(9.5), "#.2", "9.5"},
      {F(999.9), "#.3", "1.00e+03"},
      {F(9.5), "#.3", "9.50"},
      {F(9.5), "#.1", "1.e+01"},
      {F(0.95), "#.1", "0.9"},
      {F(0.0), "#.0", "0.e+00"},
      {F(99.5), ".2", "1e+02"},
      {F(0.0), ".2", "0.0"},
      {F(999999.5), "#.4e", "1.0000e+06"},
      {F(-99.5), "#.2g", "-1.0e+02"},
      {F(0.95), "#.0%", "95.%"},
  };
  // The repr and the quoted specification identify the row on a mismatch, and the loop goes on, so
  // one run reports all the rows that differ.
  for (const Case& c : cases) EXPECT_EQ(format(c.value, c.spec), c.expected) << vm.to_repr(c.value) << " '" << c.spec << "'";
}

// Where Python refuses a specification that still has one plain meaning, the
// value is formatted by that meaning instead.
TEST_F(FormatTest, LenientSpecificationsWherePythonRefuses) {
  struct Case {
    Value value;
    const char* spec;
    const char* expected;
  };
  // These rows fix this VM's own choices. Truncation goes toward zero, so -12.7 with "+,d" is
  // "-12" and not "-13". A part without meaning for the value is dropped while the rest still
  // applies: "ab" with "+5" loses the sign but keeps the width. In the last row 1.5 at precision 0
  // is a tie and goes to the even 2.
  const Case cases[] = {
      {I(5), ".2", "5"},                         // a precision does not touch an int
      {I(65535), ",x", "ffff"},                  // ',' groups decimal digits only
      {I(65), "+c", "A"},                        // a character has no sign
      {F(12.7), "d", "12"},                      // 'd' truncates a float toward zero
      {F(-12.7), "d", "-12"},
      {F(-12.7), "+,d", "-12"},
      {I(3), "s", "3"},                          // 's' takes the str() text of a number
      {B(true), "s", "True"},
      {S("ab"), "+5", "ab   "},                  // a text has no sign
      {S("ab"), "=5", "   ab"},                  // '=' pads a text like '>'
      {Value{}, ">6", "  None"},                 // anything else pads its str() text
      {Value::vec2(1.5f, 2.0f), "^12", " (1.5, 2.0) "},
      {F(1.5), ".f", "2"},                       // a '.' without digits is precision 0
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.value, c.spec), c.expected) << vm.to_repr(c.value) << " '" << c.spec << "'";
}

// Checks the reason as well as the refusal. Text left over after the type letter, as in "5dd",
// makes the specifier invalid, whereas a lone letter that does not suit the value is an unknown
// format code for its type. A Vector2 is named 'tuple' there.
TEST_F(FormatTest, RefusedSpecifications) {
  struct Case {
    Value value;
    const char* spec;
    const char* reason;
  };
  // Several rows sit one step past a limit: 1114112 is 0x110000, just above the last Unicode code
  // point, 9223372036854775808.0 is 2^63, just above the largest 64-bit integer, and 1000001 is
  // one more than the largest width. The 23-digit width must be refused too, not wrap round to a
  // small number.
  const Case cases[] = {
      {I(3), "5dd", "Invalid format specifier '5dd'"},
      {S("x"), ">5.2sx", "Invalid format specifier '>5.2sx'"},
      {I(3), "z", "Unknown format code 'z' for object of type 'int'"},
      {F(1.5), "x", "Unknown format code 'x' for object of type 'float'"},
      {S("ab"), "d", "Unknown format code 'd' for object of type 'str'"},
      {Value::vec2(1.0f, 2.0f), "f", "Unknown format code 'f' for object of type 'tuple'"},
      {Value{}, "d", "Unknown format code 'd' for object of type 'NoneType'"},
      {I(1114112), "c", "%c arg not in range(0x110000)"},
      {I(-1), "c", "%c arg not in range(0x110000)"},
      {F(1e30), "d", "cannot format this float as an integer"},
      {F(NAN), "d", "cannot format this float as an integer"},
      {F(9223372036854775808.0), "d", "cannot format this float as an integer"},
      // Widths and precisions are bounded, so a typo cannot ask for gigabytes.
      {I(1), "1000001", "Too many decimal digits in format string"},
      {S("x"), "99999999999999999999999", "Too many decimal digits in format string"},
      {F(1.5), ".1000001f", "precision too big"},
  };
  // format() also checks here that the refused call left its output string alone.
  for (const Case& c : cases) EXPECT_EQ(format(c.value, c.spec), std::string("refused: ") + c.reason) << c.spec;
  // The largest allowed ones work.
  EXPECT_EQ(format(I(7), "1000000").size(), 1000000u);
  // 1e308 has 309 digits before the point; the point and 1000000 decimals follow, which makes
  // 1000310 characters.
  EXPECT_EQ(format(F(1e308), ".1000000f").size(), 309u + 1 + 1000000u);
  // -2^63 is exactly representable as a double and is the smallest 64-bit integer, so it is
  // accepted although +2^63 is refused above.
  EXPECT_EQ(format(F(-9223372036854775808.0), "d"), "-9223372036854775808");
}

// format_value returns the text directly and has no way to report a refusal, so a specification
// that format_spec refuses gives the plain str() text.
TEST_F(FormatTest, FormatValueFallsBackToTheStrText) {
  EXPECT_EQ(vm.format_value(F(2.5), ".3f"), "2.500");
  EXPECT_EQ(vm.format_value(S("ab"), "d"), "ab");
  // The fallback drops the whole specification, including the part that could be read: the width 5
  // is not applied, or the result would be padded to "  0.1".
  EXPECT_EQ(vm.format_value(F(0.1), "5dd"), "0.1");
  EXPECT_EQ(vm.format_value(B(false), ""), "False");
}

// Automatic numbering gives an outer field its argument before the fields nested in its
// specification. In "{:{}{}}" with 3, ">" and 4, the value is 3 and the specification becomes
// ">4", giving "   3". In "{:{}}{}" the nested field takes the second argument, so the last field
// gets the third.
TEST_F(FormatTest, StringMethodFormat) {
  struct Case {
    const char* text;
    std::vector<Value> positional;
    std::vector<std::pair<std::string_view, Value>> keywords;
    const char* expected;
  };
  const Case cases[] = {
      {"{} {}", {I(1), I(2)}, {}, "1 2"},
      {"{0}{1}{0}", {S("a"), S("b")}, {}, "aba"},
      {"{{}}", {}, {}, "{}"},
      {"a{{b}}c{}", {I(5)}, {}, "a{b}c5"},
      {"", {}, {}, ""},
      {"no fields", {}, {}, "no fields"},
      {"{x}-{y}", {}, {{"x", I(1)}, {"y", S("two")}}, "1-two"},
      {"{0}{x}{1}", {I(1), I(2)}, {{"x", I(0)}}, "102"},
      {"{:>{}}", {S("a"), I(3)}, {}, "  a"},
      {"{:{}{}}", {I(3), S(">"), I(4)}, {}, "   3"},
      {"{0:{1}}", {I(3), I(5)}, {}, "    3"},
      {"{:{}}{}", {I(1), I(2), I(3)}, {}, " 13"},
      {"{0:{w}.{p}f}", {F(3.14159)}, {{"w", I(8)}, {"p", I(2)}}, "    3.14"},
      {"{!r}", {S("a")}, {}, "'a'"},
      {"{0!r:>5}", {S("a")}, {}, "  'a'"},
      {"{!s}", {v.list({I(1), S("b")})}, {}, "[1, 'b']"},
      {"{!r}", {v.list({I(1), S("b")})}, {}, "[1, 'b']"},
      {"{!a}", {S("caf\xC3\xA9")}, {}, "'caf\\xe9'"},
      {"{!a}", {S("\xE2\x82\xAC\xF0\x9D\x84\x9E")}, {}, "'\\u20ac\\U0001d11e'"},
      {"{0[1]}", {v.list({I(5), I(6)})}, {}, "6"},
      {"{0[1][0]}", {v.list({I(5), v.tuple({I(7), I(8)})})}, {}, "7"},
      {"{0[2]}", {S("xyz")}, {}, "z"},
      {"{0[1]}", {v.range(0, 5)}, {}, "1"},
      {"{0[a]}", {v.dict({{S("a"), I(1)}})}, {}, "1"},
      {"{0[1]}", {v.dict({{I(1), S("i")}})}, {}, "i"},
      {"{0[a:b]}", {v.dict({{S("a:b"), I(1)}})}, {}, "1"},
      {"{d[k]:*^7}", {}, {{"d", v.dict({{S("k"), S("v")}})}}, "***v***"},
      {"{:,}|{:_x}|{:#o}", {I(1234567), I(65535), I(8)}, {}, "1,234,567|ffff|0o10"},
      {"{:.2%} {:e}", {F(0.25), F(12345.678)}, {}, "25.00% 1.234568e+04"},
      {"{}", {B(true)}, {}, "True"},
      {"{}", {Value{}}, {}, "None"},
      {"{:5}|{:<5}|{:^5}", {F(1.5), B(true), S("x")}, {}, "  1.5|1    |  x  "},
      // Attributes of pairs; Python has no such value.
      {"{0.x:.1f}/{0.y}", {Value::vec2(1.5f, 2.5f)}, {}, "1.5/2.5"},
      {"{p.y}", {}, {{"p", v.tuple({I(1), I(2)})}}, "2"},
  };
  // str_format takes its vectors by value, so the call works on copies and the const table stays
  // as it was.
  for (const Case& c : cases) EXPECT_EQ(str_format(c.text, c.positional, c.keywords), c.expected) << c.text;
}

// Covers errors from each stage: parsing the braces, choosing an argument, following an index or
// attribute, converting, and applying the specification. A reason from the last stage comes out as
// a ValueError with the wording that format_spec gives.
TEST_F(FormatTest, StringMethodFormatFailures) {
  struct Case {
    const char* text;
    std::vector<Value> positional;
    std::vector<std::pair<std::string_view, Value>> keywords;
    const char* expected;
  };
  // Field numbers start at 0, so "{}{}" with one argument fails on index 1. "-1" is not made of
  // digits alone and so counts as a string key, which a list rejects with a TypeError rather than
  // counting from the end. Once one numbering style has been used in a template, the other is an
  // error in either order.
  const Case cases[] = {
{"{}{0}", {I(1), I(2)}, {}, "ValueError: cannot switch from automatic field numbering to manual field specification"},
      {"{0}{}", {I(1), I(2)}, {}, "ValueError: cannot switch from manual field specification to automatic field numbering"},
      {"{2}", {I(1)}, {}, "IndexError: Replacement index 2 out of range for positional args tuple"},
      {"{}{}", {I(1)}, {}, "IndexError: Replacement index 1 out of range for positional args tuple"},
      {"{x}", {}, {}, "KeyError: 'x'"},
      {"{0[5]}", {v.list({I(1)})}, {}, "IndexError: index out of range"},
      {"{0[x]}", {v.dict({})}, {}, "KeyError: 'x'"},
      {"{0[-1]}", {v.list({I(1)})}, {}, "TypeError: list indices must be integers or slices, not str"},
      {"{0[1]x}", {v.list({I(1), I(2)})}, {}, "ValueError: Only '.' or '[' may follow ']' in format field specifier"},
      {"{0[1}", {v.list({I(1), I(2)})}, {}, "ValueError: Missing ']' in format string"},
      {"{0.}", {I(1)}, {}, "ValueError: Empty attribute in format string"},
      {"{!x}", {I(1)}, {}, "ValueError: Unknown conversion specifier x"},
      {"{0!rr}", {I(1)}, {}, "ValueError: expected ':' after conversion specifier"},
      {"{", {}, {}, "ValueError: Single '{' encountered in format string"},
      {"}", {}, {}, "ValueError: Single '}' encountered in format string"},
      {"x{}}", {I(1)}, {}, "ValueError: Single '}' encountered in format string"},
      {"{:d}", {S("a")}, {}, "ValueError: Unknown format code 'd' for object of type 'str'"},
      {"{:5dd}", {I(3)}, {}, "ValueError: Invalid format specifier '5dd'"},
      {"{:c}", {I(1114112)}, {}, "ValueError: %c arg not in range(0x110000)"},
      {"{0.z}", {Value::vec2(1.5f, 2.5f)}, {}, "AttributeError: a Vector2 has no attribute 'z'"},
      {"{:1000001}", {I(1)}, {}, "ValueError: Too many decimal digits in format string"},
  };
  // A template that wrongly succeeds returns its formatted text here, which has no "Kind: " prefix
  // and so cannot match the expected error.
  for (const Case& c : cases) EXPECT_EQ(str_format(c.text, c.positional, c.keywords), c.expected) << c.text;
}

}  // namespace
}  // namespace tavlo_script
