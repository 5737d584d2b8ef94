// The sound-effect synthesizer: the dice, the parameter table, presets, the
// synthesis edge cases, the WAV writer and the pinned bytes of every preset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "editor/base/sha256.h"
#include "editor/sound/sfx_params.h"

namespace tvu::sound {
namespace {

// Checks the effect synthesizer from its random source to its finished files. A seed starts a
// Dice, makePreset draws a recipe from it, synthesize turns the recipe into samples, and
// buildWav16 packs those as 16-bit WAV; generateWav covers the last two steps. The dice advance
// with each draw, so tests that compare two results start each from a Dice of its own. Exact
// sequences and digests are fixed because the same recipe and seed must give the same bytes.
uint32_t read32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Starts a new noise source on each call, so equal parameters and seeds give equal samples
// whatever was rendered before.
std::vector<float> render(const SfxParams& params, uint64_t seed = 1) {
  Dice noise(seed);
  return synthesize(params, noise);
}

TEST(SfxDice, SplitmixSequenceAndDraws) {
  Dice dice(0);
  EXPECT_EQ(dice.next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(dice.next(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(dice.next(), 0x06C45D188009454Full);
  // The unit draw is the first 64-bit value scaled to the range 0 to 1: 0xE220A8397B1DCDAF divided
  // by 2^64 is about 0.8833.
  EXPECT_EQ(Dice(0).unit(), 0.8833108082136426);
  Dice uniform(0);
  EXPECT_EQ(uniform.uniform(0.0f, 1.0f), 0.8833108f);
  // integer draws stay in range and advance the state once each.
  Dice a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const int k = a.integer(0, 3);
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 3);
    // Both dice start from seed 7, so equal states after the loop show that each integer draw
    // consumed exactly one step. A draw that retried would shift everything drawn after it.
    b.next();
  }
  EXPECT_EQ(a.state, b.state);
  Dice wide(3);
  EXPECT_EQ(wide.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
            std::numeric_limits<int>::min());  // a width of 2^32 wraps to 0: no division by it
}

TEST(SfxParamsTable, RowsAndPresets) {
  EXPECT_STREQ(paramInfo(0).key, "attackTime");
  // Row 22 is the last, so 23 is the first index past the table. It and 1000 fall back to row 0
  // and do not read outside the table.
  EXPECT_STREQ(paramInfo(23).key, "attackTime");
  EXPECT_STREQ(paramInfo(1000).key, "attackTime");
  EXPECT_STREQ(paramInfo(14).key, "lpFilterCutoff");
  EXPECT_EQ(paramInfo(14).field, &SfxParams::lpFilterCutoff);
  EXPECT_EQ(paramInfo(6).minimum, -1.0f);
  EXPECT_STREQ(paramInfo(22).key, "masterVolume");
  // Every float field but none twice.
  for (unsigned i = 0; i < kSfxParamCount; ++i) {
    for (unsigned j = i + 1; j < kSfxParamCount; ++j) EXPECT_NE(paramInfo(i).field, paramInfo(j).field);
  }

  for (const uint64_t seed : {1ull, 99ull}) {
    // makePreset advances the dice it is given, so each call needs a fresh one with the same seed.
    Dice seven(seed), eight(seed), many(seed), again(seed);
    EXPECT_EQ(makePreset(8, eight), makePreset(7, seven));
    EXPECT_EQ(makePreset(1000, many), makePreset(7, again));
    // Index 8 is past the last preset and acts as 7. Equal states show that it also made the same
    // number of draws.
    EXPECT_EQ(eight.state, seven.state);
  }
  Dice blip(5);
  const SfxParams params = makePreset(6, blip);
  EXPECT_EQ(params.hpFilterCutoff, 0.1f);
  EXPECT_EQ(params.attackTime, 0.0f);
  EXPECT_LE(params.waveform, 1);
}

TEST(SfxSynthesis, EdgeCases) {
  EXPECT_EQ(buildWav16(nullptr, 0, 44100, 1).size(), 44u);

  // Pitch settings under 64 Hz play at 64 Hz for the whole envelope; a slide
  // under it ends the sound, but never before a tenth of a second.
  const size_t envelope = render(SfxParams{}).size();
  for (const float pitch : {0.0f, 0.05f, 0.1f, 0.13f}) {
    SfxParams low;
    low.baseFrequency = pitch;
    const std::vector<uint8_t> wav = generateWav(low, 1);
    // A WAV has a 44-byte header and two bytes for each mono sample. The size field at offset 40
    // counts the sample bytes alone.
    EXPECT_EQ(wav.size(), 44u + 2 * envelope) << pitch;
    EXPECT_EQ(read32(wav, 40), 2 * envelope) << pitch;
  }
  const struct {
    float pitch, slide, arpeggio;
  } falls[] = {{0.0f, -1.0f, 0.0f}, {0.1f, -0.5f, 0.0f}, {0.3f, -1.0f, 0.0f}, {0.13f, 0.0f, -1.0f}};
  // Each case falls under the lowest pitch by a slide or by the arpeggio, so the length must lie
  // between the shortest allowed sound and the full envelope.
  for (const auto& fall : falls) {
    SfxParams p;
    p.baseFrequency = fall.pitch;
    p.frequencySlide = fall.slide;
    p.arpeggioMod = fall.arpeggio;
    p.arpeggioSpeed = 0.9f;
    const size_t length = render(p).size();
    // A tenth of a second at 44100 samples per second is 4410 samples.
    EXPECT_GE(length, 4410u) << fall.pitch << " " << fall.slide;
    EXPECT_LT(length, envelope) << fall.pitch << " " << fall.slide;
  }

  SfxParams instant;
  instant.attackTime = instant.sustainTime = instant.decayTime = 0.0f;
  const std::vector<float> three = render(instant);
  // Even with all three stage times at 0, three samples come out; the first is audible and the
  // last closes at 0.
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2], 0.0f);
  EXPECT_NE(three[0], 0.0f);

