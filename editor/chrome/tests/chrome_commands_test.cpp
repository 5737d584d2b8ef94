// Commands asked of the window root: refused with their reasons, or carried out
// on the layout, the preferences, help and the game, or handed to the host.
#include <algorithm>

#include "editor/chrome/tests/chrome_fixture.h"

namespace tvu::testing {
namespace {

std::string reason(Chrome& c, const char* command) {
  return tvu_chrome_command_reason(reinterpret_cast<TVUChrome*>(&c), command);
}

// The same command is asked in two layouts. With one pane, closing is refused with a reason and
// state 0; after a split gives it a second pane, its state becomes 1.
TEST_F(ChromeTest, PaneCommandsWithOnePane) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}})));
  drain(c);
  EXPECT_EQ(reason(c, "pane.close"), "There is only one pane");
  EXPECT_FALSE(c.perform("pane.close"));
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "pane.close"), 0);
  // An unknown command gets the same 0 as a refused one, so the state alone cannot tell them
  // apart.
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "no.such.command"), 0);

  ASSERT_EQ(tvu_chrome_perform(handle(c), "pane.split-right"), 1);
  ASSERT_EQ(c.slots.count, 2u);
  EXPECT_EQ(c.slots[1].kind, kPaneCode);
  // The new pane copies the kind of the pane it was split from and takes the focus.
  EXPECT_EQ(c.layout_.focused, c.slots[1].id);
  EXPECT_EQ(drain(c), (std::vector<std::string>{"4", "2"}));
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "pane.close"), 1);

  EXPECT_TRUE(c.perform("pane.maximize"));
  // The state combines two flags: 1 for may run and 2 for checked, so 3 is both. Below, the
  // current workspace gives 3 and another one gives 1.
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "pane.maximize"), 3);  // may run, checked
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "workspace.code"), 3);
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "workspace.debug"), 1);
}

// Each case starts one step from its limit. From 31 the first command stores 32 and the second is
// refused; from 11 the first stores 10 and the second is refused.
TEST_F(ChromeTest, TheCodeTextSizeStopsAtItsEnds) {
  Chrome& c = newChrome();
  struct Case {
    const char* command;
    int32_t from;
    int32_t stored;
    const char* then;
  } cases[] = {{"view.text-bigger", 31, 32, "The code is as large as it gets"},
               {"view.text-smaller", 11, 10, "The code is as small as it gets"}};
  for (const Case& k : cases) {
    // The preference is set without naming a window, so each case must set its own starting size
    // and not rely on what the previous one left.
    prefs::set(prefs::kRowCodeFontSize, k.from);
    EXPECT_TRUE(c.perform(k.command));
    EXPECT_EQ(prefs::value(prefs::kRowCodeFontSize), k.stored);
    EXPECT_FALSE(c.perform(k.command));
    EXPECT_EQ(reason(c, k.command), k.then);
  }
}

TEST_F(ChromeTest, RunAddsAPreviewOnTheRightAndTellsTheHost) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}})));
  drain(c);
  ASSERT_TRUE(c.perform("run.run"));
  // The root must be a split before its second child is read, hence the assertion that stops the
  // test.
  ASSERT_FALSE(c.layout_.root->isLeaf());
  EXPECT_EQ(c.layout_.root->direction, kSplitSideBySide);
  EXPECT_EQ(c.layout_.root->b->pane.kind, kPanePreview);
  EXPECT_NEAR(c.layout_.root->ratio, 0.62, 1e-9);
  EXPECT_EQ(c.layout_.focused, 2u);  // the game takes the keys
  // The layout's own actions come before the command, so the host hears of the new pane before it
  // is told to run.
  EXPECT_EQ(drain(c), (std::vector<std::string>{"4", "2", "1:run.run:"}));
  EXPECT_TRUE(c.hasRun);
  // Moving the focus back to pane 1 first gives the second run something to prove: it must move
  // the focus to the existing preview without adding a third pane.
  ASSERT_TRUE(c.perform("pane.focus-next"));
  ASSERT_EQ(c.layout_.focused, 1u);
  ASSERT_TRUE(c.perform("run.run"));
  EXPECT_EQ(c.layout_.paneCount(), 2u);  // a preview is there now
  EXPECT_EQ(c.layout_.focused, 2u);
}

// A preview hidden behind a maximised pane is not in view: the keys stay where they are.
TEST_F(ChromeTest, RunLeavesTheKeysWithAMaximisedPane) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPanePreview, {}}})));
  ASSERT_TRUE(c.perform("pane.maximize"));
  // The first pane has the focus, so it is the one maximised, and the preview in pane 2 is out of
  // view when the game runs.
  ASSERT_EQ(c.layout_.maximized, 1u);
  ASSERT_TRUE(c.perform("run.run"));
  EXPECT_EQ(c.layout_.focused, 1u);
}

