// The sampler as the MIDI decoder hears it: pitch, level, loops and releases, drums,
// pan, the voice limit and the channel messages, over Debian's small General MIDI
// font and over the one-preset square-wave fixture.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/soundfont/sampler/tests/sound_measures.h"
#include "platform/soundfont/soundfont.h"
#include "test-support/soundfont_writer.h"

using namespace sampler_test;
using tavlo_soundfont::SoundFontSynth;

namespace {

constexpr const char* kGeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kA4 = 69;
constexpr int kTenth = kRate / 10;

std::unique_ptr<SoundFontSynth> load(const std::vector<std::uint8_t>& bytes) {
  return SoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<SoundFontSynth> fixture() { return load(tavlo_test::writeSf2({})); }

const std::vector<std::uint8_t>& generalMidiBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(kGeneralMidiFont, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

class GeneralMidi : public ::testing::Test {
 protected:
  void SetUp() override {
    if (generalMidiBytes().empty()) GTEST_SKIP() << "TimGM6mb.sf2 is not installed (package timgm6mb-soundfont)";
    synth = load(generalMidiBytes());
    ASSERT_NE(synth, nullptr);
  }
  std::unique_ptr<SoundFontSynth> synth;
};

struct PitchCase {
  const char* name;
  int program;
  int key;
  double hertz;
};

class Pitch : public GeneralMidi, public ::testing::WithParamInterface<PitchCase> {};

// Each instrument's samples have their own root keys, rates and corrections; A4
// must come out at 440 Hz whichever sample plays it. (Some of the font's low loops
// are themselves several cents off, so the notes here are ones it tunes well.)
TEST_P(Pitch, KeySoundsAtItsFrequency) {
  const PitchCase& note = GetParam();
  ASSERT_TRUE(synth->channelSetPresetNumber(0, note.program, false));
  synth->channelNoteOn(0, note.key, 0.8f);
  render(*synth, kTenth);  // past the attack
  const std::vector<float> held = render(*synth, kRate / 2);
  const double hz = strongestFrequency(held, note.hertz * 0.9, note.hertz * 1.1);
  EXPECT_NEAR(centsBetween(hz, note.hertz), 0.0, 3.0) << hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Programs, Pitch,
                         ::testing::Values(PitchCase{"piano_a4", 0, kA4, 440.0},
                                           PitchCase{"organ_a4", 19, kA4, 440.0},
                                           PitchCase{"flute_a5", 73, kA4 + 12, 880.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's square wave repeats every 100 points at 44100 points a second on
// key 60: 441 Hz, moved by keys and by the wheel over its range.
TEST(SamplerPitch, KeysAndTheWheelMoveTheFixturesPitch) {
  struct Case {
    int key;
    int wheel;
    float range;
    double cents;  // from 441 Hz
  };
  for (const Case& c : {Case{60, 8192, 2, 0}, Case{72, 8192, 2, 1200}, Case{65, 8192, 2, 500},
                        Case{60, 16383, 2, 200 * 8191.0 / 8192}, Case{60, 0, 12, -1200}, Case{64, 4096, 2, 300}}) {
    auto synth = fixture();
    ASSERT_NE(synth, nullptr);
    synth->channelSetPitchRange(0, c.range);
    synth->channelNoteOn(0, c.key, 1.0f);
    synth->channelSetPitchWheel(0, c.wheel);
    const double expected = 441.0 * std::exp2(c.cents / 1200);
    const double hz = strongestFrequency(render(*synth, kRate / 4), expected * 0.9, expected * 1.1);
    EXPECT_NEAR(centsBetween(hz, expected), 0.0, 2.0) << "key " << c.key << " wheel " << c.wheel;
  }
}

// Velocity and the volume and expression controllers cut the level along the
// square of their value.
TEST(SamplerLevel, VelocityVolumeAndExpressionScaleTheLevel) {
  struct Case {
    const char* what;
    float velocity;
    int controller;  // 0: none
    int value;
    double ratio;  // to velocity 1 at full volume and expression
  };
  const double half = std::pow(64.0 / 127.0, 2);
  for (const Case& c : {Case{"velocity", 64 / 127.0f, 0, 0, half}, Case{"volume", 1.0f, 7, 64, half},
                        Case{"expression", 1.0f, 11, 64, half}, Case{"silent volume", 1.0f, 7, 0, 1.6e-5}}) {
    auto full = fixture();
    auto cut = fixture();
    ASSERT_TRUE(full && cut);
    full->channelMidiControl(0, 7, 127);
    cut->channelMidiControl(0, 7, 127);
    if (c.controller) cut->channelMidiControl(0, c.controller, c.value);
    full->channelNoteOn(0, 60, 1.0f);
    cut->channelNoteOn(0, 60, c.velocity);
    const double ratio = rms(render(*cut, kTenth), 0) / rms(render(*full, kTenth), 0);
    EXPECT_NEAR(ratio, c.ratio, c.ratio * 0.02) << c.what;
  }
}

// The fixture's sample lasts 18 ms; its loop holds the note for as long as the key
// is down, and the release ends it.
TEST(SamplerLoop, LoopHoldsWhileTheKeyIsDownAndTheReleaseEndsIt) {
  auto synth = fixture();
  ASSERT_NE(synth, nullptr);
  synth->channelNoteOn(0, 60, 1.0f);
  render(*synth, 2 * kRate);
  const std::vector<float> late = render(*synth, kTenth);
  EXPECT_GT(peak(late), 0.1f);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  synth->channelNoteOff(0, 60);
  render(*synth, kTenth);
  EXPECT_EQ(synth->activeVoiceCount(), 0);
  EXPECT_EQ(peak(render(*synth, kTenth)), 0.0f);
}

// A drum hit on the drum bank plays its unlooped sample to its end without a note
// off, and a hi-hat cuts another; the same program on bank 0 is another instrument.
TEST_F(GeneralMidi, DrumsPlayFromTheDrumBankAndEndByThemselves) {
  ASSERT_TRUE(synth->channelSetPresetNumber(9, 0, true));
  synth->channelNoteOn(9, 38, 1.0f);  // acoustic snare
  const std::vector<float> hit = render(*synth, kTenth);
  EXPECT_GT(peak(hit), 0.05f);
  render(*synth, 4 * kRate);
  EXPECT_EQ(synth->activeVoiceCount(), 0);

  // The open hi-hat holds its loop until the closed one, of its exclusive class, cuts it.
  synth->channelNoteOn(9, 46, 1.0f);
  render(*synth, kTenth);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  synth->channelNoteOn(9, 42, 1.0f);
  render(*synth, 1024);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  synth->channelNoteOff(9, 42);
  synth->channelNoteOff(9, 46);

  ASSERT_TRUE(synth->channelSetPresetNumber(0, 0, false));
  synth->channelNoteOn(0, 38, 1.0f);
  const std::vector<float> piano = render(*synth, kTenth);
  double difference = 0;
  for (std::size_t i = 0; i < hit.size(); ++i) difference += std::fabs(hit[i] - piano[i]);
  EXPECT_GT(difference / static_cast<double>(hit.size()), 0.01);
}

// A zone's low-pass cutoff of about 1 kHz leaves the square wave's 441 Hz
// fundamental and takes most of its ninth harmonic.
TEST(SamplerFilter, CutoffTakesTheHighHarmonics) {
  constexpr int kCutoffNear1kHz = 8323;  // absolute cents
  const auto spectrum = [](int cutoff) {
    tavlo_test::SoundFontFixture font;
    font.filterCutoff = cutoff;
    auto synth = load(tavlo_test::writeSf2(font));
    EXPECT_NE(synth, nullptr);
    synth->channelNoteOn(0, 60, 1.0f);
    const std::vector<double> windowed = windowedLeft(render(*synth, kRate / 4));
    return std::pair{std::sqrt(powerAt(windowed, 441)), std::sqrt(powerAt(windowed, 9 * 441))};
  };
  const auto [openFundamental, openNinth] = spectrum(0);
  const auto [fundamental, ninth] = spectrum(kCutoffNear1kHz);
  EXPECT_NEAR(fundamental / openFundamental, 1.0, 0.3);
  EXPECT_LT(ninth / openNinth, 0.1);
}

TEST(SamplerPan, PanMovesTheSoundBetweenTheSides) {
  struct Case {
    int pan;
    double leftOverRight;
  };
  for (const Case& c : {Case{0, 1000.0}, Case{64, 1.0}, Case{127, 0.001}}) {
    auto synth = fixture();
    ASSERT_NE(synth, nullptr);
    synth->channelMidiControl(0, 10, c.pan);
    synth->channelNoteOn(0, 60, 1.0f);
    const std::vector<float> out = render(*synth, kTenth);
    const double left = rms(out, 0), right = rms(out, 1);
    if (c.leftOverRight > 1) EXPECT_GT(left, right * c.leftOverRight) << c.pan;
    else if (c.leftOverRight < 1) EXPECT_LT(left, right * c.leftOverRight) << c.pan;
    else EXPECT_NEAR(left / right, 1.0, 0.01);
  }
}

// At the limit a new note takes the oldest voice: the first key no longer sounds,
// so releasing the two later ones leaves nothing.
TEST(SamplerVoices, TheOldestVoiceGivesWayAtTheLimit) {
  auto synth = fixture();
  ASSERT_NE(synth, nullptr);
  synth->setMaxVoices(2);
  for (int key : {60, 64, 67}) {
    synth->channelNoteOn(0, key, 1.0f);
    render(*synth, 64);
  }
  EXPECT_EQ(synth->activeVoiceCount(), 2);
  synth->channelNoteOff(0, 64);
  synth->channelNoteOff(0, 67);
  render(*synth, kTenth);
  EXPECT_EQ(synth->activeVoiceCount(), 0);
}

// The sustain pedal holds released keys until it lifts; the channel mode messages
// end notes on their channel alone.
TEST(SamplerChannels, PedalAndChannelModeMessages) {
  auto synth = fixture();
  ASSERT_NE(synth, nullptr);
  synth->channelMidiControl(0, 64, 127);
  synth->channelNoteOn(0, 60, 1.0f);
  synth->channelNoteOff(0, 60);
  render(*synth, kTenth);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  synth->channelMidiControl(0, 64, 0);
  render(*synth, kTenth);
  EXPECT_EQ(synth->activeVoiceCount(), 0);

  for (int controller : {120, 121, 123}) {
    synth->channelMidiControl(0, 64, 127);  // 121 lifts the pedal; the others end held notes anyway
    synth->channelNoteOn(0, 60, 1.0f);
    if (controller == 121) synth->channelNoteOff(0, 60);
    synth->channelNoteOn(1, 62, 1.0f);
    render(*synth, 64);
    synth->channelMidiControl(0, controller, 0);
    render(*synth, kTenth);
    EXPECT_EQ(synth->activeVoiceCount(), 1) << "controller " << controller;
    synth->channelNoteOff(1, 62);
    synth->channelMidiControl(0, 64, 0);
    render(*synth, kTenth);
    ASSERT_EQ(synth->activeVoiceCount(), 0) << "controller " << controller;
  }
}

// A copy shares the font and nothing else; a reset fades out within a few
// milliseconds and puts every channel back on the font's only preset.
TEST(SamplerSynth, CopiesAreIndependentAndResetsFadeQuickly) {
  auto synth = load(tavlo_test::writeSf2({0, 33}));
  ASSERT_NE(synth, nullptr);
  auto copy = synth->copy();
  ASSERT_NE(copy, nullptr);
  synth->channelNoteOn(5, 64, 0.8f);
  EXPECT_EQ(copy->activeVoiceCount(), 0);
  copy->channelNoteOn(5, 64, 0.8f);
  std::vector<float> both(2 * kTenth, 0.0f);
  synth->renderFloat(both.data(), kTenth, false);
  const std::vector<float> alone = both;
  copy->renderFloat(both.data(), kTenth, true);
  ASSERT_GT(peak(alone), 0.05f);
  for (std::size_t i = 0; i < both.size(); ++i) ASSERT_FLOAT_EQ(both[i], 2.0f * alone[i]) << i;

  EXPECT_FALSE(synth->channelSetPresetNumber(5, 0, false));
  synth->reset();
  const std::vector<float> fade = render(*synth, 1024);
  EXPECT_EQ(peak(std::vector<float>(fade.begin() + 2 * 512, fade.end())), 0.0f);
  EXPECT_EQ(synth->activeVoiceCount(), 0);
  synth->channelNoteOn(11, 60, 1.0f);
  EXPECT_GT(peak(render(*synth, kTenth)), 0.05f);
}

}  // namespace
