// Standard MIDI File fixture writer.

#include "test-support/smf_writer.h"

#include "test-support/byte_writer.h"

namespace tavlo_test {

namespace {
// Builds Standard MIDI Files in memory. Each SmfTrack call appends one event through raw(), which
// writes the delta time and then the event bytes, so the order of the calls is the order in the
// file. writeSmf() then puts a header in front and wraps each track's bytes in an MTrk chunk. The
// two ready-made songs at the end are built with these same calls.
constexpr std::uint32_t kSevenBits = 0x7F;
constexpr std::uint8_t kMoreBytes = 0x80;
constexpr std::uint8_t kMeta = 0xFF;
}  // namespace

// Writes a variable-length quantity: seven bits to a byte, highest group first, with the top bit
// set on all but the last byte. 480 splits into 0x60 and 3 and goes out as 0x83 0x60. Five groups
// are enough for 32 bits.
void SmfTrack::delta(std::uint32_t ticks) {
  std::uint8_t groups[5];
  int count = 0;
  // The body runs before the test so that a delta of 0 still yields one byte.
  do {
    groups[count++] = static_cast<std::uint8_t>(ticks & kSevenBits);
    ticks >>= 7;
  } while (ticks != 0);
  while (count > 1) bytes_.push_back(groups[--count] | kMoreBytes);
  bytes_.push_back(groups[0]);
}

// The bytes are stored unchecked, which lets a test write malformed events too.
SmfTrack& SmfTrack::raw(std::uint32_t ticks, std::initializer_list<std::uint8_t> bytes) {
  delta(ticks);
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// The channel is ORed into the status byte's low four bits, so it must be 0 to 15; a larger one
// would alter the event type.
SmfTrack& SmfTrack::noteOn(std::uint32_t ticks, int channel, int key, int velocity) {
  return raw(ticks, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                     static_cast<std::uint8_t>(velocity)});
}

SmfTrack& SmfTrack::noteOff(std::uint32_t ticks, int channel, int key) {
  return raw(ticks, {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0});
}

SmfTrack& SmfTrack::programChange(std::uint32_t ticks, int channel, int program) {
  return raw(ticks, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
}

SmfTrack& SmfTrack::controller(std::uint32_t ticks, int channel, int number, int value) {
  return raw(ticks, {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(number),
                     static_cast<std::uint8_t>(value)});
}

// The tempo takes three bytes, high byte first: 500000 becomes 07 A1 20. Bits above the 24th are
// dropped.
SmfTrack& SmfTrack::tempo(std::uint32_t ticks, std::uint32_t micros) {
  return raw(ticks, {kMeta, 0x51, 3, static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                     static_cast<std::uint8_t>(micros)});
}

// The denominator is given as a power of two, so 6/8 is numerator 6 and power 3.
SmfTrack& SmfTrack::timeSignature(std::uint32_t ticks, int numerator, int denominatorPower) {
  return raw(ticks, {kMeta, 0x58, 4, static_cast<std::uint8_t>(numerator), static_cast<std::uint8_t>(denominatorPower),
                     24, 8});
}

SmfTrack& SmfTrack::endOfTrack(std::uint32_t ticks) { return raw(ticks, {kMeta, 0x2F, 0}); }

std::vector<std::uint8_t> writeSmf(std::uint16_t division, const std::vector<SmfTrack>& tracks, std::uint16_t format) {
  ByteWriter out;
  // The header length of 6 covers the three 16-bit fields after it.
  out.text("MThd").u32be(6).u16be(format).u16be(static_cast<unsigned>(tracks.size())).u16be(division);
  for (const SmfTrack& track : tracks) {
    // The track goes out exactly as built; it has an end-of-track event only if the caller added
    // one.
    out.text("MTrk").u32be(static_cast<std::uint32_t>(track.bytes().size())).append(track.bytes());
  }
  return out.bytes();
}

std::vector<std::uint8_t> writeThreeInstrumentSmf() {
  constexpr std::uint32_t kBeat = 480;
  // Each note-off carries the whole beat and the next note-on a delta of 0, so the notes follow
  // one another without a gap.
  return writeSmf(kBeat, {SmfTrack()
                              .programChange(0, 0, 0)
                              .programChange(0, 1, 33)
                              .noteOn(0, 0, 60, 100)
                              .noteOff(kBeat, 0, 60)
                              .noteOn(0, 1, 60, 100)
                              .noteOff(kBeat, 1, 60)
                              .noteOn(0, 9, 60, 100)
                              .noteOff(kBeat, 9, 60)});
}

std::vector<std::uint8_t> writeBusySmf() {
  constexpr int kChannels = 16;
  constexpr int kDrumChannel = 9;
  constexpr int kBeats = 64;
  constexpr std::uint32_t kBeat = 480;
  std::vector<SmfTrack> tracks(kChannels);
  for (int channel = 0; channel < kChannels; ++channel) {
    SmfTrack& track = tracks[channel];
    if (channel != kDrumChannel) track.programChange(0, channel, channel * 8);
    for (int beat = 0; beat < kBeats; ++beat) {
      // Roots stay within 40 to 75, and the top chord note within 82, inside MIDI's 0 to 127.
      // Channel 1 at beat 2 gives 40 + 19 = 59.
      const int root = 40 + (channel * 5 + beat * 7) % 36;
      track.noteOn(0, channel, root, 90).noteOn(0, channel, root + 4, 90).noteOn(0, channel, root + 7, 90);
      // Only the first note-off waits for the beat; the zero deltas after it release the whole
      // chord on the same tick.
      track.noteOff(kBeat, channel, root).noteOff(0, channel, root + 4).noteOff(0, channel, root + 7);
    }
  }
  return writeSmf(kBeat, tracks);
}

}  // namespace tavlo_test
