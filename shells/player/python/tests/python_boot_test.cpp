// Booting the Python runtime in the player, the hooks each tick calls, and the
// choice of runtime when Tavlo Script does not compile.
#include <gtest/gtest.h>

#include "shells/player/core/script_compiler.h"
#include "shells/player/python/tests/python_fixture.h"

namespace python_test {
namespace {

// Boots small games in a Player and checks what each tick prints and which error state the engine
// is left in. Each test hands over its sources, loads them, then ticks and compares the captured
// output, so the position of a line tells which tick ran the module body, start or update. The
// tests also cover a package without an entry module, a game that falls back to Python, and two
// boots in one process.
TEST_F(PythonPlayerTest, TheFirstTickRunsTheBodyAndStartThenUpdateFollows) {
  std::unique_ptr<Player> player = startGame({{"main.py",
                                               "print('body')\n"
                                               "def start():\n    print('start')\n"
                                               "def update():\n    print('update')\n"}});
  EXPECT_EQ(tick(*player).out, "body\nstart\n");
  EXPECT_EQ(player->engine()->frame, 0u);
  EXPECT_EQ(tick(*player).out, "update\n");
  EXPECT_EQ(player->engine()->frame, 1u);
  EXPECT_EQ(tick(*player).out, "update\n");
  EXPECT_FALSE(player->engine()->hasError);
}

// Missing hooks are no error: the second tick prints nothing because the body is not run again and
// there is no update to call.
TEST_F(PythonPlayerTest, AGameWithoutHooksRunsItsBodyOnce) {
  std::unique_ptr<Player> player = startGame({{"main.py", "print('body')\n"}});
  EXPECT_EQ(tick(*player).out, "body\n");
  EXPECT_EQ(tick(*player).out, "");
  EXPECT_FALSE(player->engine()->hasError);
}

TEST_F(PythonPlayerTest, WithoutAnEntryModuleTheFirstTickReportsTheImportErrorAndStops) {
  std::unique_ptr<Player> player = startGame({{"other.py", "print('never')\n"}});
  const TickOutput first = tick(*player);
  // The report is split: the traceback and a summary line go to standard output, one tagged line
  // to standard error. The second tick then adds nothing to either.
  EXPECT_EQ(first.out,
            "Traceback (most recent call last):\n"
            "ImportError: no module named 'main'\n"
            "Error occured: ImportError : no module named 'main'\n");
  EXPECT_EQ(first.err, "[Tavlo] ImportError: no module named 'main'\n");
  EXPECT_TRUE(player->engine()->hasError);
  const TickOutput second = tick(*player);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "");
}

TEST_F(PythonPlayerTest, ScriptsThatDoNotCompileInTavloScriptRunOnPython) {
  // The open parenthesis is an error in both languages, so the Tavlo Script failure shows while
  // loading and Python's SyntaxError only on the first tick.
  writeGame({{"settings.tavloproj", player_test::kTavloScriptSettings}, {"main.py", "def f(\n"}});
  Player player(base, uploader, compileGameScripts, makePythonRuntime);
  const std::string loading = load(player);
  EXPECT_TRUE(loading.starts_with("Runtime: tavlo-script\n[Tavlo Script] main.py line 1, ")) << loading;
  EXPECT_TRUE(loading.ends_with("Engine::start\n" + kBuildLines)) << loading;
  const TickOutput first = tick(player);
  EXPECT_TRUE(first.out.starts_with("Traceback (most recent call last):\n  File \"main.py\", line 1, in <module>\n"
                                    "SyntaxError: "))
      << first.out;
  const TvException& error = player.engine()->error;
  EXPECT_STREQ(error.type, "SyntaxError");
  // This has to stop the test on failure, because the lines below read frames[0].
  ASSERT_EQ(error.frameCount, 1);
  EXPECT_STREQ(error.frames[0].file, "main.py");
  EXPECT_EQ(error.frames[0].line, 1);
  EXPECT_EQ(error.hasLocation, 1);
  EXPECT_STREQ(error.sourceLine, "def f(");
}

// A later Player in the same process boots afresh: its own lines, files and modules.
TEST_F(PythonPlayerTest, ASecondPlayerInOneProcessBootsAgainOverItsOwnPackage) {
  {
    // The first Player is destroyed at the end of this scope. Both packages name their module
    // helper, so a module kept from the first boot would make the second game print "first" again.
    std::unique_ptr<Player> first = startGame({{"main.py", "import helper\nprint(helper.name)\n"},
                                               {"helper.py", "name = 'first'\n"}});
    EXPECT_EQ(tick(*first).out, "first\n");
  }
  std::unique_ptr<Player> second = startGame({{"main.py", "import helper\nprint(helper.name)\n"},
                                              {"helper.py", "name = 'second'\n"}});
  EXPECT_EQ(tick(*second).out, "second\n");
}

}  // namespace
}  // namespace python_test
