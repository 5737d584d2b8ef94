// Parallel jobs: every index run once, results in their own slots, the thread cap kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "editor/base/parallel_jobs.h"

namespace tvu {
namespace {

// Tests that a parallel run covers each index exactly once and stays within its thread cap. Jobs
// write to slots chosen by their index, and the checks read those slots without locks after the
// call returns, so the call must wait for its jobs. The second test records thread ids instead.
TEST(ParallelJobs, RunsEveryIndexOnceIntoItsOwnSlot) {
  struct Case {
    size_t count;
    unsigned maxThreads;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {2, 4}, {1000, 4}, {1000, 1}, {1000, 0}, {7, 64}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> runs(c.count);
    std::vector<uint64_t> results(c.count, 0);
    runParallelJobs(c.count, c.maxThreads, [&](size_t i) {
      ++runs[i];
      // Never zero, so a slot that no job wrote stands out.
      results[i] = uint64_t{i} * i + 1;
    });
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(runs[i].load(), 1) << "index " << i << " of " << c.count << ", cap " << c.maxThreads;
      EXPECT_EQ(results[i], uint64_t{i} * i + 1) << "index " << i << " of " << c.count;
    }
  }
}

TEST(ParallelJobs, KeepsToTheThreadCap) {
  const std::thread::id caller = std::this_thread::get_id();
  // hardware_concurrency may return 0 when the count is unknown.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned cap : {0u, 1u, 2u, 4u}) {
    constexpr size_t kJobs = 2000;
    std::vector<std::thread::id> ranOn(kJobs);
    runParallelJobs(kJobs, cap, [&](size_t i) { ranOn[i] = std::this_thread::get_id(); });
    const std::set<std::thread::id> threads(ranOn.begin(), ranOn.end());
    // An upper bound only, as a few threads may take all the jobs. A cap of 0 counts as 1.
    EXPECT_LE(threads.size(), std::min<size_t>(cores, std::max(1u, cap))) << "cap " << cap;
    if (cap <= 1) {
      EXPECT_EQ(threads, std::set<std::thread::id>{caller}) << "cap " << cap;
    }
  }
  std::thread::id single;
  runParallelJobs(1, 4, [&](size_t) { single = std::this_thread::get_id(); });
  EXPECT_EQ(single, caller);
}

}  // namespace
}  // namespace tvu
