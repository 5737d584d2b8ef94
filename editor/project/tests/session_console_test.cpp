// The preview console: repeated prints merge across consecutive frames only,
// runs and lines are capped, clearing keeps a running run, engine warnings are
// worded for people, and failures are reported where the project's code is.
#include <gtest/gtest.h>

#include "editor/project/session_words.h"
#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::game::ConsoleLine;
using tvu::game::ConsoleRun;
using tvu::game::Session;
using tvu_project_test::setText;

// Each test scripts a main.py, starts it, steps frames with advance() and reads the result back
// from consoleRuns, where the newest run is last. Tests that need a second, independent console
// make their own Session beside the fixture's.
class SessionConsole : public ::testing::Test {
 protected:
  void runMain(std::string_view source) {
    setText(session, "main.py", source);
    session.run(0);
  }
  // Looks at the newest run, so it needs at least one run in the list; after clearing an ended run
  // there is none, and back() on an empty vector is undefined.
  const std::vector<ConsoleLine>& lines() const { return session.consoleRuns.back().lines; }

  Session session;
};

TEST_F(SessionConsole, APrintEveryTickIsOneLineTwiceInATickIsTwo) {
  runMain("def say():\n  print(\"hi\")\ndef start():\n  say()\ndef update():\n  say()\n");
  for (int i = 0; i < 99; ++i) session.advance();
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].count, 100u);
  EXPECT_EQ(lines()[0].lastFrame - lines()[0].firstFrame, 99u);
  EXPECT_EQ(lines()[0].module, "main");
  EXPECT_EQ(lines()[0].line, 2u);

  Session twice;
  setText(twice, "main.py", "def update():\n  print(\"a\")\n  print(\"a\")\n");
  twice.run(0);
  twice.advance();
  EXPECT_EQ(twice.consoleRuns.back().lines.size(), 2u);
}

// Every printed number differs, so nothing merges and the cap alone decides: 2500 - 2000 = 500
// lines go, the oldest first, which leaves "500" to "2499".
TEST_F(SessionConsole, ARunKeepsTheNewestTwoThousandLines) {
  runMain("def start():\n  for i in range(2500):\n    print(i)\n");
  ASSERT_EQ(lines().size(), 2000u);
  EXPECT_EQ(lines().front().text, "500");
  EXPECT_EQ(lines().back().text, "2499");
}

// Starting a run while another is going ends the older one as restarted. Six starts give numbers 1
// to 6, and with room for five the list begins at number 2; the numbers are not reassigned when a
// run drops out.
TEST_F(SessionConsole, ASixthRunDropsTheFirst) {
  setText(session, "main.py", "def update():\n  pass\n");
  for (int i = 0; i < 6; ++i) session.run(i);
  ASSERT_EQ(session.consoleRuns.size(), 5u);
  EXPECT_EQ(session.consoleRuns.front().number, 2u);
  EXPECT_EQ(session.consoleRuns.back().number, 6u);
  EXPECT_EQ(session.consoleRuns.front().end, ConsoleRun::kRestarted);
}

TEST_F(SessionConsole, ClearingKeepsARunningRunAndDropsEndedOnes) {
  runMain("def start():\n  print(\"x\")\ndef update():\n  pass\n");
  session.run(1);  // a second run, the first restarted
  ASSERT_EQ(session.consoleRuns.size(), 2u);
  // The surviving run is emptied in place, so the number of runs alone does not tell that its
  // lines went; the generation has to grow as well.
  const uint32_t generation = session.consoleGeneration;
  session.clearConsole();
  ASSERT_EQ(session.consoleRuns.size(), 1u);
  EXPECT_EQ(session.consoleRuns[0].number, 2u);
  EXPECT_TRUE(session.consoleRuns[0].lines.empty());
  EXPECT_EQ(session.consoleRuns[0].end, ConsoleRun::kRunning);
  EXPECT_GT(session.consoleGeneration, generation);
  // Once stopped, the same run counts as ended, and the next clear removes it instead of just
  // emptying it.
  session.stop();
  session.clearConsole();
  EXPECT_TRUE(session.consoleRuns.empty());
  // A line with no run begins one that counts as stopped.
  session.addLine(ConsoleLine::kPrint, "late", {}, 0, 0, {});
  EXPECT_EQ(session.consoleRuns.back().end, ConsoleRun::kStopped);
  // The list was empty, yet the new run is number 3, so numbering goes on from the last run and is
  // not taken from the size of the list.
  EXPECT_EQ(session.consoleRuns.back().number, 3u);
}

