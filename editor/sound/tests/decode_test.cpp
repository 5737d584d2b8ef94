// Decoding sound files into samples, clips at the output rate, waveform peaks
// and the duration and time words.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/sound/sound_decode.h"
#include "largest_allocation.h"
#include "test-support/ogg_writer.h"
#include "test-support/wav_writer.h"

namespace tvu::sound {
namespace {

using tavlo_test::WavOptions;

// One MiB. Resampling 1000 frames from 1 Hz to 44100 Hz would need 44.1 million frames, hundreds
// of megabytes, so a refusal that comes too late goes far past this.
constexpr size_t kSmallAllocation = 1 << 20;

TEST(SoundClip, MonoAndManyChannelsAtTheOutputRate) {
  const float mono[] = {0.1f, -0.2f, 0.3f};
  const auto doubled = makeClip(mono, 3, 1, 44100);
  // Clips are stereo, so each mono sample is written to both sides.
  EXPECT_EQ(doubled->samples, (std::vector<float>{0.1f, 0.1f, -0.2f, -0.2f, 0.3f, 0.3f}));

  const float four[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Of four channels only the first two are kept: 1, 2 from the first frame and 5, 6 from the
  // second.
  EXPECT_EQ(makeClip(four, 2, 4, 44100)->samples, (std::vector<float>{1, 2, 5, 6}));

  // Missing input gives an empty clip, never a null pointer, so callers can use the result without
  // a check.
  EXPECT_TRUE(makeClip(nullptr, 3, 1, 44100)->samples.empty());
  EXPECT_TRUE(makeClip(mono, 0, 1, 44100)->samples.empty());
  EXPECT_TRUE(makeClip(mono, 3, 0, 44100)->samples.empty());
  EXPECT_TRUE(makeClip(mono, 3, 1, 0)->samples.empty());
}

TEST(SoundClip, HalfRateInterpolates) {
  const float stereo[] = {0.0f, 1.0f, 0.5f, 0.0f, -0.5f, 0.25f, 1.0f, -1.0f};  // 4 frames at 22050
  const auto clip = makeClip(stereo, 4, 2, 22050);
  // Going from 22050 to 44100 Hz doubles the frames. Output frame 2i starts at sample 4i and is
  // input frame i unchanged.
  ASSERT_EQ(clip->frames(), 8u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(clip->samples[4 * i], stereo[2 * i]);
    EXPECT_FLOAT_EQ(clip->samples[4 * i + 1], stereo[2 * i + 1]);
  }
  for (size_t i = 0; i < 3; ++i) {  // odd frames: the mean of their neighbours
    // For i = 0 the left side is (0.0 + 0.5) / 2 = 0.25.
    EXPECT_FLOAT_EQ(clip->samples[4 * i + 2], (stereo[2 * i] + stereo[2 * i + 2]) / 2);
    EXPECT_FLOAT_EQ(clip->samples[4 * i + 3], (stereo[2 * i + 1] + stereo[2 * i + 3]) / 2);
  }
  EXPECT_EQ(clip->samples[14], 1.0f);  // the last repeats the last input frame
  EXPECT_EQ(clip->samples[15], -1.0f);
}

TEST(SoundPeaks, BucketsOfWholeFrames) {
  std::vector<float> hundred(100);
  for (size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<float>(i) / 100.0f;
  // With fewer frames than the 150 buckets asked for, each frame gets its own, so 100 values come
  // back.
  const std::vector<float> one = peaksOf(hundred.data(), 100, 1, 150, true);
  ASSERT_EQ(one.size(), 100u);
  EXPECT_FLOAT_EQ(one[37], 0.37f);

  // 301 / 150 gives two whole frames per bucket. The last bucket covers frames 298 and 299, and
  // its peak is the magnitude of -0.5.
  std::vector<float> tail(301, 0.25f);
  tail[299] = -0.5f;
  tail[300] = 1.0f;  // after the last full bucket: never looked at
  const std::vector<float> two = peaksOf(tail.data(), 301, 1, 150, true);
  ASSERT_EQ(two.size(), 150u);
  EXPECT_EQ(two[149], 0.5f);
  EXPECT_EQ(two[0], 0.25f);

  const float stereo[] = {0.5f, -1.0f, 2.0f, 2.0f};
  EXPECT_EQ(peaksOf(stereo, 2, 2, 2, true), (std::vector<float>{0.5f, 1.0f}));  // capped at 1
  // Without the flag the channels are averaged by magnitude, (0.5 + 1.0) / 2 = 0.75. With it, only
  // the first channel counts.
  EXPECT_EQ(peaksOf(stereo, 2, 2, 2, false), (std::vector<float>{0.75f, 1.0f}));
  EXPECT_TRUE(peaksOf(stereo, 2, 2, 0, true).empty());
  EXPECT_TRUE(peaksOf(nullptr, 2, 2, 2, true).empty());
}

TEST(SoundWords, DurationsAndTimes) {
  struct Case {
    double seconds;
    const char* duration;
    const char* time;
  };
  // Times are cut to a tenth and durations are rounded, so 75.36 reads 1:15.3 but 75.4 s.
  // Durations under one second, negative ones included, are in milliseconds, while a negative time
  // shows as zero.
  const Case cases[] = {
      {0.25, "250 ms", "0:00.2"}, {1.0, "1.0 s", "0:01.0"}, {75.36, "75.4 s", "1:15.3"},
      {-2.0, "-2000 ms", "0:00.0"}, {3599.99, "3600.0 s", "59:59.9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timeWords(c.seconds), c.time) << c.seconds;
    EXPECT_EQ(durationWords(static_cast<float>(c.seconds)), c.duration) << c.seconds;
  }
  EXPECT_EQ(timeWords(std::nan("")), "0:00.0");
  // The seconds stop at the largest signed 64-bit value, 9223372036854775807, which is
  // 153722867280912930 minutes and 7 seconds. The rfind from position 0 tests for a prefix.
  EXPECT_EQ(timeWords(1e300).rfind("153722867280912930:07.", 0), 0u);  // saturated, never undefined
}

TEST(SoundRead, WavFilesTheGameCanPlay) {
  Pcm pcm;
  // The size is 44 bytes of header plus four samples of two bytes.
  ASSERT_TRUE(readWav(tavlo_test::writeWav({0.5, -0.5, 0.25, 0.0}, {.channels = 2}).data(), 52, &pcm));
  EXPECT_EQ(pcm.rate, 44100u);
  EXPECT_EQ(pcm.channels, 2u);
  EXPECT_EQ(pcm.samples, (std::vector<float>{0.5f, -0.5f, 0.25f, 0.0f}));

  const std::vector<uint8_t> deep = tavlo_test::writeWav({0.5}, {.sampleRate = 22050, .bitsPerSample = 24});
  ASSERT_TRUE(readWav(deep.data(), deep.size(), &pcm));
  EXPECT_EQ(pcm.rate, 22050u);

  // A claimed 1 Hz would make every clip of the sound billions of frames; 4 and
  // 6 channels are beyond what the game plays. None touches `out` or allocates much.
  const Pcm before = pcm;
  // The 1200 samples divide evenly into 4 and 6 channels, so it is the channel count that is
  // refused and not a broken frame.
  const std::vector<uint8_t> refused[] = {
      tavlo_test::writeWav(std::vector<double>(1000, 0.1), {.sampleRate = 1}),
      tavlo_test::writeWav(std::vector<double>(1000, 0.1), {.sampleRate = 44100 * 257}),
      tavlo_test::writeWav(std::vector<double>(1200, 0.1), {.channels = 6}),
      tavlo_test::writeWav(std::vector<double>(1200, 0.1), {.channels = 4}),
      tavlo_test::writeWav({0.1}, {.bitsPerSample = 8}),
      {'R', 'I', 'F', 'F'},
  };
  for (const std::vector<uint8_t>& bytes : refused) {
    // Reset right before the call, so the figure covers this one read.
    testing::resetLargestAllocation();
    EXPECT_FALSE(readWav(bytes.data(), bytes.size(), &pcm));
    EXPECT_LT(testing::largestAllocation(), kSmallAllocation);
    EXPECT_EQ(pcm.samples, before.samples);
    EXPECT_EQ(pcm.rate, before.rate);
  }
  EXPECT_FALSE(readWav(nullptr, 100, &pcm));
}

TEST(SoundRead, OggAtItsOwnRateAndChannels) {
  const std::vector<float> tone = tavlo_test::sineSamples(11025, 2, 22050, 440.0, 0.5f);
  const std::vector<uint8_t> ogg = tavlo_test::writeOggVorbis(tone, 2, 22050);
  ASSERT_FALSE(ogg.empty());
  Pcm pcm;
  ASSERT_TRUE(readOgg(ogg.data(), ogg.size(), &pcm));
  EXPECT_EQ(pcm.rate, 22050u);
  EXPECT_EQ(pcm.channels, 2u);
  // The decoded length must match exactly, although Vorbis codes in blocks.
  EXPECT_EQ(pcm.samples.size(), tone.size());
  float peak = 0.0f;
  for (const float s : pcm.samples) {
    // 32768 is a power of two, so the scaling is exact and equality can be tested.
    EXPECT_EQ(s * 32768.0f, std::round(s * 32768.0f));  // whole 16-bit steps
    peak = std::max(peak, std::fabs(s));
  }
  // Vorbis is lossy, so the peak is only close to the input's.
  EXPECT_NEAR(peak, 0.5f, 0.05f);

  const Pcm before = pcm;
  // Forty bytes end inside the first Ogg page, before any audio.
  std::vector<uint8_t> broken(ogg.begin(), ogg.begin() + 40);
  EXPECT_FALSE(readOgg(broken.data(), broken.size(), &pcm));
  EXPECT_FALSE(readOgg(nullptr, 10, &pcm));
  // A valid WAV is refused too: readOgg does not fall back to another format.
  const std::vector<uint8_t> wav = tavlo_test::writeWav({0.1, 0.2});
  EXPECT_FALSE(readOgg(wav.data(), wav.size(), &pcm));
  EXPECT_EQ(pcm.samples, before.samples);
}

}  // namespace
}  // namespace tvu::sound
