// The console's words and rows over a real session's console: run titles under
// the fixed clock, the problems count, source labels cut at a character, folding,
// the filter and the rows a problem adds.
#include <gtest/gtest.h>

#include <string>

#include "editor/base/host_clock.h"
#include "editor/panes/console_rows.h"
#include "editor/panes/console_words.h"
#include "editor/panes/tests/run_game_fixture.h"

namespace {

using tvu::ConsoleRow;
using tvu::game::ConsoleLine;
using tvu::game::ConsoleRun;
using tvu::game::Session;
using tvu_panes_test::gameSource;
using tvu_panes_test::runTo;
using tvu_panes_test::setMain;

// 2023-11-14 22:13:20 UTC.
constexpr double kFixedTime = 1700000000;

class FixedClock : public ::testing::Test {
 protected:
  void SetUp() override { tvu::setFixedHostClock(true, kFixedTime); }
  void TearDown() override { tvu::setFixedHostClock(false, 0); }
};

using ConsoleWords = FixedClock;

TEST_F(ConsoleWords, RunTitlesSayHowEachRunEnded) {
  Session session;
  setMain(session, gameSource(12));
  session.run(0);
  session.tick(3.2);
  session.stop();       // run 1: stopped after 3 s
  session.run(10);
  runTo(session, 20);   // run 2: fails on tick 12
  ASSERT_EQ(session.state, tvu::game::kFailed);
  setMain(session, gameSource());
  session.run(20);
  session.tick(26.6);
  session.run(26.6);    // run 3: restarted after 7 s; run 4 runs on
  ASSERT_EQ(session.consoleRuns.size(), 4u);
  const char* const expected[] = {"Run 1 \u00B7 22:13 \u00B7 stopped after 3 s",
                                  "Run 2 \u00B7 22:13 \u00B7 stopped at an error",
                                  "Run 3 \u00B7 22:13 \u00B7 restarted after 7 s",
                                  "Run 4 \u00B7 22:13 \u00B7 running"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tvu::runTitle(session.consoleRuns[i]), expected[i]);

  // An end reason from a newer version reads as stopped; a run that ended before it began took 0 s.
  ConsoleRun odd = session.consoleRuns[0];
  odd.end = 9;
  odd.endTime = odd.start - 5;
  EXPECT_EQ(tvu::runTitle(odd), "Run 1 \u00B7 22:13 \u00B7 stopped after 0 s");
}

TEST_F(ConsoleWords, TheProblemsLabelCountsProblemsAndWarningsOfEveryRun) {
  Session session;
  setMain(session, gameSource(12));
  EXPECT_EQ(tvu::consoleFilterLabel(tvu::kConsoleProblems, tvu::consoleProblemCount(session.consoleRuns)),
            "Problems");
  runTo(session, 20);
  ASSERT_EQ(session.state, tvu::game::kFailed);
  EXPECT_EQ(tvu::consoleProblemCount(session.consoleRuns), 3u);  // two warnings and the failure
  EXPECT_EQ(tvu::consoleFilterLabel(tvu::kConsoleProblems, 3), "Problems 3");
  EXPECT_EQ(tvu::consoleFilterLabel(tvu::kConsoleAll, 3), "All");
  EXPECT_EQ(tvu::consoleFilterLabel(tvu::kConsoleOutput, 3), "Output");
  // A second run adds its own to the count.
  session.run(1);
  runTo(session, 20);
  EXPECT_EQ(tvu::consoleProblemCount(session.consoleRuns), 6u);
}

TEST(ConsoleSourceLabel, TheTextIsCutAtACharacterBoundaryAfter48Bytes) {
  const std::string fortyEight(48, 'a');
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {fortyEight, fortyEight},
      {fortyEight + "b", fortyEight + "\u2026"},
      // "é" takes bytes 48 and 49: it goes whole.
      {std::string(47, 'a') + "\u00E9z", std::string(47, 'a') + "\u2026"},
      {"short", "short"},
  };
  for (const auto& c : cases) {
    ConsoleLine line;
    line.text = c.text;
    line.module = "enemies";
    line.line = 12;
    EXPECT_EQ(tvu::sourceLinkLabel(line), "Go to enemies, line 12: " + c.shown) << c.text;
  }
  ConsoleLine line;
  line.module = "main";
  line.line = 7;
  EXPECT_EQ(tvu::sourceWords(line), "main:7");
}

