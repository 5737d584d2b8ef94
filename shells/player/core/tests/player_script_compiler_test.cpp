// The player with the real script compiler: a game's modules and its mechanics
// run, and a syntax error reaches the first tick.
#include "shells/player/core/script_compiler.h"

#include <gtest/gtest.h>

#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

using tavlo_test::ZipWriter;

TEST_F(PlayerTest, TheScriptCompilerRunsTheGameWithItsMechanics) {
  writePackage(ZipWriter()
                   .add("settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"},
                        "mechanics": [{"module": "jump", "hooks": {"start": true}}]})")
                   .add("jump.py", "def start():\n    print('jumped')\n")
                   .add("main.py", "def update():\n    print('frame', time.frame)\n"));
  Player player(base, uploader, compileGameScripts);
  load(player);
  ASSERT_NE(player.engine()->scriptRuntime(), nullptr);
  EXPECT_EQ(tick(player).out, "jumped\n");
  EXPECT_EQ(tick(player).out, "frame 1\n");
}

// Without a Python runtime to fall back on, the syntax error itself stops the game,
// so what the player says is why the game does not run.
TEST_F(PlayerTest, AfterTheScriptCompilersSyntaxErrorAPlayerWithoutPythonStopsWithIt) {
  writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "def update(:\n"));
  Player player(base, uploader, compileGameScripts);
  EXPECT_EQ(load(player),
            "Runtime: tavlo-script\n"
            "[Tavlo Script] main.py line 1, column 11: bracket is never closed\n"
            "Engine::start\n");
  EXPECT_EQ(player.engine()->scriptRuntime(), nullptr);
  EXPECT_EQ(tick(player).err, "[Tavlo] SyntaxError: bracket is never closed\n  in <module>, line 1 (main.py)\n");
}

}  // namespace
}  // namespace player_test
