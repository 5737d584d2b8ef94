// The block writer and AudioTransport: start gate, draining, the full queue,
// and a bounded two-thread run that must deliver every published frame once,
// in order and untorn (also run under ThreadSanitizer by ./dev tsan).

#include "engine/audio_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// The host's storage, zeroed as a host creates it.
struct Host {
  std::unique_ptr<TvAudioBlocks> blocks = std::make_unique<TvAudioBlocks>();
  std::unique_ptr<TvAudioQueue> queue = std::make_unique<TvAudioQueue>();
  AudioBlockWriter writer{*blocks, *queue};
  AudioTransport transport{blocks.get(), queue.get()};
};

// Frame f of block k holds left = k * 1470 + f + 1, right = -left.
bool publishNumbered(AudioBlockWriter& writer, std::uint64_t firstNumber) {
  float* out = writer.nextBlock();
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) {
    out[2 * f] = static_cast<float>(firstNumber + f);
    out[2 * f + 1] = -static_cast<float>(firstNumber + f);
  }
  return writer.publish();
}

std::vector<float> pull(AudioTransport& transport, std::uint32_t frames) {
  std::vector<float> out(std::size_t{frames} * 2, 99.0f);
  transport.process(out.data(), frames);
  return out;
}

bool silent(const std::vector<float>& out, std::size_t fromFrame = 0) {
  for (std::size_t i = fromFrame * 2; i < out.size(); ++i) {
    if (out[i] != 0.0f) return false;
  }
  return true;
}

TEST(AudioTransport, StartsOnlyWithTwoBlocksQueued) {
  Host host;
  EXPECT_TRUE(silent(pull(host.transport, 512)));
  ASSERT_TRUE(publishNumbered(host.writer, 1));
  EXPECT_TRUE(silent(pull(host.transport, 512)));
  EXPECT_EQ(host.transport.rate(), 0.0);
  ASSERT_TRUE(publishNumbered(host.writer, 1 + kAudioBlockFrames));

  const std::vector<float> out = pull(host.transport, 2000);
  for (std::uint32_t f = 0; f < 2000; ++f) {
    ASSERT_EQ(out[2 * f], static_cast<float>(f + 1)) << f;
    ASSERT_EQ(out[2 * f + 1], -static_cast<float>(f + 1)) << f;
  }
  EXPECT_EQ(host.transport.rate(), 1.0);
  EXPECT_EQ(host.transport.getAvailableBufferedFrames(), 2 * kAudioBlockFrames - 2000);
}

TEST(AudioTransport, DrainingGivesSilenceAndWaitsForTwoMoreBlocks) {
  Host host;
  ASSERT_TRUE(publishNumbered(host.writer, 1));
  ASSERT_TRUE(publishNumbered(host.writer, 1 + kAudioBlockFrames));
  const std::vector<float> out = pull(host.transport, 3000);
  EXPECT_EQ(out[2 * 2939], 2940.0f);
  EXPECT_TRUE(silent(out, 2940));
  EXPECT_EQ(host.transport.rate(), 0.0);
  EXPECT_EQ(host.transport.getAvailableBufferedFrames(), 0);

  ASSERT_TRUE(publishNumbered(host.writer, 2941));
  EXPECT_TRUE(silent(pull(host.transport, 100)));
  ASSERT_TRUE(publishNumbered(host.writer, 2941 + kAudioBlockFrames));
  const std::vector<float> resumed = pull(host.transport, 100);
  EXPECT_EQ(resumed[0], 2941.0f);
  EXPECT_EQ(resumed[2 * 99], 3040.0f);
}

TEST(AudioTransport, WithoutStorageEveryCallIsSilent) {
  AudioTransport transport;
  EXPECT_TRUE(silent(pull(transport, 300)));
}

