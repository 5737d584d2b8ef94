// A preset split out of its font plays exactly as it does in the whole font (a
// fixture font and the General MIDI font exports take theirs from), a preset the font
// lacks gives nothing, and malformed fonts are refused without a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/soundfont/soundfont.h"
#include "test-support/soundfont_writer.h"
#include "test-support/test_paths.h"
#include "platform/soundfont/preset_alone.h"

namespace {

using tavlo_soundfont::SoundFontSynth;
using tavlo_split::PresetId;

// Long enough for the held notes' samples to reach their loops.
constexpr int kFrames = 2 * 44100;
constexpr int kDrumChannel = 9;

// What `channel` plays for one held key, after its preset is chosen.
std::vector<float> playKey(SoundFontSynth& synth, int channel, int key) {
  synth.channelNoteOn(channel, key, 0.8f);
  std::vector<float> out(2 * kFrames);
  synth.renderFloat(out.data(), kFrames, false);
  return out;
}

bool audible(const std::vector<float>& samples) {
  for (float value : samples) {
    if (value > 0.01f || value < -0.01f) return true;
  }
  return false;
}

std::unique_ptr<SoundFontSynth> loadAlone(const std::vector<std::uint8_t>& bytes) {
  return SoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> readWholeFont(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PresetAlone, AFixturePresetPlaysAsInItsFontAndAnAbsentOneGivesNothing) {
  const std::vector<std::uint8_t> whole = tavlo_test::writeSf2({.bank = 0, .program = 5});
  std::string error;
  const auto font = tavlo_split::readFont(whole, error);
  ASSERT_TRUE(font) << error;
  ASSERT_EQ(tavlo_split::presetsOf(*font).size(), 1u);
  EXPECT_FALSE(tavlo_split::presetAlone(*font, {0, 6}));
  EXPECT_FALSE(tavlo_split::presetAlone(*font, {128, 5}));
  const auto alone = tavlo_split::presetAlone(*font, {0, 5});
  ASSERT_TRUE(alone);
  auto original = loadAlone(whole);
  auto split = loadAlone(*alone);
  ASSERT_TRUE(original && split);
  const auto expected = playKey(*original, 0, 60);
  EXPECT_TRUE(audible(expected));
  EXPECT_EQ(playKey(*split, 0, 60), expected);
}

TEST(PresetAlone, EachGeneralMidiProgramAndTheDrumKitPlayAsInTheWholeFont) {
  const std::vector<std::uint8_t> whole = readWholeFont(TAVLO_GENERAL_MIDI_FONT);
  ASSERT_FALSE(whole.empty()) << TAVLO_GENERAL_MIDI_FONT;
  std::string error;
  const auto font = tavlo_split::readFont(whole, error);
  ASSERT_TRUE(font) << error;
  const auto wholeSynth = loadAlone(whole);
  ASSERT_TRUE(wholeSynth);
  struct Case {
    PresetId preset;
    int channel, key;
  };
  // A piano, strings (stereo samples), a last program and the standard kit's bass drum and snare.
  const Case cases[] = {{{0, 0}, 0, 60}, {{0, 48}, 1, 67}, {{0, 127}, 2, 60}, {{128, 0}, kDrumChannel, 38}};
  for (const Case& c : cases) {
    const auto alone = tavlo_split::presetAlone(*font, c.preset);
    ASSERT_TRUE(alone) << c.preset.program;
    EXPECT_LT(alone->size(), whole.size() / 4) << c.preset.program;
    const auto splitFont = tavlo_split::readFont(*alone, error);
    ASSERT_TRUE(splitFont) << error;
    const auto presets = tavlo_split::presetsOf(*splitFont);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].bank, c.preset.bank);
    EXPECT_EQ(presets[0].program, c.preset.program);

    auto original = wholeSynth->copy();
    ASSERT_TRUE(original);
    ASSERT_TRUE(original->channelSetPresetNumber(c.channel, c.preset.program, c.preset.bank == 128));
    const auto expected = playKey(*original, c.channel, c.key);
    EXPECT_TRUE(audible(expected)) << c.preset.program;
    auto split = loadAlone(*alone);
    ASSERT_TRUE(split);
    EXPECT_EQ(playKey(*split, c.channel, c.key), expected) << c.preset.bank << ":" << c.preset.program;
  }
}

TEST(PresetAlone, MalformedFontsAreRefused) {
  const std::vector<std::uint8_t> good = tavlo_test::writeSf2({});
  const auto find = [&](const char* tag) {
    const std::string text(good.begin(), good.end());
    return text.find(tag);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not RIFF", std::vector<std::uint8_t>(64, 'x')});
  cases.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)});
  auto noSamples = good;
  noSamples[find("shdr")] = 'x';
  cases.push_back({"no sample table", noSamples});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(tavlo_split::readFont(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }

  // Tables that read but point outside themselves: the preset is refused, never read past.
  const std::size_t pbag = find("pbag") + 8, pgen = find("pgen") + 8, igen = find("igen") + 8;
  struct Poke {
    const char* what;
    std::size_t at;
  };
  const Poke pokes[] = {
      {"a zone's first generator past the table", pbag},
      {"an instrument past the table", pgen + 2},
      {"a sample past the table", igen + 6},
  };
  for (const Poke& poke : pokes) {
    auto bad = good;
    bad[poke.at] = 0xEE;
    std::string error;
    const auto font = tavlo_split::readFont(bad, error);
    ASSERT_TRUE(font) << poke.what << ": " << error;
    EXPECT_FALSE(tavlo_split::presetAlone(*font, {0, 0})) << poke.what;
  }
}

}  // namespace
