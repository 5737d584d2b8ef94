// What a game's script stores outlives the run: the player writes "game.sav"
// beside itself as the game saves, so a killed player keeps what was saved, and
// once more at every end it sees (SIGTERM, SIGINT, a hang-up), so the last save is
// kept too; the next run's script reads the value back.

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"

namespace {

const std::pair<std::string, std::string> kSettings = {"settings.tavloproj",
                                                       R"({"experimental": {"runtime": "tavlo-script"}})"};

// Counts its runs in storage, saying how many came before; it says it saved in
// the tick after its save, which is written in the tick it was made in.
const std::vector<std::pair<std::string, std::string>> kCountingGame = {
    kSettings,
    {"main.py",
     "said = False\n"
     "\n"
     "def start():\n"
     "    runs = storage.load(\"runs\", 0)\n"
     "    print(\"runs before this one:\", runs)\n"
     "    storage.save(\"runs\", runs + 1)\n"
     "\n"
     "def update():\n"
     "    global said\n"
     "    if not said:\n"
     "        said = True\n"
     "        print(\"saved\")\n"}};

// Saves the number of each tick and says it, so the last line said is the last save.
const std::vector<std::pair<std::string, std::string>> kTickSavingGame = {
    kSettings,
    {"main.py",
     "def update():\n"
     "    storage.save(\"tick\", time.frame)\n"
     "    print(\"tick\", time.frame)\n"}};

std::string lastTickSaid(const std::string& out) {
  const std::vector<std::string> lines = linesOf(out);
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
    return line.starts_with("tick ");
  });
  return last == lines.rend() ? std::string() : last->substr(5);
}

TEST_F(PlayerProgram, ASaveOutlivesAKilledPlayerAndTheNextRunReadsIt) {
  writeGame(kCountingGame);
  const pid_t first = start({});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(waitForLine(first, "saved")) << readFile("stdout.txt") << readFile("stderr.txt");
  ASSERT_EQ(kill(first, SIGKILL), 0);
  finish(first);
  EXPECT_EQ(readFile("game.sav"), R"({"runs":{"t":"i","v":1}})");
  EXPECT_FALSE(std::filesystem::exists(path("game.sav.saving")));

  const PlayerRun next = run({"--ticks", "3"});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_TRUE(hasLine(next.out, "runs before this one: 1")) << next.out << next.err;
  EXPECT_EQ(readFile("game.sav"), R"({"runs":{"t":"i","v":2}})");
}

TEST_F(PlayerProgram, EveryEndThePlayerSeesKeepsTheLastSave) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // Nothing of the run before: its lines would answer this run's wait.
    for (const char* left : {"game.sav", "stdout.txt", "stderr.txt"}) std::filesystem::remove(path(left));
    writeGame(kTickSavingGame);
    const pid_t pid = start({});
    ASSERT_GT(pid, 0);
    // Past the first write, so the last saves wait for their interval.
    ASSERT_TRUE(waitForLine(pid, "tick 20")) << readFile("stdout.txt") << readFile("stderr.txt");
    ASSERT_EQ(kill(pid, signal), 0);
    const PlayerRun ended = finish(pid);
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::string last = lastTickSaid(ended.out);
    EXPECT_EQ(readFile("game.sav"), R"({"tick":{"t":"i","v":)" + last + "}}") << ended.out;
  }
}

TEST_F(PlayerProgram, AHangUpItWasStartedToIgnoreLeavesItPlaying) {
  // As nohup starts it: the terminal that closes takes the player with it no more.
  writeGame(kTickSavingGame);
  startIgnoring(SIGHUP);
  const pid_t pid = start({});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForLine(pid, "tick 10")) << readFile("stdout.txt") << readFile("stderr.txt");
  ASSERT_EQ(kill(pid, SIGHUP), 0);
  // A second of play after the hang-up, which would have ended it within a tick.
  EXPECT_TRUE(waitForLine(pid, "tick 40")) << readFile("stdout.txt") << readFile("stderr.txt");
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const PlayerRun ended = finish(pid);
  EXPECT_EQ(ended.status, 0) << ended.err;
}

}  // namespace
