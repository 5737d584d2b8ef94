// The autosave timer's decisions over edit times, and the editor's atomic write
// with its fault switch.
#include "editor/project/autosave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/project/atomic_write.h"

namespace {

using tvu::files::Autosave;

// Later edits push the save back: the last one at 0.6 plus half a second gives 1.1. With nothing
// to save, the wake time is 0.
TEST(Autosave, ASaveIsDueHalfASecondAfterTheLastEdit) {
  Autosave timer;
  EXPECT_FALSE(timer.due(0));
  EXPECT_EQ(timer.wakeTime(0), 0);
  for (const double t : {0.0, 0.3, 0.6}) timer.changed(t);
  EXPECT_DOUBLE_EQ(timer.wakeTime(0.7), 1.1);
  EXPECT_FALSE(timer.due(1.09));
  EXPECT_TRUE(timer.due(1.1));
}

// Edits 0.2 seconds apart never leave the half-second pause, so the upper bound has to end the
// wait: first edit at 0 plus 8 seconds.
TEST(Autosave, SteadyEditingIsSavedEightSecondsAfterTheFirstEdit) {
  Autosave timer;
  double t = 0;
  for (; t < 8.0; t += 0.2) {
    timer.changed(t);
    EXPECT_FALSE(timer.due(t)) << t;
  }
  timer.changed(t);
  EXPECT_TRUE(timer.due(8.0));
}

// While busy, the wake time is half a second from now, 1 + 0.5, so the caller keeps looking. The
// old edit stays due and is saved once busy clears.
TEST(Autosave, BusyPostponesAndThenTheSaveIsDueAtOnce) {
  Autosave timer;
  timer.changed(0);
  timer.busy = true;
  EXPECT_FALSE(timer.due(1));
  EXPECT_DOUBLE_EQ(timer.wakeTime(1), 1.5);
  timer.busy = false;
  EXPECT_TRUE(timer.due(1));
}

TEST(Autosave, EditsWhileSavingStayPendingWithTheBoundFromTheLatest) {
  Autosave timer;
  timer.changed(0);
  timer.changed(1);
  timer.changed(2);
  // begin returns the edit count it covers, here 3, and that number must be handed back to
  // finished or failed.
  EXPECT_EQ(timer.begin(), 3u);
  EXPECT_FALSE(timer.due(100));  // in flight
  timer.changed(9);
  // Only edits up to 3 are written now. The fourth, made during the save, stays pending, and its
  // time 9 starts a new eight-second bound.
  timer.finished(3);
  EXPECT_TRUE(timer.pending());
  EXPECT_EQ(timer.edits, 4u);
  EXPECT_DOUBLE_EQ(timer.firstUnsaved, 9);
  timer.changed(9.4);
  // 9.4 + 0.5 = 9.9 comes before the bound at 9 + 8 = 17, so the pause decides.
  EXPECT_DOUBLE_EQ(timer.wakeTime(9.5), 9.9);

  timer.finished(timer.begin());
  EXPECT_FALSE(timer.pending());
}

// The edit at 10 would be due at once when the save fails at 20. The retry delay holds it until 20
// + 5 = 25.
TEST(Autosave, AFailedSaveIsRetriedNoSoonerThanFiveSecondsLater) {
  Autosave timer;
  timer.changed(10);
  const uint32_t generation = timer.begin();
  timer.failed(generation, 20);
  EXPECT_TRUE(timer.pending());
  EXPECT_FALSE(timer.due(24.9));
  EXPECT_TRUE(timer.due(25));
}

// Adding 1 to the largest count gives 0, which equals written and would look as if nothing were
// pending. The counter therefore moves on to 1.
TEST(Autosave, TheEditCounterSkipsTheWrittenGenerationWhenItWraps) {
  Autosave timer;
  timer.edits = 0xFFFFFFFFu;
  timer.written = 0;
  timer.changed(0);
  EXPECT_EQ(timer.edits, 1u);
  EXPECT_TRUE(timer.pending());

  Autosave zero;
  EXPECT_EQ(zero.begin(), 0u);
  // Generation 0 is a valid result of begin, yet saving is not 0, so it must not be compared
  // directly with the returned number.
  EXPECT_EQ(zero.saving, 1u);
}

// Gives each test a folder of its own, named after the process and the test, so tests running side
// by side do not meet.
class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("autosave-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The fault outlives the test object. One left set would fail the first write of a later test
    // in the same process.
    tvu::files::setWriteFault(tvu::files::WriteFault::None);
    std::filesystem::remove_all(folder_);
  }
  std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
};

// Null is fine with length 0 and gives an empty file. With a length it is refused before the
// target or its ".saving" neighbour is made.
TEST_F(AtomicWrite, NullDataWritesOnlyAnEmptyFile) {
  const std::string empty = (folder_ / "empty").string();
  EXPECT_TRUE(tvu::files::writeFileAtomic(empty.c_str(), nullptr, 0));
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
  const std::string never = (folder_ / "never").string();
  EXPECT_FALSE(tvu::files::writeFileAtomic(never.c_str(), nullptr, 10));
  EXPECT_FALSE(std::filesystem::exists(never));
  EXPECT_FALSE(std::filesystem::exists(never + ".saving"));
}

TEST_F(AtomicWrite, TheFaultSwitchFailsOneWriteAndKeepsTheOldTarget) {
  const std::string out = (folder_ / "out.tavlo").string();
  const uint8_t bytes[] = "0123456789";
  ASSERT_TRUE(tvu::files::writeFileAtomic(out.c_str(), bytes, 3));
  // In both cases the old three bytes remain and the temporary file is gone.
  for (const auto fault : {tvu::files::WriteFault::HalfWritten, tvu::files::WriteFault::BeforeRename}) {
    tvu::files::setWriteFault(fault);
    EXPECT_FALSE(tvu::files::writeFileAtomic(out.c_str(), bytes, 10));
    EXPECT_EQ(read(out), "012");
    EXPECT_FALSE(std::filesystem::exists(out + ".saving"));
  }
  // One-shot: the next write goes through.
  EXPECT_TRUE(tvu::files::writeFileAtomic(out.c_str(), bytes, 10));
  EXPECT_EQ(read(out), "0123456789");
}

// Two calls with bad arguments return false but leave the fault set. The first valid write uses it
// up and fails, and the same write then succeeds.
TEST_F(AtomicWrite, ArgumentChecksDoNotTakeTheFault) {
  const std::string out = (folder_ / "out").string();
  tvu::files::setWriteFault(tvu::files::WriteFault::BeforeRename);
  EXPECT_FALSE(tvu::files::writeFileAtomic(nullptr, nullptr, 0));
  EXPECT_FALSE(tvu::files::writeFileAtomic(out.c_str(), nullptr, 1));
  EXPECT_FALSE(tvu::files::writeFileAtomic(out.c_str(), reinterpret_cast<const uint8_t*>("x"), 1));
  EXPECT_TRUE(tvu::files::writeFileAtomic(out.c_str(), reinterpret_cast<const uint8_t*>("x"), 1));
}

}  // namespace
