// The host's own undo (an assistant's change it can take back): while the host
// names it, the Edit menu's Undo row carries that title and may run, and Undo's
// keys reach the host as the command instead of the focused pane's own undo.
#include <string>
#include <vector>

#include "editor/chrome/tests/chrome_fixture.h"
#include "editor/window/command_table.h"

namespace tvu::testing {
namespace {

class HostUndoTest : public ChromeTest {
 protected:
  // A window of one code pane whose view has nothing to undo and takes its own keys.
  Chrome& codeWindow() {
    Chrome& c = newChrome();
    tvu_chrome_set_platform(handle(c), kPlatformWindows);
    EXPECT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}})));
    c.markLayout();
    c.ensureLayout();
    drain(c);
    chrome = &c;
    code().refuse = "edit.undo";
    code().takesKeys = true;
    return c;
  }
  FakeView& code() { return fake(chrome->slots[0].view); }
  // The Edit menu's Undo row as {title, enabled}.
  std::pair<std::string, bool> undoRow() {
    chrome->openBarMenu(1, false);
    std::pair<std::string, bool> found{"<none>", false};
    for (uint32_t i = 0; i < chrome->menuRowList.count; ++i) {
      const ChromeMenuRow& r = chrome->menuRowList[i];
      if (r.command >= 0 && std::string(commandAt(static_cast<uint32_t>(r.command)).name) == "edit.undo") {
        found = {r.title, r.enabled != 0};
      }
    }
    chrome->closeMenu();
    return found;
  }
  void controlZ() {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = TVU_KEY_CHARACTER;
    e.character = 'z';
    e.modifiers = TVU_MOD_COMMAND;
    tvu_chrome_handle_event(handle(*chrome), &e);
  }

  Chrome* chrome = nullptr;
};

TEST_F(HostUndoTest, TheUndoRowCarriesTheHostsTitleWhileItHasOne) {
  Chrome& c = codeWindow();
  const std::string ownTitle = commandLabel(static_cast<uint32_t>(commandFind("edit.undo")), kPlatformWindows);
  EXPECT_EQ(undoRow(), std::make_pair(ownTitle, false)) << "the pane has nothing to undo";

  tvu_chrome_set_undo_title(handle(c), "Undo Claude\u2019s Change");
  EXPECT_EQ(undoRow(), std::make_pair(std::string("Undo Claude\u2019s Change"), true));
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "edit.undo") & 1, 1);
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "edit.redo") & 1, 1) << "only Undo is the host's";
  ASSERT_TRUE(c.perform("edit.undo"));
  EXPECT_EQ(drain(c), (std::vector<std::string>{"1:edit.undo:"}));

  // Taken away (null or empty), the row is the pane's again.
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    tvu_chrome_set_undo_title(handle(c), "Undo Claude\u2019s Change");
    tvu_chrome_set_undo_title(handle(c), none);
    EXPECT_EQ(undoRow(), std::make_pair(ownTitle, false));
    EXPECT_FALSE(c.perform("edit.undo"));
  }
  EXPECT_TRUE(drain(c).empty());
}

TEST_F(HostUndoTest, UndosKeysReachTheHostBeforeThePanesOwnUndo) {
  Chrome& c = codeWindow();
  controlZ();
  EXPECT_EQ(code().keysDown, std::vector<uint32_t>{'z'}) << "without a title the pane undoes by itself";
  EXPECT_TRUE(drain(c).empty());

  tvu_chrome_set_undo_title(handle(c), "Undo Claude\u2019s Change");
  controlZ();
  EXPECT_EQ(code().keysDown, std::vector<uint32_t>{'z'}) << "the pane never sees the second press";
  EXPECT_EQ(drain(c), (std::vector<std::string>{"1:edit.undo:"}));

  // Redo's keys stay with the pane.
  TVUEvent redo{};
  redo.kind = TVU_EVENT_KEY_DOWN;
  redo.key = TVU_KEY_CHARACTER;
  redo.character = 'z';
  redo.modifiers = TVU_MOD_COMMAND | TVU_MOD_SHIFT;
  tvu_chrome_handle_event(handle(c), &redo);
  EXPECT_EQ(code().keysDown, (std::vector<uint32_t>{'z', 'z'}));
  EXPECT_TRUE(drain(c).empty());
}

}  // namespace
}  // namespace tvu::testing
