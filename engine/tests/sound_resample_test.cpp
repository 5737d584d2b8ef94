// convertTo44100: a sound keeps its pitch and length in seconds, and its sides.

#include "engine/sound_resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio_format.h"

namespace {

constexpr double kToneHz = 441.0;

// A sine of amplitude 0.5. The second channel is the same tone inverted at half the level, so
// swapped or blended sides cannot pass for the right result.
WavData tone(std::uint32_t rate, std::uint16_t channels, double seconds) {
  WavData wav;
  wav.sampleRate = rate;
  wav.channels = channels;
  // The frame count is cut to a whole number: half a second at 11025 Hz is 5512 frames, not
  // 5512.5. The length check therefore allows two frames of difference.
  const auto frames = static_cast<std::uint32_t>(rate * seconds);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const float value = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kToneHz * i / rate));
    wav.samples.push_back(value);
    if (channels == 2) wav.samples.push_back(-value * 0.5f);
  }
  return wav;
}

TEST(SoundResample, ConvertsToTheSameToneAndLength) {
  for (std::uint32_t rate : {22050u, 48000u, 11025u}) {
    WavData wav = tone(rate, 2, 0.5);
    ASSERT_TRUE(convertTo44100(wav)) << rate;
    EXPECT_EQ(wav.sampleRate, kAudioSampleRate);
    EXPECT_EQ(wav.channels, 2);
    const std::size_t frames = wav.samples.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames), kAudioSampleRate * 0.5, 2.0) << rate;
    // Away from the edges, where the converter starts and ends, every frame is the tone at 44100 Hz.
    double worst = 0;
    // Written as a sum because frames - 500 would wrap around to a huge unsigned number if the
    // result had fewer than 500 frames.
    for (std::size_t i = 500; i + 500 < frames; ++i) {
      const double want = 0.5 * std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(i) / kAudioSampleRate);
      worst = std::max(worst, std::abs(wav.samples[2 * i] - want));
      // The right side should be -want / 2, so adding want / 2 leaves the error.
      worst = std::max(worst, std::abs(wav.samples[2 * i + 1] + want * 0.5));
    }
    EXPECT_LT(worst, 2e-3) << rate;
  }
}

TEST(SoundResample, LeavesWhatItCannotOrNeedNotConvert) {
  WavData same = tone(kAudioSampleRate, 1, 0.01);
  const std::vector<float> before = same.samples;
  EXPECT_TRUE(convertTo44100(same));
  EXPECT_EQ(same.samples, before);

  for (std::uint32_t rate : {0u, 100u}) {
    WavData odd = tone(8000, 1, 0.01);
    // Only the label changes, after the samples exist: tone() at rate 0 would make no frames, and
    // nothing could be compared afterwards. A refused conversion must leave both samples and rate
    // as they were.
    odd.sampleRate = rate;
    const std::vector<float> samples = odd.samples;
    EXPECT_FALSE(convertTo44100(odd)) << rate;
    EXPECT_EQ(odd.samples, samples) << rate;
    EXPECT_EQ(odd.sampleRate, rate);
  }

  WavData empty;
  empty.sampleRate = 22050;
  empty.channels = 1;
  // With no samples there is nothing to resample, yet the call succeeds and the rate still becomes
  // 44100.
  EXPECT_TRUE(convertTo44100(empty));
  EXPECT_TRUE(empty.samples.empty());
  EXPECT_EQ(empty.sampleRate, kAudioSampleRate);
}

}  // namespace
