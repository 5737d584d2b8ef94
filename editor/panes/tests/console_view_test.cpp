// The console pane over a real session: repeat badges, folding across runs, the
// filter and its narrow form, hosted bar heights, problem buttons, going to the
// source, showing a frame, following the end and clearing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/base/host_clock.h"
#include "editor/kit/view_factory.h"
#include "editor/panes/console_view.h"
#include "editor/panes/pane_registry.h"
#include "editor/panes/tests/pane_fixture.h"
#include "editor/panes/tests/run_game_fixture.h"

namespace {

using tvu::ConsoleView;
using tvu::Target;
using tvu::game::ConsoleLine;
using tvu::game::Session;
using tvu_panes_test::click;
using tvu_panes_test::draws;
using tvu_panes_test::gameSource;
using tvu_panes_test::openPane;
using tvu_panes_test::runTo;
using tvu_panes_test::setMain;
using tvu_panes_test::targetNamed;

class ConsolePane : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu::setFixedHostClock(true, 1700000000);
    openPane(pane, TVU_VIEW_CONSOLE, 700, 400, &session);
  }
  void TearDown() override { tvu::setFixedHostClock(false, 0); }
  const TVUFrame& frame() { return *pane.buildFrame(0); }
  void press(const char* name) {
    const Target* t = targetNamed(pane, name);
    ASSERT_NE(t, nullptr) << name;
    click(pane, (t->x0 + t->x1) / 2, (t->y0 + t->y1) / 2);
  }
  bool runOpen(uint32_t number) {
    const Target* t = targetNamed(pane, ("console.run." + std::to_string(number)).c_str());
    EXPECT_NE(t, nullptr) << number;
    return t && (t->flags & 16) != 0;
  }

  Session session;
  ConsoleView pane;
};

TEST(DebugPanes, TheFactoryMakesEachByItsKind) {
  tvu::registerPanes();
  const struct {
    uint32_t kind;
    const char* name;
  } kinds[] = {{TVU_VIEW_CONSOLE, "Console"}, {TVU_VIEW_TIMELINE, "Time"}, {TVU_VIEW_OUTLINER, "Outliner"}};
  for (const auto& k : kinds) {
    std::unique_ptr<tvu::View> made(tvu::createView(k.kind));
    ASSERT_NE(dynamic_cast<tvu::GamePane*>(made.get()), nullptr) << k.name;
    EXPECT_STREQ(made->accessName(), k.name);
  }
}

TEST_F(ConsolePane, ARepeatedPrintIsOneRowWithABadge) {
  setMain(session, gameSource());
  runTo(session, 8);
  EXPECT_TRUE(draws(frame(), "\u00D73"));
  ASSERT_EQ(pane.rows.size(), 2u);  // the header and "hello"
  EXPECT_TRUE(draws(frame(), "hello"));
  EXPECT_TRUE(draws(frame(), "main:11"));  // the source label
  EXPECT_TRUE(draws(frame(), "5"));        // the line's first frame
}

TEST_F(ConsolePane, OlderRunsFoldAndARunOpenedByHandStaysOpen) {
  setMain(session, gameSource());
  runTo(session, 9);  // "hello" ×3 and a warning
  session.run(1);
  const TVUFrame& two = frame();
  EXPECT_TRUE(draws(two, "2 lines"));
  EXPECT_FALSE(runOpen(1));
  EXPECT_TRUE(runOpen(2));

  press("console.run.1");
  frame();
  EXPECT_TRUE(runOpen(1));
  EXPECT_FALSE(pane.follow);  // folding stops following
  session.run(2);
  frame();
  EXPECT_TRUE(runOpen(1));
  EXPECT_FALSE(runOpen(2));
  EXPECT_TRUE(runOpen(3));
  // Folding the last run by hand folds it; the header's actions say which way it goes.
  press("console.run.3");
  frame();
  EXPECT_FALSE(runOpen(3));
  EXPECT_EQ(targetNamed(pane, "console.run.3")->actions, 1u | 8u);
}

TEST_F(ConsolePane, TheFilterSegmentsHideRowsAndCountProblems) {
  setMain(session, gameSource(12));
  runTo(session, 20);
  frame();
  const Target* problems = targetNamed(pane, "console.filter.2");
  ASSERT_NE(problems, nullptr);
  EXPECT_STREQ(pane.targets.text(problems->label), "Problems 3");
  const size_t all = pane.rows.size();
  press("console.filter.1");
  frame();
  EXPECT_EQ(pane.filter, tvu::kConsoleOutput);
  EXPECT_EQ(pane.rows.size(), 2u);  // the header and "hello"; warnings, the problem, its detail and buttons go
  EXPECT_EQ(all, 7u);
  EXPECT_EQ(targetNamed(pane, "console.filter.1")->flags, 2u | 4u);
  EXPECT_EQ(targetNamed(pane, "console.filter.0")->flags, 2u);
  EXPECT_EQ(targetNamed(pane, "console.goto.1.3"), nullptr);
}

