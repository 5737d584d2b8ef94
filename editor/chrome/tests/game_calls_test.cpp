// Runs the C11 unit that calls the game and autosave families as a host does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// C linkage makes these names match the functions in the C unit. The signatures are repeated by
// hand, so they must change together with the C definitions.
extern "C" int tvuGameCallsInC(void);
extern "C" int tvuAutosaveCallsInC(const char* folder);
extern "C" int tvuGameRunCallsInC(void);
extern "C" int tvuGamePictureCallsInC(void);

namespace {

TEST(GameCalls, TheFileMapAndProjectQueriesFromC) { EXPECT_EQ(tvuGameCallsInC(), 0) << "line of the failed check"; }

TEST(GameCalls, TheRunAndInputCallsFromC) { EXPECT_EQ(tvuGameRunCallsInC(), 0) << "line of the failed check"; }

TEST(GameCalls, ThePictureSoundTimeTravelAndEffectCallsFromC) {
  EXPECT_EQ(tvuGamePictureCallsInC(), 0) << "line of the failed check";
}

TEST(GameCalls, TheAutosaveTimerAndAtomicWriteFromC) {
  // Falls back to /tmp when the variable is not set. The process id in the folder name keeps runs
  // at the same time apart.
  const char* base = std::getenv("TEST_TMPDIR");
  const std::filesystem::path folder =
      std::filesystem::path(base ? base : "/tmp") / ("game-calls-" + std::to_string(::getpid()));
  // The folder has to exist first, because the C function only builds a file path inside it.
  std::filesystem::create_directories(folder);
  EXPECT_EQ(tvuAutosaveCallsInC(folder.c_str()), 0) << "line of the failed check";
  std::filesystem::remove_all(folder);
}

}  // namespace
