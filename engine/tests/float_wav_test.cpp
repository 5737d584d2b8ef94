// The float WAV file: the exact header, the blocks back bit for bit, and the header
// alone as streaming writers put it before their samples.

#include "engine/float_wav.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/audio_format.h"
#include "engine/wav_data.h"

namespace {

TEST(FloatWav, HeaderAndSamplesReadBackExactly) {
  // Two ticks of values that a lossy path would change: NaN payloads, denormals, -0, out of range.
  std::vector<float> samples(2 * kAudioBlockSamples);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::bit_cast<float>(static_cast<std::uint32_t>(0x3F800001u + 7919u * i));
  samples[0] = -0.0f;
  samples[1] = std::numeric_limits<float>::denorm_min();
  samples[2] = 3.5f;
  samples[3] = std::bit_cast<float>(0x7FC01234u);

  const std::optional<std::vector<std::uint8_t>> file = encodeFloatStereoWav(samples);
  ASSERT_TRUE(file);
  const std::vector<std::uint8_t> header(file->begin(), file->begin() + 44);
  const std::vector<std::uint8_t> expected = {
      'R', 'I', 'F', 'F', 0x04, 0x5C, 0, 0,  'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 3, 0,
      2,   0,   0x44, 0xAC, 0, 0, 0x20, 0x62, 0x05, 0, 8, 0, 32, 0, 'd', 'a', 't', 'a', 0xE0, 0x5B, 0, 0};
  EXPECT_EQ(header, expected);
  ASSERT_EQ(file->size(), 44 + samples.size() * 4);

  WavData wav;
  ASSERT_TRUE(wav.load(file->data(), file->size()));
  EXPECT_EQ(wav.sampleRate, kAudioSampleRate);
  EXPECT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(wav.samples[i]), std::bit_cast<std::uint32_t>(samples[i])) << i;
  }
}

TEST(FloatWav, NoTicksIsAnEmptyDataChunk) {
  const std::optional<std::vector<std::uint8_t>> file = encodeFloatStereoWav({});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 44u);
}

TEST(FloatWav, TheHeaderAloneIsTheWholeFilesAndRefusesWhatRiffCannotHold) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{2}, std::size_t{3} * kAudioBlockSamples}) {
    SCOPED_TRACE(count);
    const auto header = floatStereoWavHeader(count);
    const auto file = encodeFloatStereoWav(std::vector<float>(count));
    ASSERT_TRUE(header && file);
    EXPECT_EQ(std::vector<std::uint8_t>(header->begin(), header->end()),
              std::vector<std::uint8_t>(file->begin(), file->begin() + kFloatWavHeaderBytes));
  }
  // The RIFF size counts 36 bytes of headers besides the samples' 8 bytes a frame.
  constexpr std::uint64_t largestFrames = (0xFFFFFFFFull - 36) / 8;
  const auto largest = floatStereoWavHeader(2 * largestFrames);
  ASSERT_TRUE(largest);
  EXPECT_EQ((*largest)[4] | (*largest)[5] << 8 | (*largest)[6] << 16 | std::uint32_t{(*largest)[7]} << 24,
            36 + 8 * largestFrames);
  EXPECT_FALSE(floatStereoWavHeader(2 * (largestFrames + 1)));
}

}  // namespace
