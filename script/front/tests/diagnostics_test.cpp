/*
 * Pins the text and severity that belong to each numeric diagnostic code. Codes below
 * kDiagnosticCodeCount need a text of their own, while codes past the table fall back to one fixed
 * text and count as errors.
 */
#include <gtest/gtest.h>

#include "script/front/diagnostics.h"

namespace tavlo_script {
namespace {

TEST(Diagnostics, TextsAreByteExact) {
  struct Case {
    std::uint16_t code;
    std::string_view text;
  };
  const Case cases[] = {
      {0, "no diagnostic"},
      {1, "unterminated string literal"},
      {7, "indentation does not match any enclosing block"},
      {15, "expected ':'"},
      {23, "*args and **kwargs parameters are not supported in Tavlo Script"},
      {26, "'return' outside a function"},
      {35, "imports are unnecessary in Tavlo Script: every module in the project is already in scope"},
      {54, "a mechanic's storage keys are written out and start with its own name, like \"score.best\""},
      {62, "this needs a newer Tavlo"},
  };
  for (const Case& c : cases) EXPECT_EQ(default_message(c.code), c.text) << c.code;
  // The two longest texts are pinned by byte length plus their start or end.
  EXPECT_EQ(default_message(45).size(), 126u);
  EXPECT_EQ(default_message(47).size(), 164u);
  EXPECT_EQ(default_message(45).substr(0, 30), "Tavlo Script has no exceptions");
  EXPECT_TRUE(default_message(47).ends_with("with nothing inside, tune() is an on/off switch"));
}

TEST(Diagnostics, EveryCodeHasAText) {
  for (std::uint16_t code = 0; code < kDiagnosticCodeCount; ++code) {
    std::string_view text = default_message(code);
    EXPECT_FALSE(text.empty()) << code;
    // A NUL inside the view would mean its length runs over a terminator.
    EXPECT_EQ(text.find('\0'), std::string_view::npos) << code;
    // The fallback text is not empty, so the first check alone would miss a code without an entry.
    EXPECT_NE(text, "unknown diagnostic") << code;
  }
}

TEST(Diagnostics, UnknownCodes) {
  // 62 has a text above, so 63 is the first code past the table.
  EXPECT_EQ(default_message(63), "unknown diagnostic");
  EXPECT_EQ(default_message(65535), "unknown diagnostic");
  EXPECT_EQ(default_message(63).size(), 18u);
  EXPECT_EQ(severity(63), Severity::error);
  EXPECT_EQ(severity(65535), Severity::error);
}

TEST(Diagnostics, SeverityTable) {
  // This list is complete: a code that becomes a warning must be added here too.
  const std::uint16_t warnings[] = {3, 33, 35, 56, 59, 60, 61};
  for (std::uint16_t code = 0; code < kDiagnosticCodeCount; ++code) {
    bool is_warning = false;
    for (std::uint16_t w : warnings) is_warning = is_warning || w == code;
    EXPECT_EQ(severity(code), is_warning ? Severity::warning : Severity::error) << code;
  }
}

}  // namespace
}  // namespace tavlo_script
