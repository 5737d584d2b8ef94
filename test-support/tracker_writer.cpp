// ProTracker and FastTracker module fixture writers.

#include "test-support/tracker_writer.h"

#include <algorithm>

#include "test-support/byte_writer.h"

namespace tavlo_test {

namespace {

// Writes ProTracker and FastTracker modules whose single instrument loops the wave from
// squareWave8(). Both writers emit title, order table, patterns and sample data in one pass, in
// the order the formats fix. The MOD form describes its samples ahead of the patterns and stores
// the wave as plain values; the XM form puts the instrument after the patterns and stores
// differences. The size constants must agree with the fields written here, because readers use
// them to find the next part.
constexpr int kSquareFrames = 64;  // one loop of the instrument's wave
constexpr int kSquareLevel8 = 100;  // signed 8-bit
constexpr int kModSampleSlots = 31;
constexpr int kModOrderSlots = 128;
constexpr unsigned kModRestartUnused = 0x7F;
constexpr unsigned kFullVolume = 64;
constexpr int kXmOrderSlots = 256;
constexpr unsigned kXmVersion = 0x0104;
constexpr unsigned kXmHeaderSize = 276;
constexpr unsigned kXmLinearFrequencies = 1;
constexpr unsigned kXmPatternHeaderSize = 9;
constexpr unsigned kXmInstrumentHeaderSize = 263;
constexpr unsigned kXmSampleHeaderSize = 40;
constexpr unsigned kXmForwardLoop = 1;
constexpr std::size_t kXmKeymapAndEnvelopes = 96 + 48 + 48;

std::vector<std::int8_t> squareWave8() {
  std::vector<std::int8_t> wave(kSquareFrames);
  for (int i = 0; i < kSquareFrames; ++i) wave[i] = static_cast<std::int8_t>(i < kSquareFrames / 2 ? kSquareLevel8 : -kSquareLevel8);
  return wave;
}

}  // namespace

// The file has no field for its number of patterns; readers take it from the highest entry in the
// order table. The fixture should therefore hold that many patterns plus one.
std::vector<std::uint8_t> writeMod(const ModFixture& fixture) {
  const std::vector<std::int8_t> wave = squareWave8();
  ByteWriter out;
  out.text("tavlo fixture", 20);
  // MOD lengths count 16-bit words, so the 64-byte wave is stated as 32, and the loop covers all
  // of it.
  const unsigned words = static_cast<unsigned>(wave.size() / 2);
  out.text("square", 22).u16be(words).u8(0).u8(kFullVolume).u16be(0).u16be(words);
  // A loop length of one word is the format's way to say that a sample does not loop.
  for (int i = 1; i < kModSampleSlots; ++i) out.zeros(22).u16be(0).u8(0).u8(0).u16be(0).u16be(1);
  out.u8(static_cast<unsigned>(fixture.orders.size())).u8(kModRestartUnused);
  for (int i = 0; i < kModOrderSlots; ++i) out.u8(i < static_cast<int>(fixture.orders.size()) ? fixture.orders[i] : 0);
  out.text("M.K.");
  for (const ModPattern& pattern : fixture.patterns) {
    for (const auto& row : pattern.cells) {
      for (const ModCell& cell : row) {
        // The sample number is split over the first and third bytes, sharing them with the
        // period's top four bits and the effect. Sample 1 at period 428 (0x1AC) without an effect
        // gives 01 AC 10 00.
        out.u8((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F)).u8(cell.period & 0xFF);
        out.u8(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)).u8(cell.param);
      }
    }
  }
  for (std::int8_t value : wave) out.u8(static_cast<std::uint8_t>(value));
  return out.bytes();
}

std::vector<std::uint8_t> writeXm(const XmFixture& fixture) {
  ByteWriter out;
  out.text("Extended Module: ").text("tavlo fixture", 20).u8(0x1A).text("tavlo", 20).u16le(kXmVersion);
  // The header size counts from its own field: 4 bytes, eight 16-bit fields and 256 orders make
  // 276.
  out.u32le(kXmHeaderSize).u16le(static_cast<unsigned>(fixture.orders.size())).u16le(0);
  out.u16le(fixture.channels).u16le(static_cast<unsigned>(fixture.patterns.size())).u16le(1);
  out.u16le(kXmLinearFrequencies).u16le(fixture.speed).u16le(fixture.bpm);
  for (int i = 0; i < kXmOrderSlots; ++i) out.u8(i < static_cast<int>(fixture.orders.size()) ? fixture.orders[i] : 0);

  for (const XmPattern& pattern : fixture.patterns) {
    ByteWriter data;
    const std::size_t cells = static_cast<std::size_t>(pattern.rows) * fixture.channels;
    for (std::size_t i = 0; i < cells; ++i) {
      // A short cell list is filled up with blanks, and cells beyond rows times channels are
      // ignored.
      const XmCell cell = i < pattern.cells.size() ? pattern.cells[i] : XmCell{};
      // All five bytes are written for each cell. A first byte with its top bit set would mark a
      // packed cell, so notes must stay below 0x80.
      data.u8(cell.note).u8(cell.instrument).u8(cell.volume).u8(cell.effect).u8(cell.param);
    }
    out.u32le(kXmPatternHeaderSize).u8(0).u16le(pattern.rows).u16le(static_cast<unsigned>(data.size()));
    out.append(data.bytes());
  }

  const std::vector<std::int8_t> wave = squareWave8();
  const std::size_t instrumentStart = out.size();
  out.u32le(kXmInstrumentHeaderSize).text("square", 22).u8(0).u16le(1).u32le(kXmSampleHeaderSize);
  out.zeros(kXmKeymapAndEnvelopes);
  out.zeros(14);  // envelope point counts, sustain and loop points, types, vibrato: all off
  out.u16le(0).u16le(0);  // fadeout, reserved
  // Pads the instrument header to its stated 263 bytes; 243 are written by now, leaving 20.
  out.zeros(kXmInstrumentHeaderSize - (out.size() - instrumentStart));
  // XM lengths are in bytes, so here the wave is 64 long and loops from 0 over 64.
  out.u32le(static_cast<std::uint32_t>(wave.size())).u32le(0).u32le(static_cast<std::uint32_t>(wave.size()));
  out.u8(kFullVolume).u8(0).u8(kXmForwardLoop).u8(0x80).u8(0).u8(0).text("square", 22);
  // Sample data is stored as differences from the previous sample.
  std::int8_t previous = 0;
  for (std::int8_t value : wave) {
    // Differences wrap at eight bits: the step from 100 to -100 is -200, stored as 56, and a
    // reader's 100 + 56 wraps back to -100.
    out.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(value - previous)));
    previous = value;
  }
  return out.bytes();
}

}  // namespace tavlo_test
