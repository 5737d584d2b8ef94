// The `time` and `screen` objects of the `tavlo` module: values read from the running
// engine and its settings, and their refusal of every write.
#include <gtest/gtest.h>

#include "shells/player/python/tests/python_fixture.h"

namespace python_test {
namespace {

// Imports `tavlo`; `show(f)` prints f() or the type and text of what it raised.
constexpr const char* kTavloShow =
    "import tavlo\n"
    "def show(f):\n"
    "    try:\n"
    "        print(f())\n"
    "    except Exception as e:\n"
    "        print(type(e).__name__ + ': ' + str(e))\n";

// The module body runs first, so poke's refusals come before start's line, both in the first tick;
// update waits for the second. Assignments and del are statements and can't stand in a lambda,
// hence the small named functions.
TEST_F(PythonPlayerTest, TimeFollowsTheEngineFrameInSinglePrecision) {
  std::unique_ptr<Player> player = startGame(
      {{"main.py", std::string(kTavloShow) +
                       "from tavlo import time\n"
                       "def start():\n    print(time.frame, time.fps, time.dt)\n"
                       "def update():\n    print(time.frame, time.t)\n"
                       "def poke():\n"
                       "    def fps(): time.fps = 60\n"
                       "    def other(): time.other = 1\n"
                       "    def gone(): del time.frame\n"
                       "    def unknown(): return time.nothing\n"
                       "    for f in (fps, other, gone, unknown): show(f)\n"
                       "poke()\n"}});
  // dt prints as 0.033333335, the single-precision neighbour of 1/30.
  EXPECT_EQ(tick(*player).out,
            "ValueError: read-only\nValueError: read-only\nValueError: read-only\n"
            "AttributeError: 'tavlo.Time' object has no attribute 'nothing'\n"
            "0 30 0.033333335\n");
  EXPECT_EQ(tick(*player).out, "1 0.033333335\n");
  // Two ticks have run, so these 43 show frames 2 to 44 and the next is frame 45, where t is 45 /
  // 30 = 1.5.
  for (int i = 2; i < 45; ++i) tick(*player);
  EXPECT_EQ(tick(*player).out, "45 1.5\n");
  EXPECT_FALSE(player->engine()->hasError);
}

TEST_F(PythonPlayerTest, ScreenIsTheSceneSizeOfTheSettings) {
  const std::string game = std::string(kTavloShow) +
                           "print(tavlo.screen.width, tavlo.screen.height)\n"
                           "def write(): tavlo.screen.width = 1\n"
                           "show(write)\n";
  // The size differs from the 320x180 seen without a settings file, so a default could not pass
  // for the setting.
  writeGame({{"settings.tavloproj", R"({"sceneSize": {"width": 640, "height": 360}})"}, {"main.py", game}});
  std::unique_ptr<Player> sized = makePythonPlayer();
  EXPECT_TRUE(load(*sized).starts_with("Scene size: 640x360\n"));
  EXPECT_EQ(tick(*sized).out, "640 360\nValueError: read-only\n");
  // The same script without a settings file. Its write fails inside show, so the module still runs
  // to its end.
  std::unique_ptr<Player> plain = startGame({{"main.py", game}});
  EXPECT_EQ(tick(*plain).out, "320 180\nValueError: read-only\n");
}

}  // namespace
}  // namespace python_test
