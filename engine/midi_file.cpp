// Standard MIDI File reader. Chunks are checked against the data length; reads
// inside a track are checked against the end of the data, and an event cut off
// there ends its track with the events read before it.

#include "engine/midi_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes a file needs before its header fields are read: the last of them, the division, sits at
// offsets 12 and 13.
constexpr std::size_t kHeaderMinimum = 14;
constexpr std::uint32_t kHeaderLengthMinimum = 6;
constexpr std::size_t kChunkHeader = 8;
constexpr std::uint16_t kTimeCodeDivision = 0x8000;
// Four bytes of seven bits each, so the largest value is 268435455.
constexpr int kVariableLengthMaxBytes = 4;
constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExContinuation = 0xF7;
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;
constexpr std::uint32_t kTempoLength = 3;
constexpr std::uint32_t kTimeSignatureLength = 2;
constexpr unsigned kPowerGivingNumerator = 31;
constexpr unsigned kMaxBeatsPerBar = 63;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Reads one track; returns false only for what refuses the whole file.
class TrackReader {
 public:
  TrackReader(const std::uint8_t* data, std::size_t length, std::size_t start, std::size_t end, TvMidiFile& out,
              bool& timeSignatureTaken)
      : data_(data), length_(length), position_(start), end_(end), out_(out), timeSignatureTaken_(timeSignatureTaken) {}

  // Walks the track event by event, adding up deltas into an absolute tick. Running out of data
  // returns true and keeps what was already pushed; only a data byte with no status before it
  // returns false.
  bool read() {
    std::uint32_t tick = 0;
    // 0 means that no status byte has been seen yet in this track; running status does not carry
    // over from the track before.
    std::uint8_t running = 0;
    while (position_ < end_) {
      std::uint32_t delta = 0;
      if (!variableLength(delta)) return true;
      // Added before the event's kind is known, so the delta of a skipped event still moves later
      // ones.
      tick += delta;
      std::uint8_t first = 0;
      if (!byte(first)) return true;
      if (first == kSysEx || first == kSysExContinuation) {
        std::uint32_t skip = 0;
        if (!variableLength(skip) || !advance(skip)) return true;
        continue;
      }
      if (first == kMeta) {
        std::uint8_t type = 0;
        std::uint32_t size = 0;
        if (!byte(type) || !variableLength(size)) return true;
        if (type == kMetaEndOfTrack) return true;
        // position_ never passes length_, so the subtraction cannot wrap, and body reads in meta
        // stay inside the data.
        if (size > length_ - position_) return true;
        meta(type, data_ + position_, size, tick);
        position_ += size;
        continue;
      }
      std::uint8_t data1 = 0;
      if (first & kStatusBit) {
        running = first;
        if (!byte(data1)) return true;
      } else {
        if (running == 0) return false;
        // Running status: the byte just read is already the first data byte. After 90 3C 40, the
        // bytes 00 3E 40 are a delta of 0 and a second event with status 90.
        data1 = first;
      }
      std::uint8_t data2 = 0;
      if (needsTwoDataBytes(running) && !byte(data2)) return true;
      out_.events.push_back({tick, running, data1, data2});
    }
    return true;
  }

 private:
  // Program change and channel pressure, 0xC0 to 0xDF, carry a single data byte; data2 then stays
  // 0.
  static bool needsTwoDataBytes(std::uint8_t status) { return status < 0xC0 || status > 0xDF; }

  bool byte(std::uint8_t& value) {
    if (position_ >= length_) return false;
    value = data_[position_++];
    return true;
  }

  bool advance(std::uint32_t count) {
    if (count > length_ - position_) return false;
    position_ += count;
    return true;
  }

