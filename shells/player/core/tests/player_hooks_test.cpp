// The hooks a Tavlo Script game gets in the player, with the real compiler: the
// mechanics the settings list around the entry module's start, update and
// collision hooks, as the editor runs them, and bodies that move on every tick
// the gate allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shells/player/core/script_compiler.h"
#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

using tavlo_test::ZipWriter;

constexpr int kTicks = 22;
// The crate falls 2 pixels a tick (the first update sees it at 106) onto row 9
// of 16-pixel cells, where it rests from frame 18 on, hitting the row each tick.
constexpr int kStartY = 104;
constexpr int kFall = 2;
constexpr int kRestingY = 140;
constexpr int kFirstHitFrame = 18;

TEST_F(PlayerTest, MechanicsRunAroundMainsHooksAndBodiesMoveWhileTheGateAllows) {
  writePackage(ZipWriter()
                   .add("settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}, "mechanics": [
                        {"module": "pause", "hooks": {"gate": "running"}},
                        {"module": "walk", "hooks": {"update": "early", "start": true, "on_hit_tile": true}}]})")
                   .add("pause.py", "def running():\n    print('gate asked')\n    return True\n")
                   .add("walk.py",
                        "def start():\n    print('walk start')\n"
                        "def update():\n    print('walk update')\n"
                        "def on_hit_tile(e, hit):\n    print('walk hit')\n")
                   .add("main.py",
                        "starts = 0\n"
                        "updates = 0\n"
                        "crate = None\n"
                        "def start():\n"
                        "    global starts, crate\n"
                        "    starts = starts + 1\n"
                        "    level = world.spawn(map=GridMap(rows=10, columns=10, size=(16, 16)))\n"
                        "    for c in range(10):\n"
                        "        level.map.set(row=9, column=c, tile=(0, 0))\n"
                        "    crate = world.spawn(parent=level, body=GridBody(pos=(0, 100), size=(8, 8), "
                        "move=(0, 2)))\n"
                        "def update():\n"
                        "    global updates\n"
                        "    updates = updates + 1\n"
                        "    print('tick', time.frame, starts, updates, crate.y)\n"
                        "def on_hit_tile(e, hit):\n"
                        "    print('hit', time.frame, e == crate, hit.row, hit.column)\n"));
  Player player(base, uploader, compileGameScripts);
  load(player);
  testing::internal::CaptureStdout();
  for (int tick = 0; tick < kTicks; ++tick) player.updateFrame(TvInputData{});
  const std::string printed = testing::internal::GetCapturedStdout();

  // Expected: one start, the early mechanic's update before main's on every later
  // frame, the gate asked after the scripts, the crate 2 pixels lower each tick
  // until it lands, and the landing reported to the mechanic, then to main with the
  // crate and the tile row and column it hit.
  std::string expected = "walk start\n";
  for (int frame = 1; frame < kTicks; ++frame) {
    const int y = std::min(kStartY + kFall * frame, kRestingY);
    expected += "walk update\ntick " + std::to_string(frame) + " 1 " + std::to_string(frame) + " " +
                std::to_string(y) + ".0\ngate asked\n";
    if (frame >= kFirstHitFrame) expected += "walk hit\nhit " + std::to_string(frame) + " True 9 0\n";
  }
  EXPECT_EQ(printed, expected);
  EXPECT_FALSE(player.engine()->hasError);
}

}  // namespace
}  // namespace player_test