// The same command toggles. After each step the window's runState is checked against the game's
// own state, which is 1 while running and 2 while paused, so the two cannot drift apart unnoticed.
TEST_F(ChromeTest, PauseTwicePausesAndResumesTheGame) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "main.py", "def update():\n    pass\n");
  tvu_chrome_set_game(handle(c), g);
  EXPECT_EQ(reason(c, "run.pause"), "The game isn't running");
  ASSERT_TRUE(c.perform("run.run"));
  ASSERT_EQ(c.session.runState, kRunRunning);
  ASSERT_TRUE(c.perform("run.pause"));
  EXPECT_EQ(c.session.runState, kRunPaused);
  EXPECT_EQ(tvu_game_state(g), 2);
  ASSERT_TRUE(c.perform("run.pause"));
  EXPECT_EQ(c.session.runState, kRunRunning);
  EXPECT_EQ(tvu_game_state(g), 1);
}

// Restart depends on more than runState. The window is stopped both before the first run and after
// the error, but restart is refused only in the first case.
TEST_F(ChromeTest, AGameAnErrorStoppedCanBeRestartedButNotStoppedOrPaused) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "main.py", "def update():\n    x = 1 / 0\n");
  tvu_chrome_set_game(handle(c), g);
  EXPECT_EQ(reason(c, "run.restart"), "The game isn't running");  // never run yet
  ASSERT_TRUE(c.perform("run.run"));
  sessionOf(g)->advance();  // the tick that fails
  ASSERT_EQ(tvu_game_state(g), 3);
  // The game fails inside its own tick, and the window learns of it when it makes a frame. The
  // checks on runState and the reasons depend on this call.
  tvu_chrome_frame(handle(c), 1);  // the window takes the game's state
  ASSERT_EQ(c.session.runState, kRunStopped);
  EXPECT_EQ(reason(c, "run.pause"), "The game isn't running");
  EXPECT_EQ(reason(c, "run.stop"), "The game isn't running");
  EXPECT_EQ(reason(c, "run.restart"), "");
  drain(c);
  ASSERT_TRUE(c.perform("run.restart"));
  EXPECT_EQ(tvu_game_state(g), 1);
  const std::vector<std::string> actions = drain(c);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "1:run.restart:"), actions.end());
}

TEST_F(ChromeTest, ShowingAToolFocusesTheOneThereOrPlacesANewOne) {
  Chrome& c = newChrome();
  drain(c);
  const uint32_t console = c.slots[3].id;
  ASSERT_TRUE(c.perform("view.show-console"));
  EXPECT_EQ(c.layout_.paneCount(), 4u);
  EXPECT_EQ(c.layout_.focused, console);
  // The console was already placed, so showing it only moves the focus and queues no action for
  // the host.
  EXPECT_EQ(drain(c), std::vector<std::string>{});

  // Find goes to the left of the main pane, at its minimum width over the main pane's.
  Chrome& d = newChrome(1000, 800);
  // The ratio is chosen so that the main pane comes out exactly 600 wide in a 1000 wide window,
  // which the assertion below confirms before the share is tested.
  const std::string json =
      R"({"version":1,"focused":2,"root":{"split":"h","ratio":0.3994,"a":{"id":1,"pane":"files"},)"
      R"("b":{"id":2,"pane":"code","main":true,"tabs":["main"]}}})";
  ASSERT_TRUE(setLayout(d, json));
  // Pane widths exist only after a layout pass, and the new split's ratio is worked out from the
  // main pane's width.
  d.layout();
  ASSERT_EQ(d.slots[1].bar[2] - d.slots[1].bar[0], 600);
  ASSERT_TRUE(d.perform("edit.find-in-project"));
  const LayoutNode* beside = d.layout_.root->b;
  // The split happens inside the root's second child, so the files pane on the far left keeps its
  // place and share.
  ASSERT_FALSE(beside->isLeaf());
  EXPECT_EQ(beside->a->pane.kind, kPaneFind);
  EXPECT_EQ(beside->b->pane.id, 2u);
  // Find gets 0.3 of the main pane's 600, which is 180.
  EXPECT_NEAR(beside->ratio, 0.3, 1e-9);
  EXPECT_EQ(d.layout_.focused, beside->a->pane.id);
}

