// The SoundFont synthesizer over generated SF2 and SF3 fonts.

#include "platform/soundfont/soundfont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "test-support/soundfont_writer.h"

using tavlo_soundfont::SoundFontSynth;
using tavlo_test::SoundFontFixture;

namespace {

constexpr int kBlock = 4410;
constexpr int kDrumBank = 128;
constexpr int kFadeFrames = 1024;

std::unique_ptr<SoundFontSynth> load(const std::vector<std::uint8_t>& bytes) {
  return SoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
}

float peak(const std::vector<float>& samples, std::size_t from = 0) {
  float level = 0.0f;
  for (std::size_t i = from; i < samples.size(); ++i) level = std::max(level, std::fabs(samples[i]));
  return level;
}

std::vector<float> render(SoundFontSynth& synth, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  synth.renderFloat(out.data(), frames, false);
  return out;
}

struct FontCase {
  const char* name;
  bool compressed;
  int bank;
  int program;
};

class FontKinds : public ::testing::TestWithParam<FontCase> {};

// A one-preset font sounds on a channel that never got a program change, after a
// reset too, and its looped wave keeps sounding long past the sample's own length.
TEST_P(FontKinds, OnePresetSoundsOnEveryChannelFromTheStart) {
  const FontCase& kind = GetParam();
  const SoundFontFixture fixture{kind.bank, kind.program};
  auto synth = load(kind.compressed ? tavlo_test::writeSf3(fixture) : tavlo_test::writeSf2(fixture));
  ASSERT_NE(synth, nullptr);
  EXPECT_EQ(peak(render(*synth, kBlock)), 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    synth->channelNoteOn(0, 60, 1.0f);
    synth->channelNoteOn(5, 60, 1.0f);
    EXPECT_EQ(synth->activeVoiceCount(), 2);
    const std::vector<float> out = render(*synth, 44100);
    EXPECT_GT(peak(out, out.size() - kBlock), 0.1f) << "pass " << pass;
    synth->reset();
    // Killed voices fade out within a few milliseconds rather than click.
    EXPECT_EQ(peak(render(*synth, kBlock), 2 * kFadeFrames), 0.0f) << "pass " << pass;
    EXPECT_EQ(synth->activeVoiceCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontKinds,
                         ::testing::Values(FontCase{"sf2", false, 0, 0}, FontCase{"sf2_program_33", false, 0, 33},
                                           FontCase{"sf2_drums", false, kDrumBank, 0},
                                           FontCase{"sf3", true, 0, 0}, FontCase{"sf3_drums", true, kDrumBank, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFontSynth, RefusesBytesThatAreNotAFont) {
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  EXPECT_EQ(load(text), nullptr);
  EXPECT_EQ(SoundFontSynth::loadFromMemory(nullptr, 0), nullptr);
  std::vector<std::uint8_t> cut = tavlo_test::writeSf2({});
  cut.resize(cut.size() / 2);
  EXPECT_EQ(load(cut), nullptr);
}

TEST(SoundFontSynth, PresetNumbersSelectOnlyWhatTheFontHolds) {
  auto synth = load(tavlo_test::writeSf2({0, 5}));
  ASSERT_NE(synth, nullptr);
  EXPECT_TRUE(synth->channelSetPresetNumber(2, 5, false));
  EXPECT_FALSE(synth->channelSetPresetNumber(2, 6, false));
  EXPECT_FALSE(synth->channelSetPresetNumber(2, 5, true));
  auto drums = load(tavlo_test::writeSf2({kDrumBank, 0}));
  ASSERT_NE(drums, nullptr);
  EXPECT_TRUE(drums->channelSetPresetNumber(9, 0, true));
  EXPECT_FALSE(drums->channelSetPresetNumber(9, 0, false));
}

// A copy is a synthesizer of its own: it plays what the original plays, sample for
// sample, but notes sent to one never sound in the other; mixing adds.
TEST(SoundFontSynth, CopiesAreIndependentAndMixingAdds) {
  auto synth = load(tavlo_test::writeSf2({}));
  ASSERT_NE(synth, nullptr);
  auto copy = synth->copy();
  ASSERT_NE(copy, nullptr);
  synth->channelNoteOn(0, 64, 0.8f);
  EXPECT_EQ(copy->activeVoiceCount(), 0);
  copy->channelNoteOn(0, 64, 0.8f);

  std::vector<float> both(kBlock * 2, 0.0f);
  synth->renderFloat(both.data(), kBlock, false);
  const std::vector<float> alone = both;
  copy->renderFloat(both.data(), kBlock, true);
  ASSERT_GT(peak(alone), 0.05f);
  for (std::size_t i = 0; i < both.size(); ++i) ASSERT_FLOAT_EQ(both[i], 2.0f * alone[i]) << i;
}

TEST(SoundFontSynth, GainIsInDecibels) {
  auto loud = load(tavlo_test::writeSf2({}));
  ASSERT_NE(loud, nullptr);
  auto quiet = loud->copy();
  ASSERT_TRUE(loud->setOutput(44100, 0.0f));
  ASSERT_TRUE(quiet->setOutput(44100, -20.0f));
  loud->channelNoteOn(0, 60, 1.0f);
  quiet->channelNoteOn(0, 60, 1.0f);
  EXPECT_NEAR(peak(render(*quiet, kBlock)) / peak(render(*loud, kBlock)), 0.1f, 0.001f);
}

// Samples are read between their points along straight lines, in a new synthesizer
// and after a reset: the square wave played off its root key never rises above its
// level at the root, where a higher-order curve overshoots at every edge.
TEST(SoundFontSynth, InterpolatesLinearlyInCopiesAndAfterResets) {
  constexpr float kRounding = 1.001f;
  const auto steadyPeak = [](SoundFontSynth& synth, int key) {
    synth.channelNoteOn(0, key, 1.0f);
    const std::vector<float> out = render(synth, 2 * kBlock);
    synth.reset();
    return peak(out, 2 * kBlock);  // the second half, past the attack
  };
  auto synth = load(tavlo_test::writeSf2({}));
  ASSERT_NE(synth, nullptr);
  const float atRoot = steadyPeak(*synth, 60);
  ASSERT_GT(atRoot, 0.1f);
  std::unique_ptr<SoundFontSynth> copy = synth->copy();
  ASSERT_NE(copy, nullptr);
  for (int key : {61, 66}) {
    EXPECT_LE(steadyPeak(*copy, key), atRoot * kRounding) << "copy, key " << key;
    EXPECT_LE(steadyPeak(*synth, key), atRoot * kRounding) << "after a reset, key " << key;
  }
}

TEST(SoundFontSynth, VoicesNotesOffAndTheVoiceLimit) {
  auto synth = load(tavlo_test::writeSf2({}));
  ASSERT_NE(synth, nullptr);
  // The smallest velocity still makes a note.
  synth->channelNoteOn(3, 60, 0.001f);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  synth->channelNoteOff(3, 60);
  synth->channelNoteOn(3, 62, 0.5f);
  synth->channelNoteOn(3, 64, 0.5f);
  synth->channelNoteOn(4, 64, 0.5f);
  render(*synth, kBlock);
  EXPECT_EQ(synth->activeVoiceCount(), 3);
  synth->channelNoteOffAll(3);
  render(*synth, kBlock);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  synth->channelNoteOn(4, 64, 0.0f);  // velocity 0 releases
  render(*synth, kBlock);
  EXPECT_EQ(synth->activeVoiceCount(), 0);

  synth->setMaxVoices(2);
  for (int key = 60; key < 64; ++key) synth->channelNoteOn(0, key, 1.0f);
  EXPECT_LE(synth->activeVoiceCount(), 2);
}

}  // namespace
