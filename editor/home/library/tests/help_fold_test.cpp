// Folding names for searching: the Latin-1 capitals fold, × and other bytes stay.
#include <gtest/gtest.h>

#include "editor/home/library/help_fold.h"

namespace tvu::help {
namespace {

TEST(HelpFold, FoldsAsciiAndLatinCapitalsKeepingLengths) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"\u00C0\u00C9\u00DE\u00D7ABC", "\u00E0\u00E9\u00FE\u00D7abc"},
      {"Player.PNG", "player.png"},
      {"\u00DF\u00FF\u0100", "\u00DF\u00FF\u0100"},  // ß, ÿ and Ā stay: only À to Þ fold
      {"\u65E5\u672C", "\u65E5\u672C"},
      {"\xC3", "\xC3"},  // a lead byte at the end stays
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string folded = fold(c.text);
    EXPECT_EQ(folded, c.folded) << c.text;
    EXPECT_EQ(folded.size(), std::string_view(c.text).size()) << c.text;
  }
}

}  // namespace
}  // namespace tvu::help
