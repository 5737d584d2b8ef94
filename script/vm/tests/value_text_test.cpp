/*
 * Checks the text form of floats and of quoted strings, each through a table of inputs and
 * expected output that is compared character by character.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/values/value_text.h"

namespace tavlo_script::detail {
namespace {

TEST(FloatText, MatchesPythonRepr) {
  struct Case {
    double x;
    const char* text;
  };
  // Exponent form starts at 1e16 and below 0.0001, so 9999999999999998.0 is still written out. The
  // exponent has at least two digits, and a whole number keeps its ".0".
  const Case cases[] = {
      {0.1, "0.1"},
      {100.0, "100.0"},
      {1e16, "1e+16"},
      {1e-05, "1e-05"},
      {0.0001, "0.0001"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {123456789.0, "123456789.0"},
      {1.5e300, "1.5e+300"},
      {9999999999999998.0, "9999999999999998.0"},
      {12345678901234567.0, "1.2345678901234568e+16"},
      {2.5e-7, "2.5e-07"},
      {-1.25, "-1.25"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_float(c.x), c.text);
}

TEST(FloatText, Quoting) {
  struct Case {
    std::string_view in;
    const char* out;
  };
  // Single quotes are the default; double quotes are used when the text holds a single quote and
  // no double one. With both present, the single quote is escaped.
  const Case cases[] = {
      {"", "''"},
      {"a", "'a'"},
      {"it's", "\"it's\""},
      {"both ' and \"", "'both \\' and \"'"},
      {"tab\there", "'tab\\there'"},
      {"a\\b", "'a\\\\b'"},
      {std::string_view("\0\x7f\x1b", 3), "'\\x00\\x7f\\x1b'"},
      {"\xc3\xa9", "'\xc3\xa9'"},
      {"\r\n", "'\\r\\n'"},
  };
  for (const Case& c : cases) EXPECT_EQ(quote_text(c.in), c.out);
}

}  // namespace
}  // namespace tavlo_script::detail
