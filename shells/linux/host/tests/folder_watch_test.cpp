// Watching a folder project with real inotify on the manual loop: changes
// reach the callback on the loop, bursts coalesce, and a second watch
// replaces the first.
#include <thread>

#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;
using tavlo_host_test::HostScratch;

// Each test opens a scratch folder as a project, registers a counting callback with watch and
// writes files into the folder. Changes are noticed outside the manual loop, so tests wait for
// caughtUp before advancing it and then check how often the callback ran. Loop time moves by the
// seconds passed to advance, not by the clock.
class FolderWatching : public HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    std::filesystem::create_directories(path("Game"));
    put(path("Game/settings.tavloproj"), "{}");
    project_ = HostFolderProject::open(path("Game"), path("data"));
    ASSERT_TRUE(project_);
  }
  // Waits until the changes just made have been posted to the loop, then runs the loop on.
  void settle(double seconds) {
    ASSERT_TRUE(tavlo_host_test::waitFor([&] { return project_->caughtUp(); }));
    loop_.advance(seconds);
  }

  // Declared before project_ and so destroyed after it: a project that is still watching does not
  // outlive its loop.
  ManualLoop loop_;
  std::unique_ptr<HostFolderProject> project_;
};

TEST_F(FolderWatching, OneOutsideWriteCallsOnce) {
  int calls = 0;
  project_->watch(loop_, [&] { ++calls; });
  ASSERT_TRUE(project_->isWatching());
  put(path("Game/main.py"), "print(1)\n");
  // Zero seconds is enough, as the first change is delivered without waiting out the latency.
  settle(0);
  EXPECT_EQ(calls, 1);
  loop_.advance(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(project_->scan().count("main.py"), 1u);
}

TEST_F(FolderWatching, ABurstOfWritesCoalesces) {
  int calls = 0;
  std::vector<double> times;
  project_->watch(loop_, [&] {
    ++calls;
    times.push_back(loop_.now());
  });
  for (int i = 0; i < 200; ++i) put(path("Game/main.py"), "print(" + std::to_string(i) + ")\n");
  settle(0);
  loop_.advance(1);
  EXPECT_GE(calls, 1);
  EXPECT_LE(calls, 3);
  // Calls lie at least kWatchLatency apart in loop time; the 1e-9 absorbs rounding in the
  // subtraction.
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], kWatchLatency - 1e-9);
}

TEST_F(FolderWatching, ASecondWatchReplacesTheFirst) {
  int first = 0;
  int second = 0;
  project_->watch(loop_, [&] { ++first; });
  project_->watch(loop_, [&] { ++second; });
  put(path("Game/main.py"), "x");
  settle(0);
  loop_.advance(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  project_->stopWatching();
  EXPECT_FALSE(project_->isWatching());
  put(path("Game/other.py"), "y");
  loop_.advance(1);
  EXPECT_EQ(second, 1);
}

TEST_F(FolderWatching, ADeliveryAfterTheProjectIsGoneDoesNothing) {
  int calls = 0;
  project_->watch(loop_, [&] { ++calls; });
  put(path("Game/main.py"), "x");
  // Waits without advancing, so the delivery is posted but has not run when the project is
  // destroyed.
  ASSERT_TRUE(tavlo_host_test::waitFor([&] { return project_->caughtUp(); }));
  project_.reset();
  loop_.advance(1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
