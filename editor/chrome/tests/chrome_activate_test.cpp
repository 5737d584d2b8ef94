// Pressing the window's own controls: Run and Stop, the pane buttons and tabs.
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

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
  EXPECT_NE(std::find(actions.begin(), actions.end(), "1:run.run:"), actions.end());
  laidOut(c);
  EXPECT_EQ(find(c, "run.run"), nullptr);
  EXPECT_EQ(label(c, "run.stop"), "Stop");
  ASSERT_TRUE(press(c, "run.stop"));
  EXPECT_EQ(c.session.runState, kRunStopped);
}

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
  EXPECT_EQ(c.layout_.maximized, 0u);
  ASSERT_TRUE(press(c, "pane.1.split"));
  EXPECT_EQ(c.layout_.paneCount(), 3u);
  ASSERT_TRUE(press(c, "pane.1.close"));
  EXPECT_EQ(c.layout_.paneCount(), 2u);
  EXPECT_EQ(c.layout_.pane(1), nullptr);
}

TEST_F(BarTest, ATabOfAnotherKindTurnsThePaneButASoundBankLeavesAnSfxPane) {
  Chrome& c = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main", "hero.png"}}, {kPaneSfx, {"boom.sfx", "bank.soundbank"}}})));
  laidOut(c);
  drain(c);
  ASSERT_TRUE(press(c, "pane.1.tab.1"));
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneSprite);
  EXPECT_EQ(c.layout_.pane(1)->tab, 1u);
  EXPECT_EQ(drain(c), (std::vector<std::string>{"5::hero.png", "4", "2"}));

  ASSERT_TRUE(press(c, "pane.2.tab.1"));
  EXPECT_EQ(c.layout_.pane(2)->kind, kPaneSfx);
  EXPECT_EQ(c.layout_.focused, 2u);
  EXPECT_EQ(drain(c).front(), "5::bank.soundbank");

  ASSERT_TRUE(press(c, "pane.2.tab.0.close"));
  EXPECT_EQ(c.layout_.pane(2)->tabCount, 1u);
}

TEST_F(BarTest, ABarActionPerformsItsCommandAndADisabledOneCannotBePressed) {
  Chrome& c = newChrome(1280, 800);
  laidOut(c);
  drain(c);
  EXPECT_FALSE(press(c, "pane.3.run.restart"));  // disabled: the game isn't running
  EXPECT_TRUE(drain(c).empty());
  ASSERT_TRUE(press(c, "pane.3.preview.view-settings"));
  EXPECT_EQ(fake(c.paneView(3)).performed, "");  // no game: the preview is not asked
  EXPECT_EQ(drain(c), (std::vector<std::string>{"1:preview.view-settings:"}));
}

}  // namespace
}  // namespace tvu::testing