  SfxParams longest;
  longest.sustainTime = longest.decayTime = 1.0f;
  // 176400 samples are four seconds at 44100 per second. The same figure serves below as the upper
  // bound for recipes with wild values.
  EXPECT_EQ(render(longest).size(), 176400u);

  // A downward slide ends the sound before its envelope does.
  SfxParams falling;
  falling.frequencySlide = -0.5f;
  const size_t fallen = render(falling).size();
  EXPECT_GT(fallen, 0u);
  EXPECT_LT(fallen, render(SfxParams{}).size());
}

TEST(SfxSynthesis, NoiseSeedOnlyMattersForNoise) {
  for (uint8_t waveform = 0; waveform <= 3; ++waveform) {
    SfxParams p;
    p.waveform = waveform;
    const bool same = generateWav(p, 1) == generateWav(p, 2);
    // Waveform 3 is the noise. For 0 to 2 the seed must not reach the samples.
    EXPECT_EQ(same, waveform != 3) << int(waveform);
    EXPECT_EQ(generateWav(p, 5), generateWav(p, 5));
  }
}

TEST(SfxSynthesis, LowPassAtOneIgnoresItsSweep) {
  SfxParams off, offSwept, on, onSwept;
  off.lpFilterCutoff = offSwept.lpFilterCutoff = 1.0f;
  offSwept.lpFilterSweep = -1.0f;
  on.lpFilterCutoff = onSwept.lpFilterCutoff = 0.5f;
  onSwept.lpFilterSweep = -1.0f;
  // A cutoff of 1 turns the filter off, sweep included. The pair at 0.5 is the counterpart: it
  // shows that the same sweep does change the sound when the filter is on.
  EXPECT_EQ(generateWav(off, 1), generateWav(offSwept, 1));
  EXPECT_NE(generateWav(on, 1), generateWav(onSwept, 1));
}

// 1e20, infinity and NaN reach every float-to-integer conversion; the sanitizers
// of the test build would stop the program at an undefined one.
TEST(SfxSynthesis, UnclampedRecipesRender) {
  const float wild[] = {1e20f, -1e20f, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (const float value : wild) {
    for (unsigned row = 0; row < kSfxParamCount; ++row) {
      SfxParams p;
      // The table's field is a pointer to member, so the loop can set one parameter at a time
      // without naming it. Further down, the same value goes into all fields at once.
      p.*paramInfo(row).field = value;
      p.waveform = static_cast<uint8_t>(row % 5);  // 4: a waveform no recipe names
      const std::vector<float> samples = render(p);
      // Written as two comparisons that must hold, so a NaN sample fails as well.
      for (const float s : samples) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << paramInfo(row).key << " " << value;
      const std::vector<uint8_t> wav = generateWav(p, 3);
      EXPECT_EQ(wav.size(), 44u + 2 * samples.size());
    }
    SfxParams all;
    for (unsigned row = 0; row < kSfxParamCount; ++row) all.*paramInfo(row).field = value;
    EXPECT_LE(render(all).size(), 176400u);
  }
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), 2.0f, -7.0f};
  const std::vector<uint8_t> wav = buildWav16(odd, 3, 44100, 1);
  ASSERT_EQ(wav.size(), 50u);
  EXPECT_EQ(wav[44] | (wav[45] << 8), 0);  // NaN writes silence
  EXPECT_EQ(static_cast<int16_t>(wav[46] | (wav[47] << 8)), 32767);
  // Samples are clamped to -1 and 1 and then scaled by 32767 in both directions, so -7 gives
  // -32767 and never -32768.
  EXPECT_EQ(static_cast<int16_t>(wav[48] | (wav[49] << 8)), -32767);
}

