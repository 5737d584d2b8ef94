// A tick that never ends, in either runtime: it is stopped once it has run longer
// than a person waits for a game and reported as the game's error, so the player
// still ends at its tick count or at a signal, with every save made before it kept.

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"

namespace {

// Saves each tick's number, then loops for good in tick 20.
const std::string kStuckUpdate =
    "def update():\n"
    "    storage.save(\"tick\", time.frame)\n"
    "    print(\"tick \" + str(time.frame))\n"
    "    if time.frame == 20:\n"
    "        while True:\n"
    "            pass\n";

constexpr const char* kStopped =
    "This frame ran for more than 2 seconds, so the game was stopped: is there a loop that never ends?";

struct Runtime {
  const char* name;
  std::vector<std::pair<std::string, std::string>> game;
};

const std::vector<Runtime> kRuntimes = {
    {"Tavlo Script",
     {{"settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})"}, {"main.py", kStuckUpdate}}},
    {"Python", {{"main.py", "from tavlo import *\n\n" + kStuckUpdate}}},
    // The error the stop raises, caught by the game, which then goes on: the tick still ran too long.
    {"Python, the stop caught",
     {{"main.py",
       "from tavlo import *\n\n"
       "def update():\n"
       "    storage.save(\"tick\", time.frame)\n"
       "    print(\"tick \" + str(time.frame))\n"
       "    if time.frame == 20:\n"
       "        try:\n"
       "            while True:\n"
       "                pass\n"
       "        except Exception:\n"
       "            print(\"went on\")\n"}}},
};

bool saidStopped(const std::string& err) { return err.find(kStopped) != std::string::npos; }

TEST_F(PlayerProgram, AStuckTickIsStoppedAndItsTickCountStillEndsThePlayer) {
  for (const Runtime& runtime : kRuntimes) {
    SCOPED_TRACE(runtime.name);
    std::filesystem::remove(path("game.sav"));
    writeGame(runtime.game);
    const PlayerRun ran = run({"--ticks", "30"});
    // A counted run whose game stopped on an error.
    EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
    EXPECT_TRUE(saidStopped(ran.err)) << ran.err;
    EXPECT_EQ(readFile("game.sav"), R"({"tick":{"t":"i","v":20}})");
  }
}

TEST_F(PlayerProgram, ASignalEndsAPlayerWhoseTickIsStuckWithItsSavesKept) {
  for (const Runtime& runtime : kRuntimes) {
    SCOPED_TRACE(runtime.name);
    for (const char* left : {"game.sav", "stdout.txt", "stderr.txt"}) std::filesystem::remove(path(left));
    writeGame(runtime.game);
    const pid_t pid = start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForLine(pid, "tick 20")) << readFile("stdout.txt") << readFile("stderr.txt");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const PlayerRun ended = finish(pid);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_TRUE(saidStopped(ended.err)) << ended.err;
    EXPECT_EQ(readFile("game.sav"), R"({"tick":{"t":"i","v":20}})");
  }
}

}  // namespace
