// The host's demo window: a fixed sample state, a quiet queue and the sample
// game in every code pane.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/chrome/tests/chrome_fixture.h"

namespace tvu {
namespace {

using ChromeDemo = testing::ChromeTest;
using testing::fake;

// Fills a fresh window with the sample state through the C entry point, then checks what a person
// would see: the title, the main pane's tabs, and the chips and text held by the pane slots. An
// action is queued beforehand because an empty queue after the call would otherwise prove nothing.
TEST_F(ChromeDemo, SetsTitleTabsChipsAndTheScriptWithAnEmptyQueue) {
  Chrome& c = newChrome();
  c.queue(4, -1, 0, "left", "over");  // a pending action the demo must drop
  tvu_chrome_demo(handle(c));
  EXPECT_TRUE(drain(c).empty());
  EXPECT_STREQ(c.title, "My Game");
  EXPECT_EQ(c.demo, 1);

  const Pane* main = c.layout_.mainPane();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->tabCount, 2u);
  EXPECT_STREQ(main->tabName(0), "enemies");
  EXPECT_STREQ(main->tabName(1), "hero");
  EXPECT_EQ(main->tab, 0u);

  // Slots are found by kind, so a missing pane would simply skip its checks; these flags make that
  // a failure.
  bool preview = false, console = false, code = false;
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    const PaneSlot& slot = c.slots[i];
    if (slot.kind == kPanePreview) {
      preview = true;
      EXPECT_STREQ(slot.chip, "320 \u00D7 180 \u00B7 1\u00D7");
    }
    if (slot.kind == kPaneConsole) {
      console = true;
      EXPECT_STREQ(slot.chip, "4 lines");
    }
    if (slot.kind == kPaneCode && slot.viewKind == TVU_VIEW_CODE) {
      code = true;
      EXPECT_EQ(fake(slot.view).text, kDemoScript);
    }
  }
  EXPECT_TRUE(preview && console && code);
  // Pins the sample's exact length, so an edit to the script must change this number too.
  EXPECT_EQ(std::strlen(kDemoScript), 580u);
  EXPECT_NE(std::strstr(kDemoScript, "SPEED = 2       # how fast the hero walks\n"), nullptr);
  EXPECT_NE(std::strstr(kDemoScript, "HERO = 0        # which hero you play\n"), nullptr);
  tvu_chrome_demo(nullptr);
}

}  // namespace
}  // namespace tvu
