// tavlo-project run: the arena demo runs its 300 ticks, a syntax error fails with
// its problem line, and a run's console, error, state and storage are printed and kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/zip/zip_archive.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-project/tests/tool_run.h"
#include "tools/tavlo-project/run_command.h"

namespace {

namespace fs = std::filesystem;

using tavlo_project_test::Result;
using tavlo_project_test::run;

// Each test gets its own scratch folder with a game folder in it, writes main.py there (the arena
// demo test uses TAVLO_DEMO_GAME instead), and passes a command line to run(), which calls the
// tool in this process and returns its status and both output streams. The checks then compare
// exit codes and exact pieces of the printed text. Because the text is matched literally, a change
// to the printed format or to line positions in the small scripts has to be carried into these
// tests.
class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    // The process id and the test's name keep tests running at the same time out of each other's
    // folders.
    folder_ = fs::path(base ? base : "/tmp") /
              ("project-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so files left under the same name are cleared first.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "game");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the tool reads it. A second write of the same name replaces the first.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / "game" / name, std::ios::binary) << text;
  }
  std::string game() const { return (folder_ / "game").string(); }

  fs::path folder_;
};

// Frames count from 0, so 300 ticks end at frame 299.
TEST_F(RunCommand, TheArenaDemoRunsThreeHundredTicks) {
  const Result result = run({"run", TAVLO_DEMO_GAME, "--ticks", "300"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.ends_with("state running frame 299\n")) << result.out;
  EXPECT_EQ(result.out.find("problem"), std::string::npos) << result.out;
}

TEST_F(RunCommand, ASyntaxErrorPrintsItsProblemAndExitsOne) {
  write("main.py", "def update(:\n  pass\n");
  const Result result = run({"run", game()});
  EXPECT_EQ(result.status, tavlo_project::kExitGameFailed);
  EXPECT_NE(result.out.find("problem 0 main:1: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nerror SyntaxError: "), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with("state failed frame 0\n")) << result.out;
}

TEST_F(RunCommand, PrintsMergeAFailureSaysWhereAndTheStorageIsSaved) {
  write("main.py",
        "def start():\n  storage.save(\"best\", 3)\ndef update():\n  print(\"tick\")\n"
        "def later():\n  return 1 / 0\n");
  const Result quiet = run({"run", game(), "--ticks", "5", "--save", (folder_ / "out.tavlo").string()});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_NE(quiet.out.find("print 1-4 x4 main:4: tick\n"), std::string::npos) << quiet.out;
  EXPECT_TRUE(quiet.out.ends_with("state running frame 4\n")) << quiet.out;
  std::ifstream saved(folder_ / "out.tavlo", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bytes);
  ASSERT_TRUE(archive.has_value());
  const std::optional<std::vector<uint8_t>> storage = archive->read("storage.json");
  ASSERT_TRUE(storage.has_value());
  EXPECT_EQ(std::string(storage->begin(), storage->end()), R"({"best":{"t":"i","v":3}})");

  write("main.py", "def update():\n  later()\ndef later():\n  return 1 / 0\n");
  const Result failed = run({"run", game()});
  EXPECT_EQ(failed.status, tavlo_project::kExitGameFailed);
  EXPECT_NE(failed.out.find("problem 1 main:4: division by zero\n  in later(), called by update()\n"),
            std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("\nerror ZeroDivisionError: "), std::string::npos);
  EXPECT_TRUE(failed.out.ends_with("state failed frame 1\n")) << failed.out;
}

TEST_F(RunCommand, WrongArgumentsGiveTheUsage) {
  write("main.py", "def update():\n  pass\n");
  // Zero, a word, a negative number and a number beyond 32 bits must all be refused as usage
  // errors.
  for (const char* ticks : {"0", "x", "-1", "99999999999"}) {
    const Result result = run({"run", game(), "--ticks", ticks});
    EXPECT_EQ(result.status, tavlo_project::kExitUsage) << ticks;
  }
  EXPECT_EQ(run({"run", game(), "--fast"}).status, tavlo_project::kExitUsage);
  // A missing game folder is expected to give kExitFailed, not the usage status, since the
  // arguments themselves are well formed.
  EXPECT_EQ(run({"run", (folder_ / "missing").string()}).status, tavlo_project::kExitFailed);
}

}  // namespace
