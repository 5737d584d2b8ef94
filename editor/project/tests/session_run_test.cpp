// The preview run: a compile error fails the run at once, the fixed-step clock
// catches up at most four ticks a call and never bursts after a hold or pause,
// and step and reload work only where they should.
#include <gtest/gtest.h>

#include "editor/prefs/prefs.h"
#include "editor/project/project_services.h"
#include "editor/project/tests/session_fixture.h"
#include "script/binding/script_program.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"

namespace {

using tvu::game::ConsoleLine;
using tvu::game::ConsoleRun;
using tvu::game::Session;
using tvu_project_test::setText;

constexpr double kStart = 100.0;

class SessionRun : public ::testing::Test {
 protected:
  void runMain(std::string_view source) {
    setText(session, "main.py", source);
    session.run(kStart);
  }

  Session session;
};

TEST_F(SessionRun, ASyntaxErrorInMainFailsTheRunWithOneProblemAndNoProgram) {
  runMain("def update(:\n  pass\n");
  EXPECT_EQ(session.state, tvu::game::kFailed);
  EXPECT_EQ(session.program, nullptr);
  ASSERT_TRUE(session.error.set);
  EXPECT_EQ(session.error.type, "SyntaxError");
  EXPECT_EQ(session.error.module, "main");
  EXPECT_EQ(session.error.line, 1u);
  EXPECT_EQ(session.error.stack, (std::vector<std::string>{"<module> (main:1)"}));
  ASSERT_EQ(session.consoleRuns.size(), 1u);
  const ConsoleRun& run = session.consoleRuns.back();
  EXPECT_EQ(run.end, ConsoleRun::kFailed);
  EXPECT_EQ(run.problems, 1u);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0].kind, ConsoleLine::kProblem);
  EXPECT_EQ(run.lines[0].module, "main");
  // Nothing steps a failed run.
  EXPECT_EQ(session.tick(kStart), 0u);
  EXPECT_EQ(session.tick(kStart + 1), 0u);
}

// The failure and its console line say what the code view says, and the errors
// that only follow from the first are not listed.
TEST_F(SessionRun, ACompileErrorSpeaksAsTheCodeViewDoes) {
  runMain("def update()\n    pass\nx = (\n");
  ASSERT_TRUE(session.error.set);
  EXPECT_EQ(session.error.message, "A colon is missing at the end of this line.");
  EXPECT_EQ(session.error.line, 1u);
  ASSERT_EQ(session.consoleRuns.size(), 1u);
  const ConsoleRun& run = session.consoleRuns.back();
  EXPECT_EQ(run.problems, 1u);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0].text, "A colon is missing at the end of this line.");
}

TEST_F(SessionRun, TheClockCatchesUpAtMostFourStepsAndDropsTheRest) {
  const uint64_t runsBefore = tvu::recordedRuns();
  runMain("def update():\n  pass\n");
  EXPECT_EQ(tvu::recordedRuns(), runsBefore + 1);
  ASSERT_EQ(session.state, tvu::game::kRunning);
  EXPECT_EQ(session.frame, 0u);  // the first tick ran inside run
  const double t = 50.0;
  EXPECT_EQ(session.tick(t), 0u);  // starts the clock
  EXPECT_EQ(session.tick(t + 0.11), 3u);
  EXPECT_EQ(session.tick(t + 0.61), 4u);  // 15 behind: four taken, the base moves here
  EXPECT_EQ(session.tick(t + 0.66), 1u);
  EXPECT_EQ(session.frame, 8u);
  // An earlier time restarts the clock there.
  EXPECT_EQ(session.tick(t), 0u);
  EXPECT_EQ(session.tick(t + 0.04), 1u);
}

TEST_F(SessionRun, ATimeThatIsNoNumberTakesNoStepAndKeepsTheClock) {
  runMain("def update():\n  pass\n");
  EXPECT_EQ(session.tick(10.0), 0u);
  EXPECT_EQ(session.tick(std::numeric_limits<double>::quiet_NaN()), 0u);
  EXPECT_EQ(session.tick(std::numeric_limits<double>::infinity()), 0u);
  EXPECT_EQ(session.clock, 10.0);
  EXPECT_EQ(session.tick(10.04), 1u);
}

