// Fonts broken in one place each: the reader refuses those whose structure it
// cannot trust, and plays the others without reading outside their samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/soundfont/sampler/tests/sound_measures.h"
#include "platform/soundfont/soundfont.h"
#include "test-support/soundfont_writer.h"

using namespace sampler_test;
using tavlo_soundfont::SoundFontSynth;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the body of the fixture's chunk with this id starts (each id is used once).
std::size_t body(const Bytes& bytes, std::string_view id) {
  const auto found = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
  EXPECT_NE(found, bytes.end()) << id;
  // The 8 bytes skipped are the chunk's four-letter id and its 32-bit size, so `body(...) - 4` is
  // the size field, which two of the cases below overwrite.
  return static_cast<std::size_t>(found - bytes.begin()) + 8;
}

// RIFF numbers are little-endian, so the low byte goes first: 700 (0x02BC) is stored as BC 02.
// Bits above the sixteenth are dropped.
void put16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Low half first, to match put16: 100000 (0x000186A0) becomes A0 86 01 00.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  put16(bytes, at, value & 0xFFFF);
  put16(bytes, at + 2, value >> 16);
}

// Fields of the fixture's first sample header.
enum SampleField : std::size_t { kStart = 20, kEnd = 24, kLoopStart = 28, kLoopEnd = 32, kRateField = 36, kKey = 40 };

// The returned edit looks up "shdr" when it runs, in the font it is given, so one case list serves
// a new font each time.
std::function<void(Bytes&)> sampleField(SampleField field, std::uint32_t value) {
  return [=](Bytes& b) {
    // The root key is a single byte. A 32-bit write here would also overwrite the pitch correction
    // and sample link that follow it in the record.
    if (field == kKey) b[body(b, "shdr") + field] = static_cast<std::uint8_t>(value);
    else put32(b, body(b, "shdr") + field, value);
  };
}

// The same with the fixture's zone set to play its sample once, without a loop.
std::function<void(Bytes&)> unlooped(std::function<void(Bytes&)> breakIt) {
  return [=](Bytes& b) {
    // A generator record is a 16-bit operator and a 16-bit amount, so offset 2 is the first
    // generator's amount.
    put16(b, body(b, "igen") + 2, 0);
    breakIt(b);
  };
}

// Refused means loading returns null; silent means the font loads but renders exact zeros; sounds
// means its peak passes 0.05.
enum class Outcome { kRefused, kSilent, kSounds };

struct BrokenFont {
  const char* name;
  std::function<void(Bytes&)> breakIt;
  Outcome outcome;
};

TEST(SamplerFontReader, BrokenFontsAreRefusedOrPlaySafely) {
  // "whole" is the control, with no edit. The RIFF size leaves out its own 8-byte header, so
  // writing the full byte count claims 8 bytes too many. Preset headers are 38 bytes with the bag
  // index at 24, so 38 + 24 reaches the second header's. Sample headers are 46 bytes, so a size of
  // 46 + 20 ends inside a record.
  const std::vector<BrokenFont> cases = {
      {"whole", [](Bytes&) {}, Outcome::kSounds},
      {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, Outcome::kRefused},
      {"another RIFF form", [](Bytes& b) { b[11] = 'X'; }, Outcome::kRefused},
      {"RIFF size past the end", [](Bytes& b) { put32(b, 4, static_cast<std::uint32_t>(b.size())); },
       Outcome::kRefused},
      {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, Outcome::kRefused},
      {"cut by a byte", [](Bytes& b) { b.pop_back(); }, Outcome::kRefused},
      {"header only", [](Bytes& b) { b.resize(12); }, Outcome::kRefused},
      {"chunk size past its list", [](Bytes& b) { put32(b, body(b, "shdr") - 4, 100000); }, Outcome::kRefused},
      {"preset names a missing instrument", [](Bytes& b) { put16(b, body(b, "pgen") + 2, 7); }, Outcome::kRefused},
      {"zone names the terminal sample", [](Bytes& b) { put16(b, body(b, "igen") + 6, 1); }, Outcome::kRefused},
      {"bag index past the bags", [](Bytes& b) { put16(b, body(b, "phdr") + 38 + 24, 9); }, Outcome::kRefused},
      {"bag indices running backwards", [](Bytes& b) { put16(b, body(b, "ibag"), 3); }, Outcome::kRefused},
      {"generator index past the generators", [](Bytes& b) { put16(b, body(b, "ibag") + 4, 5); },
       Outcome::kRefused},
      {"sample record cut short", [](Bytes& b) { put32(b, body(b, "shdr") - 4, 46 + 20); }, Outcome::kRefused},
      {"zero-length sample", sampleField(kEnd, 0), Outcome::kSilent},
      {"start past the end", sampleField(kStart, 5000), Outcome::kSilent},
      {"sample rate zero", sampleField(kRateField, 0), Outcome::kSilent},
      {"sample end past the data", sampleField(kEnd, 0x7FFFFFFF), Outcome::kSounds},
      {"unlooped sample end past the data", unlooped(sampleField(kEnd, 0x7FFFFFFF)), Outcome::kSounds},
      {"unlooped sample of one point", unlooped(sampleField(kEnd, 1)), Outcome::kSounds},
      {"loop end past the sample", sampleField(kLoopEnd, 100000), Outcome::kSounds},
      {"loop start past the loop end", sampleField(kLoopStart, 700), Outcome::kSounds},
      {"loop start past the sample", sampleField(kLoopStart, 0xFFFFFFFF), Outcome::kSounds},
      {"root key out of range", sampleField(kKey, 200), Outcome::kSounds},
  };
  for (const BrokenFont& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps one edit from leaking into the next.
    Bytes bytes = tavlo_test::writeSf2({});
    c.breakIt(bytes);
    auto synth = SoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
    if (c.outcome == Outcome::kRefused) {
      EXPECT_EQ(synth, nullptr);
      continue;
    }
    // A null here ends the whole test, leaving later cases unrun, because the calls below
    // dereference the synthesizer.
    ASSERT_NE(synth, nullptr);
    for (int key : {0, 60, 127}) synth->channelNoteOn(0, key, 1.0f);
    // The top of the wheel's range bends all three held keys up, so the voices step through their
    // sample faster and meet its end or loop points sooner.
    synth->channelSetPitchWheel(0, 16383);
    const std::vector<float> out = render(*synth, kRate);
    // The finite check has to stand apart from the peak: `std::max(level, NaN)` keeps `level`, so
    // peak would pass over a NaN.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v) && std::fabs(v) <= 2; }));
    if (c.outcome == Outcome::kSilent) {
      // Compared exactly, so even a faint click from an unusable sample fails.
      EXPECT_EQ(peak(out), 0.0f);
    } else {
      EXPECT_GT(peak(out), 0.05f);
    }
  }
}

TEST(SamplerFontReader, RefusesWhatIsNoFontAtAll) {
  EXPECT_EQ(SoundFontSynth::loadFromMemory(nullptr, 0), nullptr);
  // Ten bytes, fewer than the 12 that a RIFF header with its form type takes.
  const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  EXPECT_EQ(SoundFontSynth::loadFromMemory(text.data(), text.size()), nullptr);
  // Compressed samples need a decoder the sampler does not have.
  const Bytes compressed = tavlo_test::writeSf3({});
  EXPECT_EQ(SoundFontSynth::loadFromMemory(compressed.data(), compressed.size()), nullptr);
}

}  // namespace
