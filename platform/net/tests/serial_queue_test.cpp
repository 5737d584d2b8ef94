// The serial queue: order, one thread, synchronous work and shutting down.
#include "platform/net/serial_queue.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/secure_random.h"

namespace tavlo_net {
namespace {

TEST(SerialQueue, WorkFromManyThreadsRunsInPostOrderOnOneThread) {
  auto queue = SerialQueue::make();
  std::vector<int> seen;
  std::vector<std::thread::id> threads;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        queue->post([&, t, i] {
          seen.push_back(t * 1000 + i);
          threads.push_back(std::this_thread::get_id());
        });
      }
    });
  }
  for (auto& p : posters) p.join();
  bool onQueue = false;
  EXPECT_TRUE(queue->sync([&] { onQueue = queue->isCurrent(); }));
  EXPECT_TRUE(onQueue);
  EXPECT_FALSE(queue->isCurrent());
  ASSERT_EQ(seen.size(), 400u);
  // Each poster's work keeps its own order.
  std::vector<int> last(4, -1);
  for (int v : seen) {
    EXPECT_GT(v % 1000, last[v / 1000]);
    last[v / 1000] = v % 1000;
  }
  for (auto id : threads) EXPECT_EQ(id, threads.front());
}

TEST(SerialQueue, AWatchedDescriptorWakesTheLoop) {
  auto queue = SerialQueue::make();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  std::mutex lock;
  std::condition_variable signal;
  std::string got;
  queue->sync([&] {
    queue->watch(pipeFds[0], POLLIN, [&](short) {
      char c;
      if (::read(pipeFds[0], &c, 1) == 1) {
        std::lock_guard<std::mutex> guard(lock);
        got += c;
        signal.notify_one();
      }
      queue->unwatch(pipeFds[0]);
    });
  });
  ASSERT_EQ(::write(pipeFds[1], "ab", 2), 2);
  {
    std::unique_lock<std::mutex> guard(lock);
    ASSERT_TRUE(signal.wait_for(guard, std::chrono::seconds(20), [&] { return !got.empty(); }));
  }
  // One byte a call, and the handler removed itself after the first.
  queue->sync([] {});
  std::lock_guard<std::mutex> guard(lock);
  EXPECT_EQ(got, "a");
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

TEST(SerialQueue, AShutDownQueueRefusesWorkAndSyncReturns) {
  auto queue = SerialQueue::make();
  int ran = 0;
  queue->post([&] { ++ran; });
  queue->shutdown();
  EXPECT_FALSE(queue->post([&] { ++ran; }));
  EXPECT_FALSE(queue->sync([&] { ++ran; }));
  EXPECT_LE(ran, 1);
  // Shutting down from the queue's own thread must not join itself.
  auto self = SerialQueue::make();
  EXPECT_TRUE(self->sync([&] { self->shutdown(); }));
  EXPECT_FALSE(self->post([] {}));
}

TEST(SecureRandom, FillsEveryByte) {
  // 100 KiB takes getrandom more than one call; all-zero output would mean bytes were skipped.
  std::vector<uint8_t> bytes(100 * 1024, 0);
  ASSERT_TRUE(secureRandom(bytes.data(), bytes.size()));
  size_t zeros = 0;
  for (size_t i = bytes.size() - 4096; i < bytes.size(); ++i) zeros += bytes[i] == 0;
  EXPECT_LT(zeros, 100u);
  EXPECT_TRUE(secureRandom(nullptr, 0));
}

}  // namespace
}  // namespace tavlo_net