TEST(ConsoleWords, EngineWarningsAboutGoneEntitiesAreWordedWithTheName) {
  // A name in straight quotes comes back in curly ones and whatever follows the first line break
  // is cut. An empty name, or a message without a name, passes through with its wording unchanged.
  const struct {
    const char* engine;
    const char* shown;
  } cases[] = {
      {"reading 'hp' on an entity that isn't there", "reading “hp” on an entity that isn't there"},
      {"setting 'x' on an entity that isn't there\n  in update", "setting “x” on an entity that isn't there"},
      {"deleting 'tag' from an entity that isn't there", "deleting “tag” from an entity that isn't there"},
      {"calling 'jump' on an entity that isn't there", "calling “jump” on an entity that isn't there"},
      {"using a component of an entity that isn't there", "using a component of an entity that isn't there"},
      {"reading '' on an entity that isn't there", "reading '' on an entity that isn't there"},
      {"something else\nsecond line", "something else"},
  };
  for (const auto& c : cases) EXPECT_EQ(tvu::game::warningWords(c.engine), c.shown) << c.engine;
}

// run() succeeds because update() is first called by advance(), which is why the failure carries
// frame 1. The caller in the detail is the game loop when the failing function is update() itself.
TEST_F(SessionConsole, AnErrorCalledByTheGameLoopOrAFunctionSaysWhoCalled) {
  runMain("def update():\n  x = 1 / 0\n");
  session.advance();
  ASSERT_EQ(session.state, tvu::game::kFailed);
  EXPECT_EQ(session.error.type, "ZeroDivisionError");
  EXPECT_EQ(session.error.module, "main");
  EXPECT_EQ(session.error.function, "update");
  EXPECT_EQ(session.error.line, 2u);
  EXPECT_EQ(session.error.frame, 1u);
  EXPECT_EQ(lines().back().detail, "in update(), called by the game loop");
  EXPECT_EQ(session.consoleRuns.back().end, ConsoleRun::kFailed);

  Session nested;
  setText(nested, "main.py", "def f():\n  return 1 / 0\ndef update():\n  f()\n");
  nested.run(0);
  nested.advance();
  ASSERT_EQ(nested.state, tvu::game::kFailed);
  EXPECT_EQ(nested.consoleRuns.back().lines.back().detail, "in f(), called by update()");
  EXPECT_EQ(nested.error.stack, (std::vector<std::string>{"f (main:2)", "update (main:4)"}));
}

// Top-level code runs while the module loads, so run() alone already fails and no advance() is
// needed. There is no function or caller to word, hence the empty detail.
TEST_F(SessionConsole, AFailureOfTheModulesTopLevelCodeNamesNoFunction) {
  runMain("x = 1\ny = x / 0\ndef update():\n  pass\n");
  ASSERT_EQ(session.state, tvu::game::kFailed);
  EXPECT_EQ(session.error.function, "<module>");
  EXPECT_EQ(session.error.module, "main");
  EXPECT_EQ(session.error.line, 2u);
  EXPECT_EQ(lines().back().detail, "");
  EXPECT_EQ(session.error.stack, (std::vector<std::string>{"<module> (main:2)"}));
}

TEST_F(SessionConsole, AnErrorInsideAnUnchangedMechanicIsReportedAtTheProjectsCode) {
  // The settings list jumper as the module of a mechanic. The division fails there, but the report
  // moves out to the nearest frame in the project's own code, act() in player.
  setText(session, "settings.tavloproj",
          R"({"mechanics": [{"id": "jump", "module": "jumper", "base": "sha256:00"}]})");
  setText(session, "jumper.py", "def hop():\n  return 1 / 0\n");
  setText(session, "player.py", "import jumper\ndef act():\n  jumper.hop()\n");
  runMain("import player\ndef update():\n  player.act()\n");
  session.advance();
  ASSERT_EQ(session.state, tvu::game::kFailed);
  EXPECT_EQ(session.error.module, "player");
  EXPECT_EQ(session.error.function, "act");
  EXPECT_EQ(session.error.line, 3u);
  EXPECT_EQ(session.error.caller, "jumper");
  EXPECT_EQ(session.error.callerLine, 2u);
  const ConsoleLine& problem = lines().back();
  EXPECT_EQ(problem.module, "player");
  EXPECT_EQ(problem.detail, "in act(), called by update()");
}

}  // namespace
