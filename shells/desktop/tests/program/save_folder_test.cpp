// Where a game's saves live on Linux: beside the program for its own "game.tavlo"
// in a folder the person may write; for a package named on the command line, or
// a program folder nobody may write (an installed package), in a folder of the
// game's own in $XDG_DATA_HOME/Tavlo/Games/, found by the game's project id.

#include <filesystem>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"

namespace {

// A game that says what it found of the keys "a" and "b", then keeps only its own
// key, counting its runs in it.
std::vector<std::pair<std::string, std::string>> keepingGame(const std::string& id, const std::string& key) {
  return {{"settings.tavloproj",
           R"({"meta": {"projectID": ")" + id + R"("}, "experimental": {"runtime": "tavlo-script"}})"},
          {"main.py",
           "def start():\n"
           "    print(\"kept a=\" + str(storage.load(\"a\", 0)) + \" b=\" + str(storage.load(\"b\", 0)))\n"
           "    mine = storage.load(\"" + key + "\", 0)\n"
           "    storage.clear()\n"
           "    storage.save(\"" + key + "\", mine + 1)\n"}};
}

std::string saved(const std::string& key, int value) {
  return R"({")" + key + R"(":{"t":"i","v":)" + std::to_string(value) + "}}";
}

TEST_F(PlayerProgram, EachGameKeepsItsSavesWhereThePersonMayWriteThem) {
  std::filesystem::create_directories(path("games"));
  writeGame(keepingGame("ID-A", "a"), "games/A.tavlo");
  writeGame(keepingGame("ID-B", "b"), "games/B.tavlo");
  writeGame(keepingGame("ID-C", "a"), "game.tavlo");
  struct Run {
    const char* what;
    std::vector<std::string> arguments;
    std::string found;  // the game's first line
    std::string file;   // where its saves are then, in the scratch folder
    std::string saves;
  };
  const std::vector<Run> runs = {
      {"a named package: a folder of its own by its id", {path("games/A.tavlo")}, "kept a=0 b=0",
       "data/Tavlo/Games/A ID-A/game.sav", saved("a", 1)},
      {"another id: another folder, none of the first's keys", {path("games/B.tavlo")}, "kept a=0 b=0",
       "data/Tavlo/Games/B ID-B/game.sav", saved("b", 1)},
      {"the first again: its own saves, which the other's clear left alone", {path("games/A.tavlo")},
       "kept a=1 b=0", "data/Tavlo/Games/A ID-A/game.sav", saved("a", 2)},
      {"the program's own game.tavlo in a folder it may write: beside it", {}, "kept a=0 b=0", "game.sav",
       saved("a", 1)},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    std::vector<std::string> arguments = run.arguments;
    arguments.insert(arguments.end(), {"--ticks", "2"});
    const PlayerRun ran = this->run(arguments);
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_TRUE(hasLine(ran.out, run.found)) << ran.out;
    EXPECT_EQ(readFile(run.file), run.saves);
    EXPECT_EQ(ran.err.find("Cannot save"), std::string::npos) << ran.err;
  }
  EXPECT_FALSE(std::filesystem::exists(path("games/game.sav")));

  // Copied under another name, the package takes its folder over, renamed for it.
  std::filesystem::copy_file(path("games/A.tavlo"), path("games/A (copy).tavlo"));
  const PlayerRun copied = run({path("games/A (copy).tavlo"), "--ticks", "2"});
  EXPECT_TRUE(hasLine(copied.out, "kept a=2 b=0")) << copied.out;
  EXPECT_EQ(readFile("data/Tavlo/Games/A (copy) ID-A/game.sav"), saved("a", 3));
  EXPECT_FALSE(std::filesystem::exists(path("data/Tavlo/Games/A ID-A")));
}

TEST_F(PlayerProgram, AProgramFolderNobodyMayWriteKeepsItsGamesSavesInTheirOwnFolder) {
  // As the installed package is run by a person: the program and its game in a folder of the system's.
  std::filesystem::create_directories(path("installed"));
  writeGame(keepingGame("ID-E", "a"), "installed/game.tavlo");
  if (!runFrom("installed", true)) GTEST_SKIP() << "no read-only folder can be made here";
  for (const std::string found : {"kept a=0 b=0", "kept a=1 b=0"}) {
    const PlayerRun ran = run({"--ticks", "2"});
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_TRUE(hasLine(ran.out, found)) << ran.out;
    EXPECT_EQ(ran.err.find("Cannot save"), std::string::npos) << ran.err;
  }
  EXPECT_EQ(readFile("data/Tavlo/Games/game ID-E/game.sav"), saved("a", 2));
  EXPECT_FALSE(std::filesystem::exists(path("installed/game.sav")));
}

// Played where it lay, then installed where nobody may write: the game goes on from
// the save it kept there, which stays as it was.
TEST_F(PlayerProgram, AGameWhoseSaveBesideItCannotBeWrittenGoesOnFromThatSave) {
  std::filesystem::create_directories(path("installed"));
  writeGame(keepingGame("ID-F", "a"), "installed/game.tavlo");
  const std::string played = saved("a", 4);
  writeFile("installed/game.sav", std::vector<std::uint8_t>(played.begin(), played.end()));
  if (!runFrom("installed", true)) GTEST_SKIP() << "no read-only folder can be made here";
  for (const std::string found : {"kept a=4 b=0", "kept a=5 b=0"}) {
    const PlayerRun ran = run({"--ticks", "2"});
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_TRUE(hasLine(ran.out, found)) << ran.out;
    EXPECT_EQ(ran.err.find("Cannot save"), std::string::npos) << ran.err;
  }
  EXPECT_EQ(readFile("data/Tavlo/Games/game ID-F/game.sav"), saved("a", 6));
  EXPECT_EQ(readFile("installed/game.sav"), played);
}

}  // namespace
