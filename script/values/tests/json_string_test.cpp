// JSON string literals that stay valid JSON whatever bytes the text holds, and the
// UTF-8 check behind them.
#include "script/values/json_string.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "script/values/utf8_form.h"

namespace tavlo_script {
namespace {

std::string stringText(std::string_view value) {
  std::string out;
  append_json_string(out, value);
  return out;
}

TEST(JsonString, EscapesControlsAndReplacesBytesOutsideWellFormedUtf8) {
  const struct {
    std::string_view in;
    const char* out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {std::string_view("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"\x80", "\"\xEF\xBF\xBD\""},                      // a lone continuation byte
      {"a\xC3", "\"a\xEF\xBF\xBD\""},                    // cut short at the end
      {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},      // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xF5\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},      // past U+10FFFF
      {"\xE2\x82x", "\"\xEF\xBF\xBD\xEF\xBF\xBDx\""},    // broken in the middle
      {"\x7F", "\"\x7F\""},                              // DEL is printable to JSON
  };
  for (const auto& c : cases) EXPECT_EQ(stringText(c.in), c.out) << c.in;
}

TEST(Utf8Form, WholeTextsAreWellFormedOnlyWhenEverySequenceIs) {
  const struct {
    std::string_view text;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"plain ascii\n", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last code point
      {"\xEF\xBF\xBD end", true},
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE0\x9F\xBF", false},      // overlong three-byte form
      {"ok \xE2\x82", false},       // cut short at the end
  };
  for (const auto& c : cases) EXPECT_EQ(is_well_formed_utf8(c.text), c.wellFormed) << c.text;
}

}  // namespace
}  // namespace tavlo_script
