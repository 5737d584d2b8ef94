// Microphone takes: blocks at any rate and channel count joined into one mono
// 44100 Hz take, the 10-second limit, the level meter and the state changes.
#include "editor/sound/take.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tvu::sound {
namespace {

std::vector<float> ramp(size_t n, float start = 0.0f) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = start + static_cast<float>(i) * 0.001f;
  return x;
}

TEST(Take, MonoAtTheTakeRateJoinsBlocksExactly) {
  Take take;
  take.begin();
  const std::vector<float> input = ramp(3000);
  for (size_t at = 0; at < input.size(); at += 512) {
    const unsigned count = static_cast<unsigned>(std::min<size_t>(512, input.size() - at));
    ASSERT_TRUE(take.feed(input.data() + at, count, 1, 44100));
  }
  // The last input sample waits for the next block or the stop.
  EXPECT_EQ(take.samples, std::vector<float>(input.begin(), input.end() - 1));
  take.stop();
  EXPECT_EQ(take.samples, input);
  EXPECT_EQ(take.state, Take::kStopped);
  EXPECT_FALSE(take.feed(input.data(), 10, 1, 44100));  // no longer recording
}

TEST(Take, StereoAt48000) {
  Take take;
  take.begin();
  std::vector<float> stereo(2 * 48000);
  for (size_t i = 0; i < 48000; ++i) {
    stereo[2 * i] = std::sin(static_cast<float>(i) * 0.01f);
    stereo[2 * i + 1] = 0.5f;
  }
  for (size_t at = 0; at < 48000; at += 1000) ASSERT_TRUE(take.feed(stereo.data() + 2 * at, 1000, 2, 48000));
  EXPECT_NEAR(static_cast<double>(take.samples.size()), 44100.0, 1.0);
  // Sample j sits at input frame j × 48000/44100, between the means of its neighbours.
  for (const size_t j : {0u, 1u, 777u, 30000u}) {
    const double position = static_cast<double>(j) * 48000.0 / 44100.0;
    const size_t k = static_cast<size_t>(position);
    const float a = (stereo[2 * k] + stereo[2 * k + 1]) / 2;
    const float b = (stereo[2 * k + 2] + stereo[2 * k + 3]) / 2;
    EXPECT_NEAR(take.samples[j], a + (b - a) * static_cast<float>(position - k), 1e-5) << j;
  }
}

TEST(Take, NewRateRestartsInterpolation) {
  Take take;
  take.begin();
  const std::vector<float> first(4800, 0.25f);
  ASSERT_TRUE(take.feed(first.data(), 4800, 1, 48000));
  ASSERT_TRUE(take.feed(first.data(), 4800, 1, 48000));
  const size_t before = take.samples.size();
  const std::vector<float> second = ramp(100, 0.5f);
  ASSERT_TRUE(take.feed(second.data(), 100, 1, 22050));
  EXPECT_EQ(take.inputRate, 22050u);
  // The new block starts at its own first frame, not from the 48000 Hz frame kept back.
  ASSERT_GT(take.samples.size(), before + 4);
  EXPECT_EQ(take.samples[before], second[0]);
  EXPECT_FLOAT_EQ(take.samples[before + 1], (second[0] + second[1]) / 2);
  EXPECT_EQ(take.samples[before + 2], second[1]);
}

TEST(Take, StopsAtTenSeconds) {
  Take take;
  take.begin();
  const std::vector<float> second(44100, 0.1f);
  bool accepted = true;
  int blocks = 0;
  while (accepted && blocks < 20) {
    accepted = take.feed(second.data(), 44100, 1, 44100);
    ++blocks;
  }
  EXPECT_EQ(blocks, 11);  // the eleventh block reaches the limit inside it
  EXPECT_EQ(take.samples.size(), kMaxTakeSamples);
  EXPECT_EQ(take.state, Take::kStopped);
  EXPECT_FALSE(take.feed(second.data(), 100, 1, 44100));

  std::vector<float> twenty(20 * 44100, -0.2f);
  EXPECT_EQ(toTakeRate(twenty.data(), 20 * 44100, 1, 44100).size(), kMaxTakeSamples);
}

TEST(Take, LevelWindows) {
  Take take;
  take.begin();
  std::vector<float> block(2049, 0.1f);
  block[5] = -0.7f;
  block[1500] = 0.3f;
  ASSERT_TRUE(take.feed(block.data(), 2049, 1, 44100));  // 2048 take samples
  EXPECT_EQ(take.levels, (std::vector<float>{0.7f, 0.3f}));
  std::vector<float> more(100, 0.2f);
  more[50] = -0.9f;
  ASSERT_TRUE(take.feed(more.data(), 100, 1, 44100));
  take.stop();
  EXPECT_EQ(take.levels, (std::vector<float>{0.7f, 0.3f, 0.9f}));

  // At most 150 entries, the oldest dropped.
  take.begin();
  std::vector<float> quiet(1024 * 160, 0.0f);
  quiet[0] = 1.0f;
  quiet[1024 * 159] = 0.5f;
  take.feed(quiet.data(), static_cast<unsigned>(quiet.size()), 1, 44100);
  take.stop();
  ASSERT_EQ(take.levels.size(), kMaxLevels);
  EXPECT_EQ(take.levels.front(), 0.0f);
  EXPECT_EQ(take.levels.back(), 0.5f);
}

TEST(Take, StatesWavAndTheMicrophoneFlag) {
  Take take;
  EXPECT_EQ(take.changes, 1u);
  EXPECT_FALSE(take.feed(ramp(10).data(), 10, 1, 44100));  // idle
  EXPECT_TRUE(take.wav().empty());
  take.stop();  // nothing to stop
  EXPECT_EQ(take.state, Take::kIdle);
  EXPECT_EQ(take.changes, 1u);

  take.begin();
  EXPECT_EQ(take.state, Take::kRecording);
  EXPECT_TRUE(take.feed(nullptr, 10, 1, 44100));  // nothing to do, still recording
  EXPECT_TRUE(take.feed(ramp(10).data(), 0, 1, 44100));
  const uint32_t before = take.changes;
  EXPECT_TRUE(take.feed(ramp(10).data(), 10, 1, 44100));
  EXPECT_EQ(take.changes, before + 1);
  take.stop();
  const std::vector<uint8_t> wav = take.wav();
  EXPECT_EQ(wav.size(), 44u + 2 * 10);

  take.failed(true);
  EXPECT_EQ(take.state, Take::kDenied);
  EXPECT_TRUE(take.samples.empty());
  take.failed(false);
  EXPECT_EQ(take.state, Take::kNoMicrophone);
  take.reset();
  EXPECT_EQ(take.state, Take::kIdle);

  const bool was = microphone();
  setMicrophone(false);
  EXPECT_FALSE(microphone());
  setMicrophone(true);
  EXPECT_TRUE(microphone());
  setMicrophone(was);
}

}  // namespace
}  // namespace tvu::sound
