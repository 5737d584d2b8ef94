// The window-root calls as a host makes them: null handles, texts cut and
// compared, the assistant label's rule and the conversion titles.
#include "editor/chrome/tests/chrome_fixture.h"

namespace tvu::testing {
namespace {

TEST_F(ChromeTest, CallsCheckTheirArgumentsAndStoreTheirTexts) {
  EXPECT_EQ(tvu_chrome_pane_count(nullptr), 0);
  EXPECT_EQ(tvu_chrome_layout(nullptr), nullptr);
  EXPECT_EQ(tvu_chrome_frame(nullptr, 0), nullptr);
  EXPECT_EQ(tvu_chrome_next_action(nullptr, nullptr), 0);
  EXPECT_STREQ(tvu_chrome_command_reason(nullptr, "pane.close"), "");
  tvu_chrome_set_size(nullptr, 10, 10);

  Chrome& c = newChrome();
  TVUChrome* h = handle(c);
  const uint32_t pane = c.slots[1].id;
  c.dirty = 0;
  tvu_chrome_set_pane_chip(h, pane, std::string(80, 'c').c_str());
  EXPECT_EQ(std::strlen(c.slots[1].chip), 63u);
  EXPECT_TRUE(c.dirty);
  c.dirty = 0;
  tvu_chrome_set_pane_chip(h, pane, std::string(80, 'c').c_str());
  EXPECT_FALSE(c.dirty);  // unchanged
  tvu_chrome_set_pane_changed(h, 9999, "nobody");  // an unknown pane: nothing
  tvu_chrome_set_pane_changed(h, pane, nullptr);
  EXPECT_STREQ(c.slots[1].changed, "");

  tvu_chrome_set_ai(h, "Client A", 2);
  EXPECT_STREQ(c.aiName, "Client A");
  EXPECT_EQ(c.aiState, 2u);
  // A long name is cut to 63 bytes on a whole character: 62 ASCII bytes then a
  // two-byte "é" that would end at byte 64 leaves 62.
  tvu_chrome_set_ai(h, (std::string(62, 'n') + "\xC3\xA9").c_str(), 1);
  EXPECT_EQ(std::string(c.aiName), std::string(62, 'n'));
  for (const auto& [name, state] : {std::pair<const char*, uint32_t>{"Client A", 4}, {"", 2}, {nullptr, 2}, {"Client A", 0}}) {
    tvu_chrome_set_ai(h, "Client A", 3);
    tvu_chrome_set_ai(h, name, state);
    EXPECT_STREQ(c.aiName, "") << state;
    EXPECT_EQ(c.aiState, 0u);
  }

  tvu_chrome_set_project(h, 7, "/games/hero");
  EXPECT_EQ(c.projectKind, 0u);
  EXPECT_STREQ(c.place, "/games/hero");
  tvu_chrome_set_title(h, nullptr, "second");
  EXPECT_STREQ(c.title, "");
  tvu_chrome_set_run_state(h, 1);
  EXPECT_EQ(c.session.runState, kRunRunning);
  EXPECT_TRUE(c.hasRun);

  EXPECT_STREQ(tvu_convert_title(1), "Convert to Folder");
  EXPECT_STREQ(tvu_convert_title(2), "Convert to .tavlo File");
  EXPECT_STREQ(tvu_convert_title(0), "Save as Folder\u2026");

  // A layout text that does not read changes nothing; the workspaces' texts come back whole.
  EXPECT_EQ(tvu_chrome_set_layout(h, "{", 1), 0);
  EXPECT_EQ(c.slots.count, 4u);
  char small[4];
  const int length = tvu_chrome_workspaces_json(h, small, sizeof small);
  std::string whole(static_cast<size_t>(length) + 1, '\0');
  ASSERT_EQ(tvu_chrome_workspaces_json(h, whole.data(), static_cast<uint32_t>(whole.size())), length);
  EXPECT_EQ(std::string(small), whole.substr(0, 3));
  EXPECT_EQ(tvu_chrome_restore_workspaces(h, whole.c_str(), static_cast<uint32_t>(length)), 1);
}

}  // namespace
}  // namespace tvu::testing
