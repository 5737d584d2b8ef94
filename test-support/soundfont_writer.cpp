// SoundFont 2 and 3 fixture writer.

#include "test-support/soundfont_writer.h"

#include <string_view>

#include "test-support/byte_writer.h"
#include "test-support/ogg_writer.h"

namespace tavlo_test {

namespace {

// Writes a minimal SoundFont around one looping square wave. writeSf2() and writeSf3() both start
// from squareWave16() and differ in how the wave is stored and how its bounds are counted;
// writeFont() adds the tables that lead to it. Those tables refer to each other by index, from
// preset to preset zone, generator, instrument, instrument zone, generator and sample header. A
// closing record in each table marks where the last real entry ends, so adding an entry means
// moving the indexes in the closing records too.
constexpr int kSampleRate = 44100;
constexpr int kPeriods = 8;                  // the loop runs over the middle six periods
constexpr int kTrailingZeros = 46;           // every SF2 sample is followed by 46 zero samples
constexpr std::int16_t kSquareLevel16 = 12000;
constexpr unsigned kGenInstrument = 41;
constexpr unsigned kGenSampleModes = 54;
constexpr unsigned kGenSampleId = 53;
constexpr unsigned kGenFilterCutoff = 8;
constexpr unsigned kLoopContinuously = 1;
constexpr unsigned kMonoSample = 1;
constexpr unsigned kOggVorbisSample = 0x10;
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kModulatorBytes = 10;

// An odd period gives its extra frame to the low half: 101 frames are 50 high and 51 low.
std::vector<std::int16_t> squareWave16(int periodFrames) {
  std::vector<std::int16_t> wave(static_cast<std::size_t>(periodFrames) * kPeriods);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    wave[i] = (static_cast<int>(i) % periodFrames) < periodFrames / 2 ? kSquareLevel16 : -kSquareLevel16;
  }
  return wave;
}

// start and end count samples for SF2 but bytes of the Ogg stream for SF3, while both loop points
// are frames in either form.
struct SampleChunk {
  std::vector<std::uint8_t> smpl;
  std::uint32_t start, end, loopStart, loopEnd, type;
};

std::vector<std::uint8_t> writeFont(const SoundFontFixture& fixture, int major, const SampleChunk& sample) {
  ByteWriter info;
  info.text("INFO").riffChunk("ifil", ByteWriter().u16le(major).u16le(1).bytes());
  info.riffChunk("isng", ByteWriter().text("EMU8000", 8).bytes());
  info.riffChunk("INAM", ByteWriter().text("Tavlo fixture", 14).bytes());

  ByteWriter sdta;
  sdta.text("sdta").riffChunk("smpl", sample.smpl);

  ByteWriter phdr;
  phdr.text("fixture", kNameWidth).u16le(fixture.program).u16le(fixture.bank).u16le(0).u32le(0).u32le(0).u32le(0);
  // The closing preset's zone index of 1 tells a reader that the real preset owns zone 0 alone.
  phdr.text("EOP", kNameWidth).u16le(0).u16le(0).u16le(1).u32le(0).u32le(0).u32le(0);
  ByteWriter pbag;
  pbag.u16le(0).u16le(0).u16le(1).u16le(0);
  ByteWriter pgen;
  // The instrument generator's amount is an index into inst, where 0 is "square"; the zero pair
  // after it is the closing record.
  pgen.u16le(kGenInstrument).u16le(0).u16le(0).u16le(0);
  ByteWriter inst;
  inst.text("square", kNameWidth).u16le(0).text("EOI", kNameWidth).u16le(1);
  ByteWriter igen;
  igen.u16le(kGenSampleModes).u16le(kLoopContinuously);
  if (fixture.filterCutoff != 0) igen.u16le(kGenFilterCutoff).u16le(static_cast<unsigned>(fixture.filterCutoff));
  // The sample generator has to be the last in its zone, since readers ignore what follows it. New
  // generators belong above this line.
  igen.u16le(kGenSampleId).u16le(0);
  // Taken before the closing generator is added, at four bytes each: 2 without a cutoff, 3 with
  // one. The closing zone record below uses it as the end of the real zone.
  const auto zoneGenerators = static_cast<unsigned>(igen.size() / 4);
  igen.u16le(0).u16le(0);
  ByteWriter ibag;
  ibag.u16le(0).u16le(0).u16le(zoneGenerators).u16le(0);
  ByteWriter shdr;
  shdr.text("square", kNameWidth).u32le(sample.start).u32le(sample.end).u32le(sample.loopStart).u32le(sample.loopEnd);
  shdr.u32le(kSampleRate).u8(fixture.rootKey).u8(0).u16le(0).u16le(sample.type);
  // The name and 26 zeros fill 46 bytes, the size of the real sample record above.
  shdr.text("EOS", kNameWidth).zeros(26);

  ByteWriter pdta;
  pdta.text("pdta").riffChunk("phdr", phdr.bytes()).riffChunk("pbag", pbag.bytes());
  // With no modulators, pmod and imod hold just their ten-byte closing record.
  pdta.riffChunk("pmod", std::vector<std::uint8_t>(kModulatorBytes)).riffChunk("pgen", pgen.bytes());
  pdta.riffChunk("inst", inst.bytes()).riffChunk("ibag", ibag.bytes());
  pdta.riffChunk("imod", std::vector<std::uint8_t>(kModulatorBytes)).riffChunk("igen", igen.bytes());
  pdta.riffChunk("shdr", shdr.bytes());

  ByteWriter body;
  body.text("sfbk").riffChunk("LIST", info.bytes()).riffChunk("LIST", sdta.bytes()).riffChunk("LIST", pdta.bytes());
  ByteWriter file;
  file.riffChunk("RIFF", body.bytes());
  return file.bytes();
}

}  // namespace

std::vector<std::uint8_t> writeSf2(const SoundFontFixture& fixture) {
  const std::vector<std::int16_t> wave = squareWave16(fixture.periodFrames);
  ByteWriter smpl;
  for (std::int16_t value : wave) smpl.u16le(static_cast<std::uint16_t>(value));
  // The zeros are samples of two bytes each and lie beyond the stated end. With a period of 100,
  // end is 800 and the loop runs from 100 to 700.
  smpl.zeros(kTrailingZeros * 2);
  const auto period = static_cast<std::uint32_t>(fixture.periodFrames);
  return writeFont(fixture, 2,
                   {smpl.bytes(), 0, static_cast<std::uint32_t>(wave.size()), period, period * (kPeriods - 1),
                    kMonoSample});
}

std::vector<std::uint8_t> writeSf3(const SoundFontFixture& fixture) {
  const std::vector<std::int16_t> wave = squareWave16(fixture.periodFrames);
  std::vector<float> samples(wave.begin(), wave.end());
  // Scales to the -1 to 1 range of float audio; 12000 becomes about 0.366.
  for (float& value : samples) value /= 32768.0f;
  const std::vector<std::uint8_t> ogg = writeOggVorbis(samples, 1, kSampleRate);
  // Compressed samples keep their loop in frames from the sample's own start.
  const auto period = static_cast<std::uint32_t>(fixture.periodFrames);
  return writeFont(fixture, 3,
                   {ogg, 0, static_cast<std::uint32_t>(ogg.size()), period, period * (kPeriods - 1),
                    kMonoSample | kOggVorbisSample});
}

}  // namespace tavlo_test
