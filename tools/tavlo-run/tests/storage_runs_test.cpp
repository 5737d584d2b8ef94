// Games that keep values between runs through `tavlo-run --storage DIR`: what
// DIR/storage.json holds after a run and what the next run reads from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"
#include "tools/tavlo-run/tests/command_run.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run {
namespace {

using tavlo_run_test::readText;
using tavlo_run_test::ScratchFolder;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so values last across the runs of one test but do
// not reach the next test.
class StorageRun : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(storage); }

  // Runs main.py for the ticks with the storage folder; the exit status, with stdout and stderr kept.
  int run(std::string_view main, int ticks = 1) {
    // Each call replaces main.py and leaves the storage folder alone, so the next run can be a
    // different script over the same values.
    root.write("game/main.py", main);
    const std::vector<std::string> words = {(root / "game").string(), "--ticks", std::to_string(ticks),
                                            "--storage", storage.string()};
    const tavlo_run_test::CommandRun run = tavlo_run_test::runCommand(words);
    printed = run.printed;
    messages = run.messages;
    return run.status;
  }
  std::string stored() { return readText(storage / "storage.json"); }

  // root has to be declared before storage, whose initialiser uses it.
  ScratchFolder root;
  std::filesystem::path storage = root / "store";
  std::string printed;
  std::string messages;
};

TEST_F(StorageRun, ASavedValueIsWrittenAndReadByTheNextRun) {
  EXPECT_EQ(run("def start():\n    storage.save('best', 1200)\n"), 0) << messages;
  // Each value is stored with a tag for its type, here i for an int.
  EXPECT_EQ(stored(), R"({"best":{"t":"i","v":1200}})");

  // A missing key gives None, or the second argument when there is one. This run saves only
  // volume, so the next one also shows that best survives it.
  EXPECT_EQ(run("def start():\n"
                "    print(storage.load('best'), storage.load('nope'), storage.load('nope', 5))\n"
                "    storage.save('volume', 0.1)\n"),
            0)
      << messages;
  EXPECT_EQ(printed, "Engine::start\n1200 None 5\n");

  EXPECT_EQ(run("def start():\n    print(storage.load('volume'), storage.has('best'))\n"), 0) << messages;
  EXPECT_EQ(printed, "Engine::start\n0.1 True\n");
}

TEST_F(StorageRun, ARefusedValueStopsTheRunAndKeepsWhatWasSavedBefore) {
  const struct {
    const char* value;
    const char* error;
  } cases[] = {
      {"None", "error at tick 1: TypeError: storage.save: value must be int, float, str or bool\n"},
      {"math.inf",
       "error at tick 1: TypeError: storage.save: value must be a finite number (inf and nan cannot be saved)\n"},
  };
  for (const auto& c : cases) {
    // Both cases share one folder, so the file of the first must not satisfy the check of the
    // second.
    std::filesystem::remove(storage / "storage.json");
    // The good value is saved in tick 0 and the refused one in tick 1, so the file must still be
    // written when an error ends the run.
    EXPECT_EQ(run("def start():\n    storage.save('k', 1)\n"
                  "def update():\n    storage.save('k', " +
                      std::string(c.value) + ")\n",
                  3),
              1)
        << c.value;
    EXPECT_THAT(messages, HasSubstr(c.error));
    EXPECT_EQ(stored(), R"({"k":{"t":"i","v":1}})") << c.value;
  }
}

TEST_F(StorageRun, AClearedStorageIsWrittenEmpty) {
  EXPECT_EQ(run("def start():\n    storage.save('a', 'x')\n    storage.save('b', True)\n"), 0) << messages;
  EXPECT_EQ(run("def start():\n    storage.clear()\n"), 0) << messages;
  // The file stays and holds an empty object, not the two old values.
  EXPECT_EQ(stored(), "{}");
}

}  // namespace
}  // namespace tavlo_run