TEST(AudioTransport, FullQueueMixesIntoScratchAndKeepsSequenceContiguous) {
  Host host;
  const float* ring = host.blocks->samples[0];
  for (std::uint64_t k = 0; k < AudioBlockWriter::kMaxWaitingEntries; ++k) {
    EXPECT_EQ(host.writer.nextBlock(), host.blocks->samples[k % kAudioRingBlocks]);
    ASSERT_TRUE(publishNumbered(host.writer, 1 + k * kAudioBlockFrames));
  }
  EXPECT_EQ(queuedEntries(host.queue->writeIndex, host.queue->readIndex), 13u);

  // The 14th tick still gets a block to mix into, outside the ring, and is not announced.
  float* scratch = host.writer.nextBlock();
  EXPECT_TRUE(scratch < ring || scratch >= ring + kAudioRingBlocks * kAudioBlockSamples);
  EXPECT_FALSE(publishNumbered(host.writer, 999999));
  EXPECT_EQ(host.blocks->blocksWritten, 13u);
  EXPECT_EQ(host.blocks->nextBlock, 13u);
  EXPECT_EQ(queuedEntries(host.queue->writeIndex, host.queue->readIndex), 13u);
  for (std::uint64_t k = 0; k < 13; ++k) EXPECT_EQ(host.queue->entries[k].sequence, k);

  // Once the reader takes a block, the next tick is block 13 again.
  pull(host.transport, 1);
  ASSERT_TRUE(publishNumbered(host.writer, 1 + 13 * kAudioBlockFrames));
  EXPECT_EQ(host.queue->entries[13].sequence, 13u);
  std::vector<float> out = pull(host.transport, 14 * kAudioBlockFrames - 1);
  for (std::uint32_t f = 0; f + 1 < 14 * kAudioBlockFrames; ++f) ASSERT_EQ(out[2 * f], static_cast<float>(f + 2)) << f;
}

TEST(AudioTransport, RingWrapsAroundOverManyBlocks) {
  Host host;
  std::uint64_t next = 1;
  std::vector<float> heard;
  for (int tick = 0; tick < 100; ++tick) {
    ASSERT_TRUE(publishNumbered(host.writer, next));
    next += kAudioBlockFrames;
    const std::vector<float> out = pull(host.transport, tick % 3 == 0 ? 1000 : 1700);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  float expected = 1.0f;
  for (std::size_t f = 0; f < heard.size() / 2; ++f) {
    if (heard[2 * f] == 0.0f) continue;
    ASSERT_EQ(heard[2 * f], expected) << f;
    expected += 1.0f;
  }
  EXPECT_GT(expected, 90.0f * kAudioBlockFrames);
}

// A producer publishes numbered blocks at an irregular pace; a consumer pulls
// random amounts, and once stops pulling until the producer has found the
// queue full and dropped a tick. Every frame of every published block must come
// out once, in order, with both sides matching. The pauses only vary the
// interleaving; nothing waits on the clock but the deadline, which turns a
// hang into a failure.
TEST(AudioTransport, TwoThreadsDeliverEveryPublishedFrameInOrder) {
  constexpr std::uint64_t kBlocks = 400;
  constexpr std::uint64_t kLastNumber = kBlocks * kAudioBlockFrames;
  constexpr std::uint64_t kStallAfterFrame = 50 * kAudioBlockFrames;
  constexpr std::uint32_t kMaxProducerPauseUs = 2000;
  constexpr std::uint32_t kMaxConsumerPauseUs = 1000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  Host host;
  std::atomic<bool> consumerDone = false;
  std::atomic<std::uint64_t> dropped = 0;

  std::thread producer([&] {
    std::mt19937 random(7);
    std::uint64_t published = 0;
    while (!consumerDone.load()) {
      if (published < kBlocks) {
        if (publishNumbered(host.writer, 1 + published * kAudioBlockFrames)) {
          ++published;
        } else {
          dropped.fetch_add(1);
        }
      } else {
        // Silence after the last numbered block, so the reader always gets past the start gate.
        std::fill_n(host.writer.nextBlock(), kAudioBlockSamples, 0.0f);
        host.writer.publish();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % kMaxProducerPauseUs));
    }
  });

  std::mt19937 random(11);
  std::vector<float> out(4096 * 2);
  std::uint64_t expected = 1;
  bool stalled = false;
  bool inOrder = true;
  std::uint64_t badFrame = 0;
  while (expected <= kLastNumber && inOrder && std::chrono::steady_clock::now() < deadline) {
    const std::uint32_t frames = 64 + random() % (4096 - 64 + 1);
    host.transport.process(out.data(), frames);
    for (std::uint32_t f = 0; f < frames && inOrder; ++f) {
      const float left = out[2 * f], right = out[2 * f + 1];
      if (left == 0.0f && right == 0.0f) continue;
      if (left != static_cast<float>(expected) || right != -left) {
        inOrder = false;
        badFrame = expected;
      }
      ++expected;
    }
    if (!stalled && expected > kStallAfterFrame) {
      const std::uint64_t droppedBefore = dropped.load();
      while (dropped.load() == droppedBefore && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      stalled = dropped.load() > droppedBefore;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % kMaxConsumerPauseUs));
  }
  consumerDone = true;
  producer.join();

  EXPECT_TRUE(inOrder) << "frame " << badFrame << " out of order or torn";
  EXPECT_EQ(expected, kLastNumber + 1) << "deadline passed before the last frame";
  EXPECT_TRUE(stalled) << "the producer never found the queue full while the consumer waited";
}

}  // namespace
