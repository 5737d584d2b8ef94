// Pressing the window's own controls: Run and Stop, the pane buttons and tabs.
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// The actions are drained after the game is set, so what is drained later comes from the press
// alone. Both the window's runState and the button must follow each press, from stopped to running
// and back.
TEST_F(BarTest, RunWhileStoppedRunsTheGameAndTheButtonTurnsToStop) {
  Chrome& c = newChrome(1280, 800);
  TVUGame* g = newGame();
  setText(g, "main.py", "x = 1\n");
  tvu_chrome_set_game(handle(c), g);
  drain(c);
  laidOut(c);
  EXPECT_EQ(label(c, "run.run"), "Run");
  ASSERT_TRUE(press(c, "run.run"));
  EXPECT_EQ(c.session.runState, kRunRunning);
  const std::vector<std::string> actions = drain(c);
  // The list is searched rather than compared whole, because running may queue other actions
  // around this one.
  EXPECT_NE(std::find(actions.begin(), actions.end(), "1:run.run:"), actions.end());
  laidOut(c);
  // Run and Stop are two targets with separate ids, not one target relabelled, so after this
  // layout the old id must find nothing.
  EXPECT_EQ(find(c, "run.run"), nullptr);
  EXPECT_EQ(label(c, "run.stop"), "Stop");
  ASSERT_TRUE(press(c, "run.stop"));
  EXPECT_EQ(c.session.runState, kRunStopped);
}

// The steps build on each other. Pane 2 is maximised and restored, then splitting pane 1 takes the
// count from 2 to 3 and closing it brings the count back to 2.
TEST_F(BarTest, PaneButtonsFocusTheirPaneAndMaximizeSplitAndClose) {
  Chrome& c = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(c, stackedJson(kPaneConsole, 2)));
  laidOut(c);
  ASSERT_TRUE(press(c, "pane.2.maximize"));
  EXPECT_EQ(c.layout_.focused, 2u);
  EXPECT_EQ(c.layout_.maximized, 2u);
  laidOut(c);
  EXPECT_EQ(label(c, "pane.2.maximize"), "Restore Panes");
  EXPECT_EQ(find(c, "pane.1.kind"), nullptr);  // the other pane is not placed
  ASSERT_TRUE(press(c, "pane.2.maximize"));
  // The maximized field holds a pane id, and 0 means that no pane is maximised.
  EXPECT_EQ(c.layout_.maximized, 0u);
  ASSERT_TRUE(press(c, "pane.1.split"));
  EXPECT_EQ(c.layout_.paneCount(), 3u);
  ASSERT_TRUE(press(c, "pane.1.close"));
  EXPECT_EQ(c.layout_.paneCount(), 2u);
  // Panes are looked up by id, and closing one does not renumber the others: two panes remain, yet
  // id 1 finds nothing.
  EXPECT_EQ(c.layout_.pane(1), nullptr);
}

// A click on a control with the pointer, as the host passes one.
void click(Chrome& c, const Target& t, uint32_t modifiers) {
  TVUEvent e{};
  e.modifiers = modifiers;
  // A target stores two opposite corners, so the mean of each pair is its centre.
  e.x = (t.x0 + t.x1) / 2;
  e.y = (t.y0 + t.y1) / 2;
  e.clicks = 1;
  e.pointer = TVU_POINTER_MOUSE;
  // One event record serves for both halves of the click, so the release carries the same point
  // and modifiers as the press.
  for (const uint32_t kind : {uint32_t{TVU_EVENT_PRESS}, uint32_t{TVU_EVENT_RELEASE}}) {
    e.kind = kind;
    tvu_chrome_handle_event(reinterpret_cast<TVUChrome*>(&c), &e);
  }
}

TEST_F(BarTest, TheSplitButtonSplitsBelowWithOptionHeld) {
  for (const auto& [modifiers, direction] :
       {std::pair<uint32_t, uint8_t>{0, kSplitSideBySide}, {TVU_MOD_OPTION, kSplitStacked}}) {
    // Each case gets a fresh window with a single pane, so after the click the root is the one
    // split whose direction is checked.
    Chrome& c = newChrome(1280, 800);
    ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
    laidOut(c);
    click(c, *find(c, "pane.1.split"), modifiers);
    ASSERT_EQ(c.layout_.paneCount(), 2u) << modifiers;
    EXPECT_EQ(c.layout_.root->direction, direction) << modifiers;
  }
}

TEST_F(BarTest, ATabOfAnotherKindTurnsThePaneButASoundBankLeavesAnSfxPane) {
  Chrome& c = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main", "hero.png"}}, {kPaneSfx, {"boom.sfx", "bank.soundbank"}}})));
  laidOut(c);
  drain(c);
  // Tab numbers in target names start at 0, so tab.1 is hero.png, the second tab of pane 1.
  ASSERT_TRUE(press(c, "pane.1.tab.1"));
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneSprite);
  EXPECT_EQ(c.layout_.pane(1)->tab, 1u);
  // The whole list is compared, so the order counts: the opened asset is reported before the other
  // two actions.
  EXPECT_EQ(drain(c), (std::vector<std::string>{"5::hero.png", "4", "2"}));

  ASSERT_TRUE(press(c, "pane.2.tab.1"));
  EXPECT_EQ(c.layout_.pane(2)->kind, kPaneSfx);
  EXPECT_EQ(c.layout_.focused, 2u);
  EXPECT_EQ(drain(c).front(), "5::bank.soundbank");

  ASSERT_TRUE(press(c, "pane.2.tab.0.close"));
  // Pane 2 began with two tabs, so closing tab 0 leaves one.
  EXPECT_EQ(c.layout_.pane(2)->tabCount, 1u);
}

TEST_F(BarTest, ABarActionPerformsItsCommandAndADisabledOneCannotBePressed) {
  Chrome& c = newChrome(1280, 800);
  laidOut(c);
  drain(c);
  EXPECT_FALSE(press(c, "pane.3.run.restart"));  // disabled: the game isn't running
  EXPECT_TRUE(drain(c).empty());
  ASSERT_TRUE(press(c, "pane.3.preview.view-settings"));
  // The command still reaches the host, as the next check shows, although the pane's view never
  // performed it.
  EXPECT_EQ(fake(c.paneView(3)).performed, "");  // no game: the preview is not asked
  EXPECT_EQ(drain(c), (std::vector<std::string>{"1:preview.view-settings:"}));
}

}  // namespace
}  // namespace tvu::testing