TEST(ConsoleFolding, OnlyTheLastRunIsOpenUnlessTheListsSayOtherwise) {
  const std::vector<uint32_t> none;
  EXPECT_TRUE(tvu::runFolded(1, false, none, none));
  EXPECT_FALSE(tvu::runFolded(2, true, none, none));
  EXPECT_FALSE(tvu::runFolded(1, false, {1}, none));  // opened by hand
  EXPECT_TRUE(tvu::runFolded(2, true, none, {2}));    // folded by hand, though last
  EXPECT_TRUE(tvu::runFolded(1, false, {1}, {1}));    // folded wins
}

class ConsoleRows : public FixedClock {
 protected:
  tvu::kit::Painter painter() { return fixed.painter(); }
  std::vector<ConsoleRow> rows(const Session& session, float width, uint32_t filter,
                               std::vector<uint32_t> unfolded = {}, std::vector<uint32_t> folded = {}) {
    std::vector<ConsoleRow> out;
    tvu::ConsoleRowsInput input{width, filter, &unfolded, &folded};
    const float total = tvu::consoleRows(painter(), session.consoleRuns, input, out);
    float sum = 0;
    for (const ConsoleRow& row : out) {
      EXPECT_EQ(row.y, sum);  // stacked without gaps
      sum += row.height;
    }
    EXPECT_EQ(total, sum);
    return out;
  }
  static std::string kinds(const std::vector<ConsoleRow>& rows) {
    std::string text;
    for (const ConsoleRow& row : rows) text += "HLDA"[row.kind];
    return text;
  }
  tvu_panes_test::FixedPainter fixed;
};

TEST_F(ConsoleRows, TwoRunsFoldTheFirstWithItsLineCount) {
  Session session;
  setMain(session, gameSource());
  runTo(session, 12);
  session.run(1);
  runTo(session, 6);
  ASSERT_EQ(session.consoleRuns.size(), 2u);
  const uint32_t firstLines = static_cast<uint32_t>(session.consoleRuns[0].lines.size());
  ASSERT_EQ(firstLines, 3u);  // "hello" ×3 and two warnings
  EXPECT_EQ(kinds(rows(session, 600, tvu::kConsoleAll)), "HHL");
  const tvu::ConsoleHeader folded = tvu::consoleHeader(painter(), 600, session.consoleRuns[0], false);
  EXPECT_EQ(folded.count, "3 lines");
  EXPECT_EQ(folded.lines, 1u);
  EXPECT_EQ(tvu::consoleHeaderHeight(painter(), folded), 28);
  EXPECT_TRUE(tvu::consoleHeader(painter(), 600, session.consoleRuns[1], true).count.empty());
  EXPECT_EQ(kinds(rows(session, 600, tvu::kConsoleAll, {1})), "HLLLHL");
}

TEST_F(ConsoleRows, ANarrowHeaderWrapsAndGivesTheCountALineOfItsOwn) {
  Session session;
  setMain(session, gameSource());
  runTo(session, 3);
  session.stop();
  // "Run 1 · 22:13 · stopped after 0 s" is 35 bytes, 245 points in fixed metrics;
  // the count "0 lines" takes 49 + 8.
  const ConsoleRun& run = session.consoleRuns[0];
  const tvu::ConsoleHeader fits = tvu::consoleHeader(painter(), 36 + 245, run, true);
  EXPECT_EQ(fits.lines, 1u);
  EXPECT_EQ(tvu::consoleHeaderHeight(painter(), fits), 28);
  // The title alone fills the line: the count goes under it.
  const tvu::ConsoleHeader full = tvu::consoleHeader(painter(), 36 + 250, run, false);
  EXPECT_EQ(full.lines, 1u);
  EXPECT_TRUE(full.countOwnLine);
  EXPECT_EQ(tvu::consoleHeaderHeight(painter(), full), 2 * 12 + 8);  // bold "Ag" is 10 high, 2 between
  // Wrapped, with no room for the count beside the second line.
  const tvu::ConsoleHeader narrow = tvu::consoleHeader(painter(), 36 + 140, run, false);
  EXPECT_EQ(narrow.lines, 2u);
  EXPECT_EQ(narrow.starts[1] + narrow.lengths[1], narrow.title.size());  // the rest of the title
  EXPECT_TRUE(narrow.countOwnLine);
  EXPECT_EQ(tvu::consoleHeaderHeight(painter(), narrow), 3 * 12 + 8);
  // Wrapped, the count beside the second line.
  const tvu::ConsoleHeader beside = tvu::consoleHeader(painter(), 36 + 200, run, false);
  EXPECT_EQ(beside.lines, 2u);
  EXPECT_FALSE(beside.countOwnLine);
  EXPECT_EQ(tvu::consoleHeaderHeight(painter(), beside), 2 * 12 + 8);
}

