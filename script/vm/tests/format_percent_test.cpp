#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "script/vm/tests/script_literal.h"
#include "script/vm/tests/value_builder.h"

namespace tavlo_script {
namespace {

using namespace vm_test::lit;
using vm_test::Code;
using vm_test::Lit;
using vm_test::evaluate;
using vm_test::python;
using O = Opcode;

using vm_test::kInf;
using vm_test::kNan;

struct PercentFormatCase {
  Lit format;
  Lit arguments;
  const char* expected;  // repr of the result, or "Kind: message"
};

// Expected values are what python3 prints for repr(format % arguments); where
// this language differs on purpose (its own error kinds and texts, a width
// limit, a Vector2 giving two arguments, lenient %c and %x) the comment gives
// what python3 says.
TEST(PercentFormatting, ResultsAgreeWithPython) {
  const PercentFormatCase cases[] = {
      // conversions
      {s("%d%%"), i(5), "'5%'"},
      {s("%5.1f|"), f(2.25), "'  2.2|'"},
      {s("%x"), i(255), "'ff'"},
      {s("%d"), f(2.9), "'2'"},
      {s("%c"), i(65), "'A'"},
      {s("%i|%u"), tuple({i(-3), i(7)}), "'-3|7'"},
      {s("%o|%X|%e|%E|%g|%G|%F"), tuple({i(8), i(255), f(12345.678), f(0.000123), f(1e+16), f(1e-05), f(1.5)}), "'10|FF|1.234568e+04|1.230000E-04|1e+16|1E-05|1.500000'"},
      {s("%s|%r|%a"), tuple({s("\xc3\xa9"), s("\xc3\xa9"), s("\xc3\xa9\xe2\x80\xa8\xf0\x9f\x98\x80")}), "\"é|'é'|'\\\\xe9\\\\u2028\\\\U0001f600'\""},
      {s("%s"), list({i(1), s("a")}), "\"[1, 'a']\""},
      {s("%s and %s"), tuple({s("a"), tuple({i(1), i(2)})}), "'a and (1, 2)'"},
      {s("%r"), tuple({s("a")}), "\"'a'\""},
      {s("%s"), none(), "'None'"},
      {s("%d"), b(true), "'1'"},
      {s("%f"), f(kNan), "'nan'"},
      {s("%f|%F|%e"), tuple({f(-kInf), f(kInf), f(kNan)}), "'-inf|INF|nan'"},
      {s("%.1f,%.1f"), vec2(1.5f, 2.0f), "'1.5,2.0'"},
      {s("%s|%s"), vec2(1.5f, 2.0f), "'1.5|2.0'"},
      {s("%s"), vec2(1.5f, 2.0f), "ValueError: not all arguments converted during string formatting"},  // python3: TypeError: not all arguments converted during string formatt
      {s("%c%c"), tuple({i(8364), s("xy")}), "'€xy'"},  // python3: TypeError: %c requires int or char
      {s("%c"), i(1114112), "''"},  // python3: OverflowError: %c arg not in range(0x110000)
      {s("%c"), f(1.5), "'1.5'"},  // python3: TypeError: %c requires int or char
      {s("%.3s|%.1s"), tuple({s("\xc3\xa9" "ab"), s("xyz")}), "'éab|x'"},
      {s("%s"), s("a\x00" "b"), "'a\\x00b'"},
      {s("%-4s|%4s"), tuple({s("a\x00"), s("\xc3\xa9")}), "'a\\x00  |   é'"},
      // flags, widths and precisions
      {s("%-5d|%05d|%+d|% d|%+ d|%-+5d"), tuple({i(3), i(-3), i(3), i(3), i(3), i(3)}), "'3    |-0003|+3| 3|+3|+3   '"},
      {s("%#o|%#x|%#X|%#5x|%#05x|%-#6x|"), tuple({i(8), i(255), i(255), i(255), i(255), i(255)}), "'0o10|0xff|0XFF| 0xff|0x0ff|0xff  |'"},
      {s("%x|%#x|%o|%#o|%X"), tuple({i(-255), i(-255), i(-8), i(0), i(-255)}), "'-ff|-0xff|-10|0o0|-FF'"},
      {s("%.3d|%08.3d|%-6.3d|%+.2x|%#.3o"), tuple({i(5), i(5), i(5), i(5), i(5)}), "'005|00000005|005   |+05|0o005'"},
      {s("%05f|%-8.2f|%+.0f|%#.0f|%#g|% .2e"), tuple({f(-1.5), f(2.5), f(2.5), f(2.0), f(1.0), f(12345.0)}), "'-1.500000|2.50    |+2|2.|1.00000| 1.23e+04'"},
      {s("%05f|%-6f|%+f"), tuple({f(kInf), f(kNan), f(kInf)}), "'00inf|nan   |+inf'"},
      {s("%05s|%+s|% s|%-05s|"), tuple({s("a"), s("a"), s("a"), s("a")}), "'    a|a|a|a    |'"},
      {s("%5c|%-3c|%05c|"), tuple({i(66), s("x"), i(8364)}), "'    B|x  |    €|'"},
      {s("%ld|%hd|%Lf"), tuple({i(1), i(2), f(0.5)}), "'1|2|0.500000'"},
      {s("%.0s|%.10s|%10.2s|"), tuple({s("abc"), s("abc"), s("abc")}), "'|abc|        ab|'"},
      // general notation takes the exponent after rounding, and '#' keeps the
      // zeros that a carry into the next power of ten leaves
      {s("%#.2g"), f(99.5), "'1.0e+02'"},
      {s("%#.3g"), f(999.9), "'1.00e+03'"},
      {s("%#g"), f(999999.5), "'1.00000e+06'"},
      {s("%#G"), f(999999.5), "'1.00000E+06'"},
      {s("%#.4G"), f(-9999.5), "'-1.000E+04'"},
      {s("%#.5g"), f(99999.5), "'1.0000e+05'"},
      {s("%#.16g"), f(9999999999999999.0), "'1.000000000000000e+16'"},
      {s("%#.3g"), f(0.00099999), "'0.00100'"},
      {s("%#.2g"), f(0.000099999), "'0.00010'"},
      // precision 0 counts as 1; '#' keeps the point
      {s("%#.1g"), f(9.5), "'1.e+01'"},
      {s("%#.0g"), f(0.95), "'0.9'"},
      {s("%#.0e"), f(9.5), "'1.e+01'"},
      {s("%#.0e"), f(0.0), "'0.e+00'"},
      // zero, negative zero and the ends of the doubles
      {s("%#.3g"), f(0.0), "'0.00'"},
      {s("%#g"), f(-0.0), "'-0.00000'"},
      {s("%#.17g"), f(0.1), "'0.10000000000000001'"},
      {s("%#g|%#.3g|%#.2G|%#.1g"), tuple({f(1e301), f(5e-324), f(1.7976931348623157e308), f(0.5)}), "'1.00000e+301|4.94e-324|1.8E+308|0.5'"},
      // exponent notation carries the same way
      {s("%#.2e"), f(9.996), "'1.00e+01'"},
      {s("%#.1E"), f(-99.96), "'-1.0E+02'"},
      // without '#' the zeros go
      {s("%.2g"), f(99.5), "'1e+02'"},
      {s("%g"), f(999999.5), "'1e+06'"},
      {s("%.3g"), f(9.9996), "'10'"},
      {s("%G"), f(0.000099999995), "'0.0001'"},
      // with widths, signs and zero padding
      {s("%#10.2g|%-#10.3G|%+#.2g|%#010.2g|% #.1g"), tuple({f(99.5), f(999.9), f(9.96), f(-99.5), f(9.5)}), "'   1.0e+02|1.00E+03  |+10.|-001.0e+02| 1.e+01'"},
      // widths and precisions from the arguments
      {s("%*d|%-*d|%.*f|%*s|"), tuple({i(5), i(1), i(5), i(2), i(2), f(3.14159), i(-4), s("x")}), "'    1|2    |3.14|x   |'"},
      {s("%*.*f"), tuple({i(8), i(3), f(3.14159)}), "'   3.142'"},
      {s("%.*f"), tuple({i(-1), f(1.5)}), "'2'"},
      {s("%*d"), tuple({s("a"), i(1)}), "TypeError: * wants int"},  // python3: TypeError: * wants int
      {s("%*d"), tuple({i(5)}), "ValueError: not enough arguments for format string"},  // python3: TypeError: not enough arguments for format string
      // mapping keys
      {s("%(a)s"), dict({s("a"), i(1)}), "'1'"},
      {s("%(a)s-%(a)05d-%(b)r"), dict({s("a"), i(1), s("b"), s("x")}), "\"1-00001-'x'\""},
      {s("%s"), dict({s("a"), i(1)}), "\"{'a': 1}\""},
      {s("%(a)s %s"), dict({s("a"), i(1)}), "\"1 {'a': 1}\""},  // python3: TypeError: not enough arguments for format string
      {s("%(b)s"), dict({s("a"), i(1)}), "ValueError: format key 'b' not found"},  // python3: KeyError: 'b'
      {s("%(a)s"), i(5), "ValueError: format requires a mapping"},  // python3: TypeError: format requires a mapping
      {s("%(a)s"), tuple({i(1)}), "ValueError: format requires a mapping"},  // python3: TypeError: format requires a mapping
      {s("%(a"), dict({s("a"), i(1)}), "ValueError: incomplete format key"},  // python3: ValueError: incomplete format key
      {s("%(a)"), dict({s("a"), i(1)}), "ValueError: format ends in the middle of a conversion"},  // python3: ValueError: incomplete format
      // argument counts and malformed formats
      {s("%s %s"), tuple({s("a")}), "ValueError: not enough arguments for format string"},  // python3: TypeError: not enough arguments for format string
      {s("%s"), tuple({s("a"), s("b")}), "ValueError: not all arguments converted during string formatting"},  // python3: TypeError: not all arguments converted during string formatt
      {s("hello"), i(5), "ValueError: not all arguments converted during string formatting"},  // python3: TypeError: not all arguments converted during string formatt
      {s("hello"), tuple({}), "'hello'"},
      {s("%s"), tuple({}), "ValueError: not enough arguments for format string"},  // python3: TypeError: not enough arguments for format string
      {s("%q"), i(1), "ValueError: unsupported format character 'q'"},  // python3: ValueError: unsupported format character 'q' (0x71) at index
      {s("%\xc3\xa9"), i(1), "ValueError: unsupported format character 'é'"},  // python3: ValueError: unsupported format character '?' (0xe9) at index
      {s("%"), tuple({}), "ValueError: format ends in the middle of a conversion"},  // python3: ValueError: incomplete format
      {s("%-5"), tuple({i(1)}), "ValueError: format ends in the middle of a conversion"},  // python3: ValueError: incomplete format
      {s("%1000001d"), i(1), "ValueError: width too big"},  // python3: '                                                           
      {s("%.1000001f"), f(1.0), "ValueError: precision too big"},  // python3: '1.000000000000000000000000000000000000000000000000000000000
      {s("%*d"), tuple({i(INT64_MIN), i(1)}), "ValueError: width too big"},  // python3: '1'
      {s("%99999999999999999999999d"), i(1), "ValueError: width too big"},  // python3: ValueError: width too big
      // arguments of the wrong kind
      {s("%d"), s("a"), "TypeError: %d format: a real number is required, not str"},  // python3: TypeError: %d format: a real number is required, not str
      {s("%x"), list({i(1)}), "TypeError: %x format: an integer is required, not list"},  // python3: TypeError: %x format: an integer is required, not list
      {s("%f"), s("a"), "TypeError: must be real number, not str"},  // python3: TypeError: must be real number, not str
      {s("%x"), f(2.5), "'2'"},  // python3: TypeError: %x format: an integer is required, not float
      {s("%d"), f(kNan), "ValueError: cannot convert float NaN to integer"},  // python3: ValueError: cannot convert float NaN to integer
      {s("%d"), f(kInf), "OverflowError: cannot convert float infinity to integer"},  // python3: OverflowError: cannot convert float infinity to integer
      {s("%d"), f(1e+20), "OverflowError: this float is beyond a 64-bit integer"},  // python3: '100000000000000000000'
      {s("%d|%x"), tuple({i(INT64_MIN), i(INT64_MIN)}), "'-9223372036854775808|-8000000000000000'"},
  };
  for (const PercentFormatCase& c : cases) {
    std::string result = evaluate([&](Code& code) {
      push(code, c.format);
      push(code, c.arguments);
      code.op(O::modulo);
    });
    EXPECT_EQ(result, c.expected) << python(c.format) << " % " << python(c.arguments);
  }
}

}  // namespace
}  // namespace tavlo_script
