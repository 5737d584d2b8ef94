// Collision hooks in Python games: a body falling onto two tagged cells and one body
// running into another, the argument objects reused from hit to hit, hooks that are
// absent and a hook that raises.
#include <gtest/gtest.h>

#include "shells/player/python/tests/python_fixture.h"

namespace python_test {
namespace {

// A 4 x 4 map of 8-pixel cells whose bottom row holds a cell of tag 1 and one of tag
// 2; a 16-pixel-wide body falls onto both, and body `a` runs right into body `b`.
constexpr const char* kLevel =
    "from tavlo import *\n"
    "def start():\n"
    "    level = world.spawn(name='level', map=GridMap(rows=4, columns=4, size=(8, 8)))\n"
    "    level.map.set(row=3, column=0, tag=1)\n"
    "    level.map.set(row=3, column=1, tag=2)\n"
    "    parts = [world.spawn(name='faller', body=GridBody(pos=(0, 8), size=(16, 8), move=(0, 4), tag=5, mask=(1, 2))),\n"
    "             world.spawn(name='a', body=GridBody(pos=(40, 0), size=(4, 4), move=(4, 0), tag=3, mask=(0,))),\n"
    "             world.spawn(name='b', body=GridBody(pos=(50, 0), size=(4, 4), tag=0))]\n"
    "    for part in parts:\n"
    "        part.parent = level\n";

TEST_F(PythonPlayerTest, TileHooksReuseTheirArgumentsAndBodyHooksRunPerHit) {
  std::unique_ptr<Player> player = startGame({{"main.py", std::string(kLevel) +
                                                              "seen = []\n"
                                                              "def update():\n"
                                                              "    seen.clear()\n"
                                                              "def on_hit_tile(e, hit):\n"
                                                              "    if seen:\n"
                                                              "        print('same', seen[0][0] is e, seen[0][1] is hit)\n"
                                                              "    seen.append((e, hit))\n"
                                                              "    print('tile', e.name, hit.row, hit.column, hit.tag)\n"
                                                              "    try:\n"
                                                              "        hit.row = 1\n"
                                                              "    except ValueError as error:\n"
                                                              "        print(error)\n"
                                                              "def on_hit_body(a, b):\n"
                                                              "    print('body', a.name, b.name)\n"}});
  std::string printed;
  for (int i = 0; i < 4; ++i) printed += tick(*player).out;
  ASSERT_FALSE(player->engine()->hasError) << player->engine()->error.message;
  // `a` reaches `b` first and keeps pushing; the faller lands on both cells a tick
  // later and rests on them. Within a tick both tile hits share their objects.
  const std::string landing = "tile faller 3 0 1\nread-only\nsame True True\ntile faller 3 1 2\nread-only\n";
  EXPECT_EQ(printed, "body a b\n" + landing + "body a b\n" + landing + "body a b\n");
}

TEST_F(PythonPlayerTest, AbsentHooksAreSkippedAndARaisingHookEndsTheGameWithItsRecord) {
  std::unique_ptr<Player> player = startGame({{"main.py", std::string(kLevel) +
                                                              "def update():\n"
                                                              "    print('tick')\n"
                                                              "def on_hit_body(a, b):\n"
                                                              "    raise KeyError('crash')\n"}});
  std::string printed;
  for (int i = 0; i < 4 && !player->engine()->hasError; ++i) printed += tick(*player).out;
  ASSERT_TRUE(player->engine()->hasError);
  EXPECT_STREQ(player->engine()->error.type, "KeyError");
  EXPECT_STREQ(player->engine()->error.message, "crash");
  EXPECT_NE(printed.find("KeyError: 'crash'"), std::string::npos) << printed;
  EXPECT_EQ(tick(*player).out.find("tick"), std::string::npos);
}

}  // namespace
}  // namespace python_test