TEST_F(ConsoleRows, OutputHidesWarningsAndProblemsWithTheirDetailAndActions) {
  Session session;
  setMain(session, gameSource(12));
  runTo(session, 20);
  ASSERT_EQ(session.state, tvu::game::kFailed);
  const std::vector<ConsoleRow> all = rows(session, 800, tvu::kConsoleAll);
  EXPECT_EQ(kinds(all), "HLLLLDA");  // hello, two warnings, the failure with its detail and buttons
  EXPECT_EQ(kinds(rows(session, 800, tvu::kConsoleOutput)), "HL");
  EXPECT_EQ(kinds(rows(session, 800, tvu::kConsoleProblems)), "HLLLDA");
}

TEST_F(ConsoleRows, AProblemWithoutDetailHasButtonsWhichStackWhenNarrow) {
  Session session;
  session.addLine(ConsoleLine::kProblem, "boom", "main", 3, 1, "");
  const float button = 22;  // the kit's small button, pointer density
  std::vector<ConsoleRow> wide = rows(session, 800, tvu::kConsoleAll);
  ASSERT_EQ(kinds(wide), "HLA");
  EXPECT_EQ(wide[2].height, button + 8);
  EXPECT_FALSE(tvu::actionsStacked(painter(), 800, "0"));
  std::vector<ConsoleRow> narrow = rows(session, 200, tvu::kConsoleAll);
  ASSERT_EQ(kinds(narrow), "HLA");
  EXPECT_TRUE(tvu::actionsStacked(painter(), 200, "0"));
  EXPECT_EQ(narrow[2].height, 2 * button + 12);
}

// Printed lines wrap as warnings do, in the room the source label and the repeat
// badge leave: none of it is cut off at the pane's edge.
TEST_F(ConsoleRows, ALineIsAsHighAsItsWrappedTextAtMostFour) {
  Session session;
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "word ";
  session.addLine(ConsoleLine::kWarning, std::string(20, 'w'), "", 0, 0, "");
  session.addLine(ConsoleLine::kWarning, longText, "", 0, 0, "");
  session.addLine(ConsoleLine::kPrint, "score 12 after 300 frames", "main", 60, 1, "");
  const std::vector<ConsoleRow> out = rows(session, 240, tvu::kConsoleAll);
  ASSERT_EQ(kinds(out), "HLLL");
  EXPECT_EQ(out[1].height, 24);
  EXPECT_EQ(out[2].height, 4 * 24);
  EXPECT_EQ(out[3].height, 2 * 24) << "a print too long for the room beside its source label takes two lines";

  // With fixed metrics (7 points a byte) the text stops before "main:60" and its gap.
  const ConsoleLine& print = session.consoleRuns[0].lines[2];
  const tvu::ConsoleLineText text = tvu::consoleLineText(painter(), 240, print);
  EXPECT_EQ(text.x1, 240 - 12 - 7 * 7 - 8);
  EXPECT_EQ(print.text.substr(text.starts[1], text.lengths[1]), "300 frames");
  // The last of four lines holds the rest of the text, to be cut short where it is drawn.
  const tvu::ConsoleLineText full = tvu::consoleLineText(painter(), 240, session.consoleRuns[0].lines[1]);
  ASSERT_EQ(full.lines, 4u);
  EXPECT_EQ(full.starts[3] + full.lengths[3], longText.size());
}

}  // namespace