  // Seven bits a byte, high bits first, while the top bit is set: 81 48 gives 1 * 128 + 72 = 200.
  // After the fourth byte it stops even if that bit is still set.
  bool variableLength(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < kVariableLengthMaxBytes; ++i) {
      std::uint8_t next = 0;
      if (!byte(next)) return false;
      value = (value << 7) | (next & 0x7F);
      if (!(next & kStatusBit)) break;
    }
    return true;
  }

  void meta(std::uint8_t type, const std::uint8_t* body, std::uint32_t size, std::uint32_t tick) {
    if (type == kMetaTempo && size >= kTempoLength) {
      // Three bytes, high byte first: 07 A1 20 is 500000.
      const std::uint32_t micros = (static_cast<std::uint32_t>(body[0]) << 16) | (body[1] << 8) | body[2];
      out_.tempos.push_back({tick, micros});
    } else if (type == kMetaTimeSignature && size >= kTimeSignatureLength && body[0] != 0 && !timeSignatureTaken_) {
      // Shared by the readers of every track, so the first signature in reading order wins, even
      // if a later track has one at an earlier tick.
      timeSignatureTaken_ = true;
      const unsigned numerator = body[0];
      const unsigned power = body[1];
      // Beats are quarter notes: 6/8 arrives as 6 and power 3, and 24 >> 3 gives 3. A result of 0,
      // as for 1/8 or a power above 31, falls back to the default below.
      unsigned beats = 0;
      if (power == kPowerGivingNumerator) beats = numerator;
      else if (power < kPowerGivingNumerator) beats = (numerator * 4) >> power;
      out_.beatsPerBar = static_cast<std::uint8_t>(beats == 0 || beats > kMaxBeatsPerBar ? kMidiDefaultBeatsPerBar : beats);
    }
  }

  const std::uint8_t* data_;
  std::size_t length_;
  std::size_t position_;
  std::size_t end_;
  TvMidiFile& out_;
  bool& timeSignatureTaken_;
};

}  // namespace

// On false, out may already hold the tempos and events of the tracks read so far.
bool parseMidiFile(const std::uint8_t* bytes, std::size_t length, TvMidiFile& out) {
  if (!bytes || length < kHeaderMinimum || std::memcmp(bytes, "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = bigEndian32(bytes + 4);
  if (headerLength < kHeaderLengthMinimum) return false;
  const std::uint16_t division = bigEndian16(bytes + 12);
  if (division & kTimeCodeDivision) return false;
  const std::uint16_t trackCount = bigEndian16(bytes + 10);
  out.division = division;
  // Stays first through the stable sort, so a tempo the file sets at tick 0 comes after it and
  // takes over.
  out.tempos.push_back({0, kMidiDefaultTempo});

  bool timeSignatureTaken = false;
  // Compared by subtraction because adding to an untrusted length could overflow; length is at
  // least 14 here.
  if (headerLength > length - kChunkHeader) return false;
  std::size_t chunk = kChunkHeader + headerLength;
  for (std::uint16_t track = 0; track < trackCount; ++track) {
    // chunk never exceeds length, so the subtraction holds. Any chunk other than a track among the
    // counted ones refuses the file.
    if (length - chunk < kChunkHeader || std::memcmp(bytes + chunk, "MTrk", 4) != 0) return false;
    const std::uint32_t chunkLength = bigEndian32(bytes + chunk + 4);
    const std::size_t start = chunk + kChunkHeader;
    if (chunkLength > length - start) return false;
    const std::size_t end = start + chunkLength;
    if (!TrackReader(bytes, length, start, end, out, timeSignatureTaken).read()) return false;
    // Advances by the declared length, wherever the reader stopped, so an early end of track does
    // not shift the next chunk.
    chunk = end;
  }

  const auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
  // Stable, so events on the same tick keep track order and their order within a track.
  std::stable_sort(out.events.begin(), out.events.end(), byTick);
  std::stable_sort(out.tempos.begin(), out.tempos.end(), byTick);
  return true;
}

// Sums the stretches between tempo changes. With division 480, a change to 1000000 at tick 480 and
// the last event at 960, it is 0.5 + 1.0 = 1.5 seconds.
float midiFileDuration(const TvMidiFile& midi) {
  if (midi.events.empty()) return 0.0f;
  const double division = midiEffectiveDivision(midi.division);
  const std::uint32_t last = midi.events.back().tick;
  double seconds = 0.0;
  double tempo = kMidiDefaultTempo;
  std::uint32_t mark = 0;
  for (const TvMidiTempo& change : midi.tempos) {
    // Relies on the tempos being sorted: all later changes also lie past the last event.
    if (change.tick > last) break;
    if (change.tick > mark) {
      seconds += tempo * ((change.tick - mark) / division) / 1000000.0;
      mark = change.tick;
    }
    tempo = change.microsecondsPerQuarter;
  }
  seconds += (last - mark) / division * tempo / 1000000.0;
  return static_cast<float>(seconds);
}
