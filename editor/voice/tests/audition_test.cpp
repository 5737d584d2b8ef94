// The preview voice: its commands and mix on one thread with mix called by hand,
// then the main thread and an audio thread at once (run under ThreadSanitizer by
// ./dev tsan, and under AddressSanitizer with the leak checker by ./dev test).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "editor/voice/audition.h"
#include "editor/sound/tests/largest_allocation.h"

namespace tvu::sound {
namespace {

std::shared_ptr<Clip> constantClip(size_t frames, float value) {
  auto clip = std::make_shared<Clip>();
  clip->samples.assign(frames * 2, value);
  return clip;
}

// A clip whose frame i holds i on the left and -i on the right, so mixed output
// tells which frames were played.
std::shared_ptr<Clip> countingClip(size_t frames) {
  auto clip = std::make_shared<Clip>();
  for (size_t i = 0; i < frames; ++i) {
    clip->samples.push_back(static_cast<float>(i));
    clip->samples.push_back(-static_cast<float>(i));
  }
  return clip;
}

TEST(Audition, PlayingAndPositionFromTheMomentPlayReturns) {
  Audition voice;
  EXPECT_FALSE(voice.playing());
  EXPECT_EQ(voice.position(), 0u);
  const auto clip = countingClip(100);
  const uint32_t id = voice.play(clip, 40, 7);
  EXPECT_EQ(id, 1u);
  EXPECT_TRUE(voice.playing());
  EXPECT_EQ(voice.position(), 40u);
  EXPECT_EQ(voice.lastVoice(), 7u);
  EXPECT_EQ(voice.lastClip(), clip);

  std::vector<float> out(2 * 10, 0.0f);
  voice.mix(out.data(), 10);
  EXPECT_EQ(out[0], 40.0f);
  EXPECT_EQ(out[1], -40.0f);
  EXPECT_EQ(out[18], 49.0f);
  EXPECT_EQ(voice.position(), 50u);
  EXPECT_TRUE(voice.playing());

  voice.stop();
  EXPECT_FALSE(voice.playing());
  EXPECT_EQ(voice.position(), 0u);
  std::fill(out.begin(), out.end(), 0.0f);
  voice.mix(out.data(), 10);
  EXPECT_EQ(out, std::vector<float>(20, 0.0f));
}

TEST(Audition, AStartAtOrPastTheEndOrNoClipStopsTheVoice) {
  const auto clip = constantClip(10, 0.5f);
  for (const uint32_t start : {10u, 11u}) {
    Audition voice;
    ASSERT_NE(voice.play(clip, 0, 1), 0u);
    EXPECT_EQ(voice.play(clip, start, 1), 0u) << start;
    EXPECT_FALSE(voice.playing()) << start;
    std::vector<float> out(8, 0.0f);
    voice.mix(out.data(), 4);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f)) << "the stop reached the audio thread";
  }
  Audition voice;
  ASSERT_NE(voice.play(clip, 0, 1), 0u);
  EXPECT_EQ(voice.play(nullptr, 0, 1), 0u);
  EXPECT_FALSE(voice.playing());
  EXPECT_EQ(voice.play(std::make_shared<Clip>(), 0, 1), 0u);
}

TEST(Audition, ASecondPlayBeforeTheMixReplacesTheFirstUnheard) {
  Audition voice;
  auto first = constantClip(100, 0.25f);
  const std::weak_ptr<Clip> firstWatch = first;
  const uint32_t firstId = voice.play(std::move(first), 0, 1);
  const uint32_t secondId = voice.play(constantClip(100, 0.5f), 0, 2);
  ASSERT_EQ(secondId, firstId + 1);

  std::vector<float> out(2 * 16, 0.0f);
  voice.mix(out.data(), 16);
  EXPECT_EQ(out, std::vector<float>(32, 0.5f)) << "only the second clip sounds";
  EXPECT_EQ(voice.lastFinished(), firstId);
  EXPECT_TRUE(voice.playing());
  EXPECT_EQ(voice.lastVoice(), 2u);
  EXPECT_FALSE(firstWatch.expired()) << "kept until the main thread releases";

  voice.stop();
  EXPECT_TRUE(firstWatch.expired());
}

TEST(Audition, AClipPlayedOutIsReleasedByTheNextCommand) {
  Audition voice;
  auto clip = constantClip(4, 0.5f);
  const std::weak_ptr<Clip> watch = clip;
  voice.play(std::move(clip), 0, 1);
  std::vector<float> out(2 * 8, 0.0f);
  voice.mix(out.data(), 8);
  EXPECT_FALSE(voice.playing());
  voice.play(constantClip(4, 0.5f), 0, 1);
  EXPECT_FALSE(watch.expired()) << "the audio thread has not taken the new play yet";
  voice.mix(out.data(), 1);
  voice.stop();
  EXPECT_TRUE(watch.expired());
}

