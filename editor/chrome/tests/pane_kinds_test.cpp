// The pane-kind table's lookups and the order in which the localisation tables enumerate the window's strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/chrome/pane_kinds.h"

namespace tvu {
namespace {

// Checks that a pane kind's row is found by its number, that numbers past the last row get an
// empty row instead of null, and that the same titles come out of the shared string enumeration
// under "pane." plus the row's key. The second test depends on the window's sources being
// registered first.
TEST(PaneKinds, RowsAndTheEmptyRowAboveSixteen) {
  EXPECT_STREQ(paneKindInfo(9)->title, "Sound Bank");
  EXPECT_STREQ(paneKindInfo(9)->key, "sound-bank");
  EXPECT_EQ(paneKindInfo(9)->glyph, 10);
  EXPECT_STREQ(paneKindInfo(16)->key, "assistant");
  for (uint32_t kind = 0; kind < kPaneKindCount; ++kind) EXPECT_EQ(paneKindInfo(kind)->glyph, kind + 1);
  for (uint32_t kind : {17u, 99u, 0xFFFFFFFFu}) {
    ASSERT_NE(paneKindInfo(kind), nullptr);
    EXPECT_STREQ(paneKindInfo(kind)->title, "");
    EXPECT_STREQ(paneKindInfo(kind)->key, "");
    EXPECT_EQ(paneKindInfo(kind)->glyph, 0);
  }
}

TEST(PaneKinds, TableStringsReportEveryPaneKindOnceRegistered) {
  std::vector<std::string> seen;
  auto collect = [](const L10nString& s, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(std::string(s.key) + "=" + s.text);
  };
  // Registration must come before the enumeration. The exact size check below also fails if one
  // kind is reported twice.
  registerChromeL10nSources();
  l10nTableStrings(collect, &seen);
  ASSERT_EQ(seen.size(), kPaneKindCount);
  EXPECT_EQ(seen.front(), "pane.files=Files");
  EXPECT_EQ(seen[9], "pane.sound-bank=Sound Bank");
  EXPECT_EQ(seen.back(), "pane.assistant=Assistant");
}

}  // namespace
}  // namespace tvu