TEST_F(SessionRun, HeldInTheBackgroundNothingStepsAndNothingIsCaughtUp) {
  runMain("def update():\n  pass\n");
  ASSERT_TRUE(tvu::prefs::set(tvu::prefs::kRowPauseInBackground, 1));
  EXPECT_EQ(session.tick(1.0), 0u);
  tvu::prefs::setAppActive(false);
  EXPECT_EQ(session.tick(1.5), 0u);
  EXPECT_EQ(session.tick(30.0), 0u);
  tvu::prefs::setAppActive(true);
  EXPECT_EQ(session.tick(30.01), 0u);  // the clock starts again
  EXPECT_EQ(session.tick(30.05), 1u);
  tvu::prefs::set(tvu::prefs::kRowPauseInBackground, 0);
}

TEST_F(SessionRun, ResumingAfterALongPauseTakesNoBurst) {
  runMain("def update():\n  pass\n");
  session.tick(1.0);
  session.setPaused(true);
  EXPECT_EQ(session.state, tvu::game::kPaused);
  EXPECT_EQ(session.tick(500.0), 0u);
  session.setPaused(false);
  EXPECT_EQ(session.tick(500.01), 0u);
  EXPECT_EQ(session.tick(500.05), 1u);
}

TEST_F(SessionRun, StepAdvancesOnlyAPausedGame) {
  runMain("def update():\n  pass\n");
  session.tick(1.0);
  session.tick(1.04);
  const uint32_t frame = session.frame;
  session.step();  // running
  EXPECT_EQ(session.frame, frame);
  session.setPaused(true);
  session.shownFrame = 0;
  session.step();
  EXPECT_EQ(session.frame, frame + 1);
  EXPECT_EQ(session.shownFrame, -1);
  session.stop();
  session.step();
  EXPECT_EQ(session.frame, frame + 1);
}

// A clock that moves on a second each time it is read, so a tick looks long
// without anyone waiting.
double secondPerRead(void* user) { return *static_cast<double*>(user) += 1; }

TEST_F(SessionRun, ATickThatNeverEndsFailsTheRunWhereItWasStoppedAndNothingElseWaits) {
  struct Case {
    const char* source;
    uint32_t line;  // where the code was stopped
  } cases[] = {
      {"def update():\n  n = 0\n  while True:\n    pass\n", 3},
      {"def update():\n  for i in range(1 << 60):\n    x = i\n", 2},
      {"def f(n):\n  if n == 0:\n    return 0\n  return f(n - 1) + f(n - 1)\ndef update():\n  f(100)\n", 4},
  };
  for (const Case& c : cases) {
    Session game;
    double clock = 0;
    game.setTickLimit(2, secondPerRead, &clock);
    setText(game, "main.py", c.source);
    game.run(kStart);
    ASSERT_EQ(game.state, tvu::game::kRunning) << c.source;
    game.advance();
    ASSERT_EQ(game.state, tvu::game::kFailed) << c.source;
    const ConsoleLine& problem = game.consoleRuns.back().lines.back();
    EXPECT_EQ(problem.kind, ConsoleLine::kProblem);
    EXPECT_EQ(problem.text,
              "This frame ran for more than 2 seconds, so the game was stopped: is there a loop that never ends?");
    EXPECT_EQ(problem.module, "main") << c.source;
    EXPECT_EQ(problem.line, c.line) << c.source;
    EXPECT_EQ(game.tick(kStart + 1), 0u);
  }
}

// Loading a General MIDI song's font is the engine's work, not the game's: a load
// that takes longer than the limit does not stop a tick that then prints a lot.
TEST_F(SessionRun, ASlowSoundFontLoadIsNotCountedAgainstTheTick) {
  static const std::vector<uint8_t> font = tavlo_test::writeSf2({.bank = 0, .program = 0});
  Session game;
  double clock = 0;
  game.setTickLimit(2, [](void* user) { return *static_cast<double*>(user); }, &clock);
  game.resourceContext = &clock;
  game.resourceReader = [](void* context, const char* name, uint8_t* buffer, uint32_t capacity) -> uint32_t {
    if (std::string_view(name) != "GeneralUser_GS.sf2") return 0;
    *static_cast<double*>(context) += 5;  // a font that takes five seconds to read
    if (buffer != nullptr && capacity >= font.size()) std::copy(font.begin(), font.end(), buffer);
    return static_cast<uint32_t>(font.size());
  };
  tvu_project_test::setBytes(game, "song.mid", tavlo_test::writeThreeInstrumentSmf());
  setText(game, "main.py",
          "def start():\n"
          "    world.spawn(music=Music(\"song\"))\n"
          "    for i in range(2500):\n"
          "        print(i)\n");
  game.run(kStart);
  ASSERT_GT(clock, 0);  // the font was read while the tick ran
  EXPECT_EQ(game.state, tvu::game::kRunning);
  ASSERT_FALSE(game.consoleRuns.back().lines.empty());
  EXPECT_EQ(game.consoleRuns.back().lines.back().text, "2499");
}