TEST_F(ConsolePane, ANarrowPaneOffersTheFilterAsAMenu) {
  setMain(session, gameSource(12));
  runTo(session, 20);
  pane.setSize(220, 400);
  frame();
  EXPECT_EQ(targetNamed(pane, "console.filter.0"), nullptr);
  const Target* menu = targetNamed(pane, "console.filter");
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(pane.targets.text(menu->value), "All");
  pane.menuChosen(ConsoleView::kMenuProblems);
  frame();
  menu = targetNamed(pane, "console.filter");
  EXPECT_STREQ(pane.targets.text(menu->value), "Problems 3");
  press("console.filter");
  const TVUFrame& f = frame();
  ASSERT_EQ(f.menu_count, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f.menu_items[i].id, 10 + i);
    EXPECT_EQ(f.menu_items[i].flags, i == 2 ? 3u : 1u);
  }
  EXPECT_STREQ(f.menu_items[2].title, "Problems 3");
}

TEST_F(ConsolePane, AHostedConsoleKeepsAStripForItsFilter) {
  pane.inPane = 1;
  EXPECT_EQ(pane.barHeight(), 32);
  pane.setTouch(true);
  EXPECT_EQ(pane.barHeight(), 52);
  pane.inPane = 0;
  EXPECT_EQ(pane.barHeight(), 44);
  pane.setTouch(false);
  EXPECT_EQ(pane.barHeight(), 32);
  // Hosted, there is no bar of the pane's own, but the filter stands in the strip.
  pane.inPane = 1;
  frame();
  EXPECT_EQ(targetNamed(pane, "pane.kind"), nullptr);
  const Target* all = targetNamed(pane, "console.filter.0");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->y0, 4 + 2);  // the control stands at floor((32 - 24) / 2), its segments 2 inside
  EXPECT_LE(targetNamed(pane, "console.filter.2")->x1, 700 - 8);
}

TEST_F(ConsolePane, ProblemButtonsGoToTheLineAndShowTheFrame) {
  setMain(session, gameSource(12));
  runTo(session, 20);
  frame();
  // The failure is line 3 of the run: "print(1 // 0)" at line 17, column 20.
  press("console.goto.1.3");
  const TVUFrame& f = frame();
  EXPECT_STREQ(f.goto_module, "main");
  EXPECT_EQ(f.goto_line, 16u);
  EXPECT_EQ(f.goto_column, 19u);
  const uint32_t serial = f.goto_serial;
  press("console.source.1.0");  // "hello" at line 11, no column
  EXPECT_EQ(frame().goto_line, 10u);
  EXPECT_EQ(frame().goto_column, 0u);
  EXPECT_EQ(frame().goto_serial, serial + 1);

  const Target* show = targetNamed(pane, "console.frame.1.3");
  ASSERT_NE(show, nullptr);
  EXPECT_STREQ(pane.targets.text(show->label), "Show Frame 12");
  EXPECT_TRUE(draws(frame(), "Show Frame 12"));
}

TEST_F(ConsolePane, RowsScrolledUnderTheBarKeepTheirTargetsBelowIt) {
  setMain(session, gameSource(12));
  runTo(session, 20);
  for (int i = 0; i < 10; ++i) session.addLine(ConsoleLine::kPrint, "after " + std::to_string(i), "", 0, 0, "");
  pane.setSize(700, 150);
  frame();
  const ConsoleView::Row actions = pane.rows[6];
  ASSERT_EQ(actions.kind, ConsoleView::Row::kActions);
  pane.follow = false;  // as after the person scrolled
  // Buttons stand 4 below their row's top: a row that starts 5 above the bar gets
  // none, one that starts 4 above gets them at the bar.
  pane.setScroll(pane.rowsTop + actions.y - (pane.barSize - 5));
  frame();
  EXPECT_EQ(targetNamed(pane, "console.goto.1.3"), nullptr);
  pane.setScroll(pane.rowsTop + actions.y - (pane.barSize - 4));
  frame();
  const Target* goTo = targetNamed(pane, "console.goto.1.3");
  ASSERT_NE(goTo, nullptr);
  EXPECT_EQ(goTo->y0, pane.barSize + 4);
  // A row partly under the bar is marked so, and its target starts at the bar.
  pane.setScroll(pane.rowsTop + pane.rows[1].y + 10 - pane.barSize);
  frame();
  const Target* hello = targetNamed(pane, "console.source.1.0");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->y0, pane.barSize);
  EXPECT_NE(hello->flags & 1024, 0u);
  click(pane, 20, pane.barSize - 4);  // on the bar, over the hidden part: the row does nothing
  EXPECT_EQ(frame().goto_serial, 0u);
}

TEST_F(ConsolePane, ShowFrameShowsTheRecordedFrame) {
  setMain(session, "def update():\n    pass\n");
  runTo(session, 10);
  session.addLine(ConsoleLine::kProblem, "boom", "main", 2, 5, "");
  runTo(session, 20);
  frame();
  press("console.frame.1.0");
  EXPECT_EQ(session.shownFrame, 10);
  EXPECT_EQ(session.state, tvu::game::kPaused);
}

