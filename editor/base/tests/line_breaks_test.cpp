// An edited text written back with the line breaks its file already has.
#include <gtest/gtest.h>

#include "editor/base/line_breaks.h"

namespace tvu {
namespace {

TEST(LineBreaks, TheFilesMostCommonBreakIsKept) {
  const struct {
    const char* text;
    const char* was;
    const char* written;
  } cases[] = {
      {"a\nb\n", "x\r\ny\r\n", "a\r\nb\r\n"},
      {"a\nb\n", "x\ry\r", "a\rb\r"},
      {"a\n\nb", "x\r\ny\nz\r\n", "a\r\n\r\nb"},  // mostly CR LF
      {"a\nb", "x\r\ny\n", "a\nb"},               // a tie keeps line feeds
      {"a\nb", "x\ny\n", "a\nb"},
      {"a\nb", "one line", "a\nb"},
      {"a\nb", "", "a\nb"},
      {"é\n", "\r\n", "é\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(withLineBreaksOf(c.text, c.was), c.written) << c.was;
}

}  // namespace
}  // namespace tvu