TEST_F(ChromeTest, WorkspaceAndHelpCommands) {
  Chrome& c = newChrome();
  EXPECT_EQ(reason(c, "workspace.reset"), "The layout is the workspace's own");
  EXPECT_FALSE(c.perform("workspace.update"));

  // The text after the colon is an argument. The help view receives it as search:sprite, without
  // the command's help prefix.
  ASSERT_TRUE(c.perform("help.search:sprite"));
  const int32_t help = c.slotOf(c.layout_.focused);
  // The slot lookup gives a negative number when the pane has none, so this must hold before the
  // value is cast to unsigned and used as an index.
  ASSERT_GE(help, 0);
  EXPECT_EQ(c.slots[static_cast<uint32_t>(help)].kind, kPaneHelp);
  EXPECT_EQ(fake(c.slots[static_cast<uint32_t>(help)].view).helpOpened, std::vector<std::string>{"search:sprite"});
  // Opening help added a pane, so the layout now differs from the workspace's own, and the reset
  // that was refused at the start is allowed.
  EXPECT_EQ(tvu_chrome_workspace_changed(handle(c)), 1);
  ASSERT_TRUE(c.perform("workspace.reset"));
  EXPECT_EQ(tvu_chrome_workspace_changed(handle(c)), 0);

  ASSERT_TRUE(c.perform("workspace.pixel-art"));
  EXPECT_EQ(tvu_chrome_workspace(handle(c)), 1);
  EXPECT_EQ(reason(c, "help.read-me"), "This project has no Read Me");
  EXPECT_EQ(reason(c, "file.show-in-finder"), "Not saved yet");
  EXPECT_EQ(reason(c, "app.install"), "");
  EXPECT_EQ(tvu_chrome_command_state(handle(c), "app.install"), 0);
}

// A command may be refused by the view of the pane it concerns. The fake view is told to refuse
// edit.undo, then to allow it, and only the allowed attempt is sent to the host.
TEST_F(ChromeTest, PaneCommandsAskTheDecidingViewAndGoToTheHost) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  tvu_chrome_set_game(handle(c), g);
  c.layout();
  drain(c);
  EXPECT_EQ(reason(c, "console.clear"), "The console is empty");  // a placeholder console decides nothing
  const int32_t code = c.slotOf(c.layout_.focused);
  ASSERT_GE(code, 0);
  fake(c.slots[static_cast<uint32_t>(code)].view).refuse = "edit.undo";
  EXPECT_EQ(reason(c, "edit.undo"), "Refused by the view");
  fake(c.slots[static_cast<uint32_t>(code)].view).refuse.clear();
  ASSERT_TRUE(c.perform("edit.undo"));
  EXPECT_EQ(drain(c), (std::vector<std::string>{"1:edit.undo:"}));
  ASSERT_TRUE(c.perform("preview.screenshot"));
  // With a game set, the preview's view is asked to perform the command itself.
  EXPECT_EQ(fake(c.slots[2].view).performed, "preview.screenshot");
  EXPECT_EQ(reason(c, "file.export-sprite"), "Open an image to export it");
}

}  // namespace
}  // namespace tvu::testing

namespace tvu::testing {
namespace {

// Ten ticks from 0.1 to 1.0 seconds record the history that the commands step through. The test
// goes back from live, stops at the first frame, moves forward one and returns to live.
TEST_F(ChromeTest, TimeTravelStepsThroughTheRecordedFrames) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "main.py", "def update():\n    pass\n");
  tvu_chrome_set_game(handle(c), g);
  EXPECT_EQ(reason(c, "time.live"), "The game is live");
  ASSERT_TRUE(c.perform("run.run"));
  for (int i = 1; i <= 10; ++i) tvu_game_tick(g, i / 10.0);
  uint32_t first = 0;
  uint32_t last = 0;
  tvu_game_history(g, &first, &last);
  // At least three recorded frames are needed, so that one step back from the last does not
  // already land on the first.
  ASSERT_GT(last, first + 1);

  ASSERT_TRUE(c.perform("time.previous"));  // live: the last recorded frame less one
  // Live already shows the last frame, so stepping to last would change nothing visible. If last
  // were 10, this step would show 9.
  EXPECT_EQ(tvu_game_shown_frame(g), static_cast<int>(last - 1));
  EXPECT_EQ(c.session.frame, last - 1);
  EXPECT_EQ(c.session.runState, kRunPaused);
  EXPECT_EQ(reason(c, "time.live"), "");
  // The frame is set on the game directly, which puts it at the lower end without repeating the
  // command once for every frame.
  tvu_game_show_frame(g, static_cast<int>(first));
  ASSERT_TRUE(c.perform("time.previous"));  // the first stays
  EXPECT_EQ(tvu_game_shown_frame(g), static_cast<int>(first));
  ASSERT_TRUE(c.perform("time.next"));
  EXPECT_EQ(tvu_game_shown_frame(g), static_cast<int>(first + 1));
  ASSERT_TRUE(c.perform("time.live"));
  EXPECT_EQ(c.session.frame, last);
}

}  // namespace
}  // namespace tvu::testing