TEST(Audition, ABlockAcrossTheEndMixesWhatIsLeftAndEndsThePlay) {
  Audition voice;
  const uint32_t id = voice.play(countingClip(10), 6, 1);
  std::vector<float> out(2 * 8, 0.0f);
  voice.mix(out.data(), 8);
  const std::vector<float> expected = {6, -6, 7, -7, 8, -8, 9, -9, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(voice.playing());
  EXPECT_EQ(voice.lastFinished(), id);
  EXPECT_EQ(voice.position(), 10u);
}

TEST(Audition, TheVoiceAddsOverTheGameWithoutClamping) {
  Audition voice;
  voice.play(constantClip(4, 0.8f), 0, 1);
  std::vector<float> out(8, 0.8f);
  voice.mix(out.data(), 4);
  for (const float sample : out) EXPECT_FLOAT_EQ(sample, 1.6f);
}

TEST(Audition, AFullRingRefusesThePlayButStopStillSilencesTheAnswer) {
  Audition voice;
  const auto clip = constantClip(1000, 0.5f);
  for (uint32_t i = 1; i < Audition::kRingSlots; ++i) ASSERT_EQ(voice.play(clip, i, 1), i);
  EXPECT_EQ(voice.play(clip, 0, 2), 0u);
  EXPECT_EQ(voice.lastVoice(), 1u) << "a refused play changes nothing";
  EXPECT_EQ(voice.position(), 63u);
  EXPECT_TRUE(voice.playing());
  voice.stop();
  EXPECT_FALSE(voice.playing());

  // The stop never reached the ring: the audio thread plays the last queued play.
  std::vector<float> out(4, 0.0f);
  voice.mix(out.data(), 2);
  EXPECT_EQ(out, std::vector<float>(4, 0.5f));
  EXPECT_FALSE(voice.playing());
  // With room again, a play goes through.
  EXPECT_NE(voice.play(clip, 0, 3), 0u);
  EXPECT_TRUE(voice.playing());
}

// Plays and stops of fresh clips, each owned only by the voice once sent, while a
// second thread mixes blocks of random sizes. A clip freed too early would be read
// after its free (AddressSanitizer) or show up as other values in the output.
TEST(AuditionThreads, PlaysAndStopsRaceTheMixWithoutALock) {
  constexpr int kCommands = 10000;
  constexpr float kLevel = 0.5f;
  constexpr uint32_t kMaxBlock = 2048;
  Audition voice;
  std::atomic<bool> done{false};
  std::atomic<size_t> strayValues{0};
  std::atomic<size_t> audioAllocations{0};
  std::atomic<size_t> heardSamples{0};

  std::thread audio([&] {
    std::mt19937 random(7);
    std::vector<float> out(2 * kMaxBlock);
    tvu::sound::testing::resetThreadAllocations();
    size_t stray = 0;
    size_t heard = 0;
    while (!done.load(std::memory_order_acquire)) {
      const uint32_t frames = 1 + random() % kMaxBlock;
      std::fill(out.begin(), out.begin() + 2 * frames, 0.0f);
      voice.mix(out.data(), frames);
      for (size_t i = 0; i < 2 * size_t{frames}; ++i) {
        if (out[i] == kLevel) {
          ++heard;
        } else if (out[i] != 0.0f) {
          ++stray;
        }
      }
    }
    audioAllocations = tvu::sound::testing::threadAllocations();
    strayValues = stray;
    heardSamples = heard;
  });

  std::mt19937 random(11);
  for (int i = 0; i < kCommands; ++i) {
    if (random() % 4 == 0) {
      voice.stop();
      continue;
    }
    const size_t frames = 1 + random() % 4000;
    voice.play(constantClip(frames, kLevel), static_cast<uint32_t>(random() % frames), 1 + random() % 3);
    if (i % 64 == 0) std::this_thread::yield();
  }
  // A last long play, waited for until the mixer has sounded part of it, so the
  // race surely ran to a clip being heard.
  const auto tail = constantClip(4 * kMaxBlock, kLevel);
  while (voice.play(tail, 0, 1) == 0) std::this_thread::yield();
  while (voice.position() == 0) std::this_thread::yield();
  done.store(true, std::memory_order_release);
  audio.join();
  EXPECT_EQ(strayValues.load(), 0u);
  EXPECT_EQ(audioAllocations.load(), 0u);
  EXPECT_GT(heardSamples.load(), 0u);
}

}  // namespace
}  // namespace tvu::sound
