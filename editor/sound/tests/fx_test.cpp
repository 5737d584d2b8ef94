// The eight offline effects over mono samples and over WAV bytes, and the
// files they must give back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_fx.h"
#include "test-support/riff_cases.h"
#include "test-support/wav_writer.h"

namespace tvu::sound {
namespace {

// WAV header fields are little-endian, so the low byte comes first.
uint16_t read16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A full-scale wobble of n samples that reaches ±1 at its two ends.
std::vector<float> wobble(size_t n) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = std::sin(static_cast<float>(i) * 0.37f) * 0.9f;
  // Both ends are overwritten, so n must be at least 1.
  x.front() = 1.0f;
  x.back() = -1.0f;
  return x;
}

FxParams panelDefaults() {
  FxParams p;
  // In the order of the parameter table: entries 0 and 1 are the trim start and end, 5 is the room
  // size and 9 the last bitcrush setting.
  const float starts[kFxParamCount] = {0, 1, 0.1f, 0.1f, 0, 0.5f, 0.3f, 3, 8, 1};
  for (unsigned i = 0; i < kFxParamCount; ++i) fxParam(p, i) = starts[i];
  return p;
}

TEST(FxReadWav, ReadsTheSharedRiffCasesByItsOwnRules) {
  for (const tavlo_test::RiffCase& c : tavlo_test::riffCases()) {
    std::vector<float> mono;
    uint32_t rate = 0;
    const bool read = fxReadWav(c.bytes, &mono, &rate);
    // One comparison checks both outcomes: -1 stands for a refused file, which is not the same as
    // one read with zero frames.
    EXPECT_EQ(read ? static_cast<int>(mono.size()) : -1, c.effectFrames) << c.name;
    if (read) {
      EXPECT_EQ(rate, 4000u) << c.name;
    }
  }
}

TEST(SoundFx, Tables) {
  EXPECT_STREQ(fxKey(kFxFadeIn), "fade-in");
  EXPECT_STREQ(fxName(kFxBitcrush), "Bitcrush");
  // Eight is the first number past the effects. Unknown ones give empty strings, not null, so they
  // can be printed directly.
  EXPECT_STREQ(fxName(8), "");
  EXPECT_STREQ(fxKey(8), "");
  // An index beyond the table describes the first parameter here, while fxParam below falls back
  // to the last.
  EXPECT_STREQ(fxParamInfo(12).key, "trim.start");
  EXPECT_STREQ(fxParamInfo(5).label, "Room Size");
  EXPECT_EQ(fxParamInfo(9).maximum, 32.0f);
  EXPECT_EQ(fxParamInfo(9).fx, static_cast<unsigned>(kFxBitcrush));
  FxParams p;
  fxParam(p, 42) = 7.0f;  // beyond the table: the last parameter
  // The const overload must apply the same limit as the writable one.
  EXPECT_EQ(fxParam(static_cast<const FxParams&>(p), 9), 7.0f);
}

// Each case runs one effect and checks its samples. An effect with nothing to do returns an empty
// vector, as the backwards trim and the near-silent normalize show, so empty means no change and
// not an empty sound.
TEST(SoundFx, Effects) {
  const std::vector<float> ramp = [] {
    std::vector<float> x(1000);
    // Each value gives away its index, so the checks can tell which input samples ended up where.
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i) / 1000.0f;
    return x;
  }();
  const std::vector<float> loud = wobble(1000);
  struct Case {
    const char* name;
    std::function<std::vector<float>()> run;
    std::function<void(const std::vector<float>&)> check;
  };
  const Case cases[] = {
      {"trim keeps 250 to 749", [&] { return fxTrim(ramp, 0.25f, 0.75f); },
       [&](const std::vector<float>& y) {
         // The end is exclusive: 0.25 and 0.75 of 1000 samples keep 250 up to but not including
         // 750.
         EXPECT_EQ(y, std::vector<float>(ramp.begin() + 250, ramp.begin() + 750));
       }},
      {"trim backwards changes nothing", [&] { return fxTrim(ramp, 0.8f, 0.2f); },
       [](const std::vector<float>& y) { EXPECT_TRUE(y.empty()); }},
      {"fade in scales by i/100", [&] { return fxFadeIn(std::vector<float>(1000, 0.5f), 0.1f); },
       [](const std::vector<float>& y) {
         ASSERT_EQ(y.size(), 1000u);
         // The fade is a share of the length, 0.1 of 1000 samples. The comparison is exact, so the
         // expected value is computed in float in this order.
         for (size_t i = 0; i < 100; ++i) EXPECT_EQ(y[i], 0.5f * (static_cast<float>(i) / 100.0f)) << i;
         for (size_t i = 100; i < 1000; ++i) EXPECT_EQ(y[i], 0.5f) << i;
       }},
      {"fade out ends at 1/100", [&] { return fxFadeOut(std::vector<float>(1000, 1.0f), 0.1f); },
       [](const std::vector<float>& y) {
         EXPECT_EQ(y[899], 1.0f);
         // The fade begins at sample 900 with factor 1 - 0/100, so that sample is still at full
         // level. The last has 1 - 99/100, which means the fade never quite reaches zero.
         EXPECT_EQ(y[900], 1.0f);
         EXPECT_EQ(y[999], 1.0f - 99.0f / 100.0f);
       }},
      {"pitch up an octave halves", [&] { return fxPitch(ramp, 12.0f); },
       [&](const std::vector<float>& y) {
         // Twelve semitones double the reading speed, so output i reads exactly at input 2i and
         // nothing is interpolated.
         ASSERT_EQ(y.size(), 500u);
         for (size_t i = 0; i < y.size(); ++i) EXPECT_EQ(y[i], ramp[2 * i]) << i;
       }},
      {"pitch down an octave doubles", [&] { return fxPitch(ramp, -12.0f); },
       [&](const std::vector<float>& y) {
         ASSERT_EQ(y.size(), 2000u);
         // At half speed output 3 reads at position 1.5, midway between inputs 1 and 2. Output
         // 1999 would need an input after the last, so it holds sample 999.
         EXPECT_FLOAT_EQ(y[3], (ramp[1] + ramp[2]) / 2);
         EXPECT_EQ(y[1998], ramp[999]);
         EXPECT_EQ(y[1999], ramp[999]);
       }},
      {"reverb adds a tail and stays in range", [&] { return fxReverb(loud, 1.0f, 1.0f); },
       [](const std::vector<float>& y) {
         // The tail is 22050 samples times the room size: 1000 + 22050 here, and 1000 + 11025 in
         // the next case with room 0.5.
         ASSERT_EQ(y.size(), 23050u);
         // Written as a positive range test so that NaN fails as well.
         for (const float v : y) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
         EXPECT_NE(y[5000], 0.0f);  // the tail rings
       }},
      {"reverb without mix is the dry sound", [&] { return fxReverb(loud, 0.5f, 0.0f); },
       [&](const std::vector<float>& y) {
         ASSERT_EQ(y.size(), 1000u + 11025u);
         // With no mix the input has to come through bit for bit, followed by a silent tail.
         EXPECT_EQ(std::vector<float>(y.begin(), y.begin() + 1000), loud);
         EXPECT_EQ(y.back(), 0.0f);
       }},
      {"distortion of full scale at drive 1", [] { return fxDistortion({1.0f, -1.0f, 0.0f}, 1.0f); },
       [](const std::vector<float>& y) { EXPECT_EQ(y, (std::vector<float>{0.5f, -0.5f, 0.0f})); }},
      {"1-bit crush has five values", [&] { return fxBitcrush(loud, 1, 1); },
       [](const std::vector<float>& y) {
         // One bit gives steps of 1/2, and there are five multiples of that between -1 and 1.
         const std::set<float> allowed = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
         for (const float v : y) ASSERT_EQ(allowed.count(v), 1u) << v;
       }},
      {"downsample 4 holds every fourth", [&] { return fxBitcrush(loud, 16, 4); },
       [&](const std::vector<float>& y) {
         ASSERT_EQ(y.size(), loud.size());
         for (size_t i = 0; i < y.size(); ++i) {
           // i - i % 4 is the start of the group, so outputs 4 to 7 all repeat input 4. Sixteen
           // bits then round to steps of 1/65536.
           EXPECT_EQ(y[i], std::round(loud[i - i % 4] * 65536.0f) / 65536.0f) << i;
         }
       }},
      {"normalize lifts the peak to 1", [] { return fxNormalize({0.25f, -0.5f}); },
       [](const std::vector<float>& y) { EXPECT_EQ(y, (std::vector<float>{0.5f, -1.0f})); }},
      {"normalize leaves silence", [] { return fxNormalize(std::vector<float>(100, 0.00005f)); },
       [](const std::vector<float>& y) { EXPECT_TRUE(y.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The effect runs inside the loop rather than while the table is built, so a failure in it is
    // reported under the name of its case.
    c.check(c.run());
  }
}

TEST(SoundFx, AppliedToWavFiles) {
  // Interleaved, 1000 frames: even values are the left channel at 0.25, odd ones the right at 0.5.
  // The uneven levels make a wrong mix show.
  const std::vector<double> stereo = [] {
    std::vector<double> x(2000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(static_cast<double>(i) * 0.05) * (i % 2 ? 0.5 : 0.25);
    return x;
  }();
  const std::vector<uint8_t> wav = tavlo_test::writeWav(stereo, {.sampleRate = 22050, .channels = 2});
  const FxParams defaults = panelDefaults();
  for (unsigned fx = 0; fx < kFxCount; ++fx) {
    if (fx == kFxTrim) continue;  // the panel's start trims nothing
    SCOPED_TRACE(fxKey(fx));
    const std::vector<uint8_t> out = applyFx(wav, fx, defaults);
    // applyFx returns its input when it does nothing, so different bytes prove the effect ran.
    ASSERT_NE(out, wav);
    EXPECT_EQ(read16(out, 22), 1);  // mono
    std::vector<float> samples;
    uint32_t rate = 0;
    ASSERT_TRUE(fxReadWav(out, &samples, &rate));
    EXPECT_EQ(rate, 22050u);
  }
  std::vector<float> mono;
  uint32_t rate = 0;
  ASSERT_TRUE(fxReadWav(wav, &mono, &rate));
  ASSERT_EQ(mono.size(), 1000u);
  // Frame 1 is the mean of interleaved samples 2 and 3. The writer scales by 32767 and the reader
  // divides by 32768, so the mix is (818 + 2448) / 32768 / 2, about 0.0498.
  EXPECT_FLOAT_EQ(mono[1], static_cast<float>((std::round(std::sin(0.1) * 0.25 * 32767) +
                                               std::round(std::sin(0.15) * 0.5 * 32767)) / 32768.0 / 2.0));

  FxParams backwards = defaults;
  fxParam(backwards, 0) = 0.8f;
  fxParam(backwards, 1) = 0.2f;
  std::vector<uint8_t> noChannels = tavlo_test::writeWav({0.1, 0.2, 0.3});
  // Bytes 22 and 23 of the header hold the channel count, and 24 to 27 the sample rate.
  noChannels[22] = noChannels[23] = 0;
  std::vector<uint8_t> rateZero = tavlo_test::writeWav({0.1, 0.2, 0.3});
  rateZero[24] = rateZero[25] = rateZero[26] = rateZero[27] = 0;
  struct Unchanged {
    const char* name;
    std::vector<uint8_t> bytes;
    unsigned fx;
    FxParams params;
  };
  // Silence and the backwards trim are readable but leave nothing to do, and the others have a
  // format, layout or effect number that applyFx does not handle. The 24-bit file is refused here
  // although readWav accepts that depth.
  const Unchanged unchanged[] = {
      {"silence normalized", tavlo_test::writeWav(std::vector<double>(500, 0.0)), kFxNormalize, defaults},
      {"24-bit", tavlo_test::writeWav({0.5, -0.5, 0.25}, {.bitsPerSample = 24}), kFxReverb, defaults},
      {"float", tavlo_test::writeWav({0.5, -0.5, 0.25}, {.bitsPerSample = 32, .isFloat = true}), kFxPitch, defaults},
      {"no channels", noChannels, kFxDistortion, defaults},
      {"rate 0", rateZero, kFxDistortion, defaults},
      {"backwards trim", wav, kFxTrim, backwards},
      {"unknown effect", wav, 8, defaults},
      {"too short", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, kFxNormalize, defaults},
      {"no data", tavlo_test::writeWav({0.5}, {.writeData = false, .chunksAfterData = {{"pad ", std::vector<uint8_t>(40)}}}),
       kFxNormalize, defaults},
      {"data before format", tavlo_test::writeWav({}, {.writeFmt = false, .chunksAfterData = {{"fmt ", std::vector<uint8_t>(16)}}}),
       kFxNormalize, defaults},
  };
  // Getting the input back is the only sign of a refusal. SoundBank::applyFx turns down bytes
  // equal to the current ones, so such a result would not become an edit.
  for (const Unchanged& u : unchanged) EXPECT_EQ(applyFx(u.bytes, u.fx, u.params), u.bytes) << u.name;
}

TEST(SoundFx, WildParametersStayBounded) {
  const std::vector<uint8_t> wav = tavlo_test::writeWav(std::vector<double>(300, 0.5));
  // NaN fails every ordered comparison, so it passes the reverb skip below and that effect does
  // run with it, unlike 1e20 and infinity.
  const float wild[] = {1e20f, -1e20f, INFINITY, -INFINITY, NAN, 0.0f, -3.0f};
  for (const float value : wild) {
    for (unsigned fx = 0; fx < kFxCount; ++fx) {
      // A huge room is bounded by the twenty-minute cap: right, but too slow to run here.
      if (fx == kFxReverb && value > 1.0f) continue;
      FxParams p;
      // All parameters are set, including those the current effect does not use.
      for (float& v : p.values) v = value;
      const std::vector<uint8_t> out = applyFx(wav, fx, p);
      std::vector<float> samples;
      // Whether the effect ran or gave the input back, the result must still be a readable WAV.
      // The rate is not needed, and fxReadWav accepts null for it.
      ASSERT_TRUE(fxReadWav(out, &samples, nullptr)) << fx << " " << value;
    }
  }
}

}  // namespace
}  // namespace tvu::sound