TEST_F(ConsolePane, ShowFrameIsDisabledOnceTheFrameLeftTheHistory) {
  setMain(session, "def update():\n    pass\n");
  runTo(session, 10);
  session.addLine(ConsoleLine::kProblem, "boom", "main", 2, 5, "");
  frame();
  const Target* show = targetNamed(pane, "console.frame.1.0");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->flags & tvu::kTargetDisabled, 0u);
  runTo(session, 400);
  frame();
  show = targetNamed(pane, "console.frame.1.0");
  ASSERT_NE(show, nullptr);
  EXPECT_NE(show->flags & tvu::kTargetDisabled, 0u);
  pane.activate(*show, 1);  // and a press that still arrives shows nothing
  EXPECT_EQ(session.shownFrame, -1);
}

TEST_F(ConsolePane, StaleIndexesDoNothing) {
  setMain(session, gameSource(12));
  runTo(session, 20);
  frame();
  Target stale = *targetNamed(pane, "console.goto.1.3");
  const uint32_t serial = frame().goto_serial;
  session.clearConsole();
  EXPECT_TRUE(pane.activate(stale, 1));
  EXPECT_EQ(frame().goto_serial, serial);
}

TEST_F(ConsolePane, ScrollingUpStopsFollowingAndTheEndFollowsAgain) {
  setMain(session, "ticks = 0\ndef update():\n    global ticks\n    ticks += 1\n    print(ticks)\n");
  runTo(session, 40);
  frame();
  const float end = pane.contentHeight - pane.height;
  ASSERT_GT(end, 0);
  EXPECT_EQ(pane.scrollY, end);
  EXPECT_TRUE(pane.follow);

  pane.handleEvent(tvu_panes_test::wheelEvent(100, 200, 120));
  EXPECT_FALSE(pane.follow);
  const float kept = pane.scrollY;
  EXPECT_LT(kept, end);
  runTo(session, 60);
  frame();
  EXPECT_EQ(pane.scrollY, kept);

  pane.handleEvent(tvu_panes_test::wheelEvent(100, 200, -100000));
  EXPECT_TRUE(pane.follow);
  runTo(session, 80);
  frame();
  EXPECT_EQ(pane.scrollY, pane.contentHeight - pane.height);
  EXPECT_TRUE(draws(frame(), "80"));
}

// After a run long enough to scroll far, a new run and a cleared console are
// shown from their top, not from where the long run's end was.
TEST_F(ConsolePane, ARunAfterALongOneAndAClearedConsoleShowFromTheTop) {
  setMain(session, "def start():\n    for i in range(2000):\n        print('long', i)\n");
  runTo(session, 1);
  frame();
  ASSERT_GT(pane.scrollY, 10000);
  setMain(session, "def start():\n    print('short')\nticks = 0\ndef update():\n    global ticks\n    ticks += 1\n");
  session.run(1);
  runTo(session, 2);
  const TVUFrame& next = frame();
  EXPECT_TRUE(draws(next, "short"));
  EXPECT_NE(targetNamed(pane, "console.run.2"), nullptr);

  session.clearConsole();
  frame();
  EXPECT_EQ(pane.scrollY, 0);
  EXPECT_NE(targetNamed(pane, "console.run.2"), nullptr);  // the running run's header stays in view
  EXPECT_TRUE(draws(frame(), "What the game prints shows here, by frame."));
}

TEST_F(ConsolePane, ClearConsoleFromTheMenu) {
  const char* reason = nullptr;
  EXPECT_EQ(pane.commandState("console.clear", &reason), 0u);
  EXPECT_STREQ(reason, "The console is empty");
  EXPECT_EQ(pane.commandState("preview.run", &reason), 0xFFFFFFFFu);
  setMain(session, gameSource());
  runTo(session, 8);
  EXPECT_EQ(pane.commandState("console.clear", &reason), 1u);

  frame();
  press("pane.more");
  const TVUFrame& f = frame();
  ASSERT_EQ(f.menu_count, 7u);
  EXPECT_EQ(f.menu_items[0].id, 1u);
  EXPECT_STREQ(f.menu_items[0].title, "Clear Console");
  EXPECT_EQ(f.menu_items[0].flags, 1u);
  EXPECT_EQ(f.menu_items[2].flags, 0u);
  EXPECT_EQ(f.menu_items[6].id, 103u);
  tvu::View& view = pane;
  view.menuSelect(f.menu_serial, 1);
  EXPECT_TRUE(session.consoleRuns.back().lines.empty());
  EXPECT_EQ(pane.commandState("console.clear", &reason), 0u);
}

TEST_F(ConsolePane, WithoutRunsOnlyTheEmptyTextAndTheFilterShow) {
  const TVUFrame& f = frame();
  EXPECT_TRUE(draws(f, "What the game prints shows here, by frame."));
  EXPECT_NE(targetNamed(pane, "console.filter.0"), nullptr);
  EXPECT_TRUE(pane.rows.empty());
}

}  // namespace