TEST_F(SessionRun, ALongButFiniteTickRunsOnWithTheLimitOn) {
  ASSERT_GT(session.tickLimit, 0);  // the limit is on by default, on the wall clock
  runMain("def update():\n  total = 0\n  for i in range(20000):\n    total += i\n");
  for (int i = 0; i < 10; ++i) session.advance();
  EXPECT_EQ(session.state, tvu::game::kRunning);
  EXPECT_EQ(session.frame, 10u);  // the run's own first tick is frame 0
}

TEST_F(SessionRun, ReloadOfUnchangedScriptsSwapsTheRuntimeAndSaysReloaded) {
  runMain("n = 0\ndef update():\n  pass\n");
  const tavlo_script::TavloScriptRuntime* before = session.program.get();
  session.reload();
  EXPECT_NE(session.program.get(), before);
  ASSERT_EQ(session.retiredPrograms.size(), 1u);
  EXPECT_EQ(session.retiredPrograms[0].get(), before);
  EXPECT_EQ(session.state, tvu::game::kRunning);
  EXPECT_EQ(session.consoleRuns.back().lines.back().text, "Reloaded");
  session.tick(1.0);
  EXPECT_EQ(session.tick(1.04), 1u);
}

TEST_F(SessionRun, AReloadThatDoesNotCompileKeepsTheOldProgramAndReportsIt) {
  runMain("def update():\n  pass\n");
  setText(session, "main.py", "def update(:\n");
  EXPECT_EQ(session.flags() & 1u, 1u);  // the code changed
  const tavlo_script::TavloScriptRuntime* before = session.program.get();
  session.reload();
  EXPECT_EQ(session.program.get(), before);
  EXPECT_EQ(session.flags() & 1u, 0u);
  EXPECT_EQ(session.state, tvu::game::kRunning);
  const ConsoleLine& problem = session.consoleRuns.back().lines.back();
  EXPECT_EQ(problem.kind, ConsoleLine::kProblem);
  EXPECT_EQ(problem.module, "main");
}

TEST_F(SessionRun, StopKeepsTheEngineAndAFailedRunKeepsItsEnd) {
  runMain("def update():\n  x = 1 / 0\n");
  session.advance();  // the first tick runs the module bodies, the next the update hooks
  ASSERT_EQ(session.state, tvu::game::kFailed);
  session.stop();
  EXPECT_EQ(session.state, tvu::game::kStopped);
  EXPECT_NE(session.engine, nullptr);
  EXPECT_EQ(session.consoleRuns.back().end, ConsoleRun::kFailed);

  session.run(kStart);
  session.advance();
  setText(session, "main.py", "def update():\n  pass\n");
  session.run(kStart);
  ASSERT_EQ(session.consoleRuns.size(), 3u);
  EXPECT_EQ(session.consoleRuns[1].end, ConsoleRun::kFailed);
  session.stop();
  EXPECT_EQ(session.consoleRuns.back().end, ConsoleRun::kStopped);
}

TEST_F(SessionRun, AProjectWithoutACoverAsksForOneAtFrameNinety) {
  runMain("def update():\n  pass\n");
  for (int i = 0; i < 89; ++i) session.advance();
  EXPECT_EQ(session.captureId, 0u);
  session.advance();
  EXPECT_EQ(session.frame, 90u);
  EXPECT_NE(session.captureId, 0u);
  EXPECT_EQ(session.captureKind, tvu::game::kCaptureKindCover);

  Session covered;
  setText(covered, "cover.png", "png");
  setText(covered, "main.py", "def update():\n  pass\n");
  covered.run(kStart);
  for (int i = 0; i < 95; ++i) covered.advance();
  EXPECT_EQ(covered.captureId, 0u);
}

}  // namespace
