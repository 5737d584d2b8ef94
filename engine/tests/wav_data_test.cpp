// WavData::load: what decodes to which floats, and each refusal with its one
// line and the record left as it was.

#include "engine/wav_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test-support/riff_cases.h"
#include "test-support/wav_writer.h"

namespace {

using tavlo_test::WavChunk;
using tavlo_test::WavOptions;
using tavlo_test::writeWav;
using tavlo_test::writeWavInts;
using Bytes = std::vector<std::uint8_t>;

struct LoadResult {
  bool ok;
  std::string output;
};

// Captures stderr around the load alone, so the output holds what this one call wrote. The result
// is stored first because the capture has to end after the load.
LoadResult load(WavData& wav, const Bytes& bytes) {
  testing::internal::CaptureStderr();
  const bool ok = wav.load(bytes.data(), bytes.size());
  return {ok, testing::internal::GetCapturedStderr()};
}

TEST(WavData, DecodesEachDepthToFullScaleFloats) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<float> expected;
  };
  // Integer samples are divided by half their range: 16384 / 32768 = 0.5 in 16 bits, 0x400000 /
  // 0x800000 = 0.5 in 24. The lowest value gives exactly -1 and the highest stays just under 1.
  // Float samples pass through unscaled and unclamped, as 1.5 shows, and a data chunk of no bytes
  // is a valid empty sound.
  const std::vector<Case> cases = {
      {"16-bit", writeWavInts({16384, -32768, 32767, 0}, {.bitsPerSample = 16}),
       {0.5f, -1.0f, 32767.0f / 32768.0f, 0.0f}},
      {"24-bit", writeWavInts({0x400000, -0x800000, -1, 0x7FFFFF}, {.bitsPerSample = 24}),
       {0.5f, -1.0f, -1.0f / 8388608.0f, 8388607.0f / 8388608.0f}},
      {"32-bit int", writeWavInts({0x40000000, -2147483648LL, -0x20000000}, {.bitsPerSample = 32}),
       {0.5f, -1.0f, -0.25f}},
      {"32-bit float", writeWav({0.25, -0.75, 1.5}, {.bitsPerSample = 32, .isFloat = true}), {0.25f, -0.75f, 1.5f}},
      {"empty float data", writeWav({}, {.bitsPerSample = 32, .isFloat = true, .chunksAfterData = {{"LIST", {}}}}),
       {}},
  };
  for (const Case& c : cases) {
    WavData wav;
    const LoadResult result = load(wav, c.bytes);
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.output, "") << c.what;
    // Exact comparison works because each expected value fits a float's 24-bit significand.
    EXPECT_EQ(wav.samples, c.expected) << c.what;
    EXPECT_EQ(wav.channels, 1) << c.what;
    EXPECT_EQ(wav.sampleRate, 44100u) << c.what;
  }
}

TEST(WavData, KeepsRateChannelsAndWalksPastOtherChunks) {
  // The real fmt chunk comes first, here with 18 bytes instead of 16. The three-byte "fmt " after
  // it is too short to describe a format and must not replace it, and both three-byte chunks need
  // their pad byte skipped.
  const WavOptions options{.sampleRate = 22050,
                           .channels = 2,
                           .fmtChunkSize = 18,
                           .chunksBeforeData = {{"LIST", {'a', 'b', 'c'}}, {"fmt ", {1, 2, 3}}},
                           .chunksAfterData = {{"junk", {}}}};
  WavData wav;
  const LoadResult result = load(wav, writeWavInts({16384, -16384, 8192, -8192}, options));
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_EQ(wav.sampleRate, 22050u);
  EXPECT_EQ(wav.channels, 2);
  // Stereo stays interleaved: two frames give four floats, left before right.
  EXPECT_EQ(wav.samples, (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f}));
}

TEST(WavData, LaterChunkOfTheSameKindReplacesTheEarlier) {
  // The bytes 00 40 are the little-endian 0x4000 = 16384, which is 0.5. The second data chunk
  // replaces the three earlier samples and is not appended to them.
  WavOptions options{.chunksAfterData = {{"data", {0x00, 0x40}}}};
  WavData wav;
  ASSERT_TRUE(load(wav, writeWavInts({1, 2, 3}, options)).ok);
  EXPECT_EQ(wav.samples, (std::vector<float>{0.5f}));
}

TEST(WavData, ReadsTheSharedRiffCasesByItsOwnRules) {
  for (const tavlo_test::RiffCase& c : tavlo_test::riffCases()) {
    WavData wav;
    const bool read = load(wav, c.bytes).ok;
    // A refusal counts as -1, which no sample count can be, so it stays distinct from a file that
    // loads with no samples.
    EXPECT_EQ(read ? static_cast<int>(wav.samples.size()) : -1, c.engineSamples) << c.name;
  }
}

TEST(WavData, OddChunkIsFollowedByItsPadByte) {
  // Without skipping the pad byte after the 3-byte chunk, the data chunk is never found.
  WavData wav;
  const LoadResult result = load(wav, writeWavInts({8192}, {.chunksBeforeData = {{"odd ", {1, 2, 3}}}}));
  ASSERT_TRUE(result.ok) << result.output;
  EXPECT_EQ(wav.samples, (std::vector<float>{0.25f}));
}

