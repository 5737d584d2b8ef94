// What a game's script stores outlives the run: the player writes "game.sav"
// beside itself when it ends, after SIGTERM as after its last tick, and the next
// run's script reads the value back.

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"

namespace {

// Counts its runs in storage, saying how many came before.
const std::vector<std::pair<std::string, std::string>> kCountingGame = {
    {"settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})"},
    {"main.py",
     "def start():\n"
     "    runs = storage.load(\"runs\", 0)\n"
     "    print(\"runs before this one:\", runs)\n"
     "    storage.save(\"runs\", runs + 1)\n"
     "\n"
     "def update():\n"
     "    pass\n"}};

TEST_F(PlayerProgram, AStoredValueIsSavedOnSigtermAndReadByTheNextRun) {
  writeGame(kCountingGame);
  const pid_t first = start({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(waitForLine(first, "runs before this one: 0")) << readFile("stdout.txt") << readFile("stderr.txt");
  // Nothing is written while the game runs.
  EXPECT_FALSE(std::filesystem::exists(path("game.sav")));
  ASSERT_EQ(kill(first, SIGTERM), 0);
  const PlayerRun stopped = finish(first);
  ASSERT_EQ(stopped.status, 0) << stopped.err;
  EXPECT_EQ(readFile("game.sav"), R"({"runs":{"t":"i","v":1}})");

  const PlayerRun next = run({"--ticks", "3"});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_TRUE(hasLine(next.out, "runs before this one: 1")) << next.out << next.err;
  EXPECT_EQ(readFile("game.sav"), R"({"runs":{"t":"i","v":2}})");
}

}  // namespace