TEST(SfxWav, Layout) {
  const float samples[] = {0.5f, -0.25f, 1.0f, -1.0f};
  const std::vector<uint8_t> wav = buildWav16(samples, 4, 22050, 2);
  ASSERT_EQ(wav.size(), 52u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the first eight bytes of the file: 52 - 8 = 44.
  EXPECT_EQ(read32(wav, 4), 44u);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(read32(wav, 16), 16u);
  EXPECT_EQ(wav[20] | (wav[21] << 8), 1);
  EXPECT_EQ(wav[22] | (wav[23] << 8), 2);
  EXPECT_EQ(read32(wav, 24), 22050u);
  // Bytes per second are the rate times two channels times two bytes a sample; the block size at
  // offset 32 is the same 4.
  EXPECT_EQ(read32(wav, 28), 22050u * 4);
  EXPECT_EQ(wav[32] | (wav[33] << 8), 4);
  EXPECT_EQ(wav[34] | (wav[35] << 8), 16);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(read32(wav, 40), 8u);
  // 0.5 times 32767 is 16383.5 and -0.25 times 32767 is -8191.75; both lose their fraction, where
  // rounding would give 16384 and -8192.
  EXPECT_EQ(static_cast<int16_t>(wav[44] | (wav[45] << 8)), 16383);  // toward zero
  EXPECT_EQ(static_cast<int16_t>(wav[46] | (wav[47] << 8)), -8191);
  // 2n + 36 must fit the RIFF size.
  EXPECT_TRUE(buildWav16(samples, 0x7FFFFFF0u, 44100, 1).empty());
}

// Stored sounds are compared with their regenerated bytes: these digests must
// never move. Each preset is drawn with the seed and rendered with it.
TEST(SfxSynthesis, PresetBytesArePinned) {
  // Rows follow the preset index and columns the seeds 1 to 3, so the order of the rows is part of
  // the check.
  const char* const pinned[kSfxPresetCount][3] = {
      {"21fe8a3806ace741bb716d670ff34edc003ab6da9df151f28838e9917783ee86",  // pickup
       "9e40b7d01d5aafb4cee73c4de6373335311272f08bc013b4232669f047e7dea1",
       "5a3e538e80eed39c86fd7bfcaa8069c2880c859766e0392f6b772aca0b2363fd"},
      {"df7e58550bce0205742e3d2be3e00399d4d87d9c037af8f79d329b5988518a49",  // laser
       "e43fca5c4ef8e65439e3abdfefabc8b2576441f707f8414f17a0eec0312a59b9",
       "d0ae0cbff35e979ba8373452f734983b9d97a043871e8cbdb66444167dc912d2"},
      {"b9e5285c3c7327ab5f1500328d956e44f95721a3d6e474e74778410d9b732d43",  // explosion
       "3fddb30938a6ac91b8766e3eaa8d31493f5a788e5f1acfdd3e6fb60b28a686c1",
       "04d5cb165f7b6b04503e17eb45c71a30992a85793231ade85d3771780dac1eeb"},
      {"14d68772b4803b2030f71cb9f4369d35359473b75a0f9fdf3b8979cb4502e152",  // powerup
       "23ad62c3503317b871ed34a5f77548503d5f8e18a95a98cc689ce6924c1b63a7",
       "67ee964471ae060543e55d94431883e7bc0bf26c6f9e1eefb1de80402ee48cbd"},
      {"45144754324ca6f1ff50c6b9b95c80d1d51bc3cac6fe3188c5f8fcf25491e7d4",  // hit
       "36dd5b1161253e9f9d5fc69d4716c60cfc3235490c5ed77763544e71416fc36c",
       "47773b1bac637dba12358653771c2c508fbe90a220ef0b1013c444b26c674c8d"},
      {"314d62f2180078885184662d6985c0792fe53622811cfb65bbce300d10c4bd27",  // jump
       "ec1e716f6b29246c6fe98e19188d883bf8c52dd48b1a4562dabe46a506e90ab8",
       "bacd6584af07d514a6e297f30e1005444f8cbd9a2527f38547e2d222e7d4d8e6"},
      {"ab48f391e35c2c3788da624c1024a72d75b87bbd61d45819e33c3debac868123",  // blip
       "67772ddbec6f0a9efe5bb75761f8d67bff80934b7b3e41f6ab1d126350c0a339",
       "2094ffb9a660c74249bd0e36f96f9187488e94a2303473cb25278857e625511f"},
      {"e61323520d4cf542c9b44405c410c29ef2ac53172943198a5bde4a9ff8b94680",  // random
       "648f9a5ac326099357763eebf161fc0b1a6a41b896bfee30922d028381207e7a",
       "571bfb9bd9508677b97fae33eef0ba9989d49dfa1ec185d4cfac8691a8374b11"},
  };
  for (unsigned preset = 0; preset < kSfxPresetCount; ++preset) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      Dice dice(seed);
      const std::vector<uint8_t> wav = generateWav(makePreset(preset, dice), seed);
      // The digest covers the header and all samples, so a changed order of draws, a changed
      // rounding or a changed header field shows up here.
      EXPECT_EQ(sha256Hex(wav.data(), wav.size()), pinned[preset][seed - 1]) << preset << " " << seed;
    }
  }
}

}  // namespace
}  // namespace tvu::sound