TEST(WavData, HugeChunkSizeEndsTheWalkInsteadOfWrapping) {
  const std::vector<std::int64_t> samples(16, 16384);
  // A chunk that claims 0xFFFFFFF8 bytes before the data: a 32-bit end would wrap
  // back to this chunk's own start and walk on; the walk must stop with no data.
  Bytes before = writeWavInts(samples, {.chunksBeforeData = {{"big ", {}}}});
  // Offset of the chunk's size field: 12 bytes of RIFF header, 8 + 16 of fmt, and 4 for the
  // chunk's own id, 40 in all.
  const std::size_t bigSize = 12 + 8 + 16 + 4;
  // Guards the offset above: if the writer's layout changes, the test stops here instead of
  // patching the wrong bytes.
  ASSERT_EQ(std::memcmp(before.data() + bigSize - 4, "big ", 4), 0);
  // Little-endian 0xFFFFFFF8. The chunk starts at 36, so its end is 36 + 8 + 0xFFFFFFF8 = 2^32 +
  // 36, which is 36 again in 32 bits.
  before[bigSize] = 0xF8, before[bigSize + 1] = 0xFF, before[bigSize + 2] = 0xFF, before[bigSize + 3] = 0xFF;
  WavData wav;
  EXPECT_EQ(load(wav, before).output, "Invalid WAV: no data chunk\n");

  // After the data it only ends the walk; what was found stays.
  Bytes after = writeWavInts(samples, {.chunksAfterData = {{"big ", {}}}});
  // The added chunk has no body, so its size field is the last four bytes of the file.
  after[after.size() - 4] = 0xF8, after[after.size() - 3] = 0xFF, after[after.size() - 2] = 0xFF,
                      after[after.size() - 1] = 0xFF;
  EXPECT_TRUE(load(wav, after).ok);
  EXPECT_EQ(wav.samples.size(), 16u);
}

TEST(WavData, RefusalsWriteOneLineAndLeaveTheRecord) {
  const std::vector<std::int64_t> samples(16, 1000);
  const std::vector<double> floats(16, 0.5);
  Bytes badMagic = writeWavInts(samples);
  // Byte 8 holds the form type, after "RIFF" and the four-byte size.
  std::memcpy(badMagic.data() + 8, "WAVX", 4);
  Bytes tooSmall = writeWavInts({}, {.fmtChunkSize = 15});
  // One byte less than the 44 that a plain header takes: 12 for RIFF, 8 + 16 for fmt and 8 for the
  // data chunk's header.
  tooSmall.resize(43);

  struct Case {
    const char* what;
    Bytes bytes;
    const char* line;
  };
  // Each file must get past the checks before the one it is meant for. The "no data" case carries
  // a 40-byte LIST because its 12 + 24 bytes alone would be refused as too small. Sixteen 16-bit
  // samples take 32 bytes, so a data size of 33 reaches one byte past the end. A missing or short
  // fmt chunk gets the same line as an unknown format.
  const std::vector<Case> cases = {
      {"43 bytes", tooSmall, "Invalid WAV: too small"},
      {"empty", {}, "Invalid WAV: too small"},
      {"bad magic", badMagic, "Invalid WAV: missing RIFF/WAVE"},
      {"no data", writeWavInts(samples, {.writeData = false, .chunksAfterData = {{"LIST", Bytes(40)}}}),
       "Invalid WAV: no data chunk"},
      {"data past the end", writeWavInts(samples, {.dataChunkSize = 33}), "Invalid WAV: no data chunk"},
      {"no fmt", writeWavInts(samples, {.writeFmt = false}), "Unsupported WAV format"},
      {"fmt under 16 bytes", writeWavInts(samples, {.fmtChunkSize = 14}), "Unsupported WAV format"},
      {"6 channels", writeWavInts(samples, {.channels = 6}), "Only mono or stereo supported"},
      {"0 channels", writeWavInts(samples, {.channels = 0}), "Only mono or stereo supported"},
      {"8-bit", writeWavInts(samples, {.bitsPerSample = 8}), "Unsupported PCM bit depth (8)"},
      {"12-bit", writeWavInts(samples, {.bitsPerSample = 12}), "Unsupported PCM bit depth (12)"},
      {"format 2", writeWavInts(samples, {.format = 2}), "Unsupported WAV format"},
      {"extensible", writeWavInts(samples, {.format = 0xFFFE}), "Unsupported WAV format"},
      {"64-bit float", writeWav(floats, {.bitsPerSample = 64, .isFloat = true}), "Unsupported WAV format"},
  };
  for (const Case& c : cases) {
    WavData wav;
    // Values that none of the files would produce, so a refused load that had written even one
    // field would show.
    wav.samples = {0.125f};
    wav.sampleRate = 8000;
    wav.channels = 2;
    const LoadResult result = load(wav, c.bytes);
    EXPECT_FALSE(result.ok) << c.what;
    // Comparing the whole output also proves that nothing follows the one line.
    EXPECT_EQ(result.output, std::string(c.line) + "\n") << c.what;
    EXPECT_EQ(wav.samples, (std::vector<float>{0.125f})) << c.what;
    EXPECT_EQ(wav.sampleRate, 8000u) << c.what;
    EXPECT_EQ(wav.channels, 2) << c.what;
  }
}

}  // namespace
