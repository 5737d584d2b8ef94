// The line break new lines of an edited file are written with.
#include <gtest/gtest.h>

#include "editor/base/line_breaks.h"

namespace tvu {
namespace {

TEST(LineBreaks, TheFilesMostCommonBreak) {
  const struct {
    const char* was;
    const char* common;
  } cases[] = {
      {"x\r\ny\r\n", "\r\n"},
      {"x\ry\r", "\r"},
      {"x\r\ny\nz\r\n", "\r\n"},  // mostly CR LF
      {"x\r\ny\n", "\n"},         // a tie keeps line feeds
      {"x\ny\n", "\n"},
      {"one line", "\n"},
      {"", "\n"},
      {"\r\n", "\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(commonLineBreak(c.was), c.common) << c.was;
}

}  // namespace
}  // namespace tvu
