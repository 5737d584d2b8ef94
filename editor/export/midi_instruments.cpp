// The instruments a Standard MIDI File's channels select, so an export carries
// only the sounds the music plays, by the rule the players load them by: every
// program a melodic channel changes to, program 0 for a melodic channel that
// sounds a note before its first program change (General MIDI starts every
// channel there), and the drum kit when channel 10 plays; channel 10's program
// changes choose among drum kits, never a melodic program. Every read is
// bounded by the file's length and the chunk's end.
#include <algorithm>
#include <limits>

#include "editor/export/export_forms.h"

namespace tvu::exporter {
namespace {

constexpr uint64_t kShortestFile = 15;
constexpr uint64_t kHeaderStart = 8;
constexpr uint8_t kDrumChannel = 9;
constexpr int kChannels = 16;
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
// A delta time is at most four bytes of seven bits: the sum of a file's stays far below kNever.
constexpr uint64_t kLargestDelta = 0x0FFFFFFF;

// When each channel first changes its program and first sounds a note, in
// ticks from the song's start, over all tracks.
struct ChannelTimes {
  std::array<uint64_t, kChannels> firstProgram;
  std::array<uint64_t, kChannels> firstNote;
  ChannelTimes() {
    firstProgram.fill(kNever);
    firstNote.fill(kNever);
  }
};

uint32_t bigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A variable-length number: bytes with the top bit set, then one more.
uint64_t readCount(const uint8_t* bytes, uint64_t end, uint64_t* at) {
  uint64_t value = 0;
  while (*at < end) {
    const uint8_t b = bytes[(*at)++];
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) break;
  }
  return value;
}

void skip(uint64_t* at, uint64_t count, uint64_t end) { *at = count >= end - *at ? end : *at + count; }

void scanTrack(const uint8_t* bytes, uint64_t at, uint64_t end, std::array<bool, 256>* programs, bool* drums,
               ChannelTimes* times) {
  uint8_t status = 0;
  uint64_t tick = 0;
  while (at < end) {
    tick += std::min(readCount(bytes, end, &at), kLargestDelta);
    if (at >= end) return;
    const uint8_t lead = bytes[at];
    if (lead == 0xF0 || lead == 0xF7) {
      ++at;
      skip(&at, readCount(bytes, end, &at), end);
      continue;
    }
    if (lead == 0xFF) {
      at += 2;  // the marker and the type byte
      if (at >= end) return;
      skip(&at, readCount(bytes, end, &at), end);
      continue;
    }
    if (lead >= 0x80) {
      status = lead;
      ++at;
    }
    const uint8_t kind = status & 0xF0;
    const uint8_t channel = status & 0x0F;
    if (kind == 0xC0) {
      if (at < end && channel != kDrumChannel) (*programs)[bytes[at]] = true;
      times->firstProgram[channel] = std::min(times->firstProgram[channel], tick);
      skip(&at, 1, end);
    } else if (kind == 0xD0) {
      skip(&at, 1, end);
    } else {
      if (channel == kDrumChannel && (kind == 0x80 || kind == 0x90)) *drums = true;
      // A note-on of velocity 0 is a note-off: it sounds nothing.
      if (kind == 0x90 && at + 1 < end && bytes[at + 1] != 0) {
        times->firstNote[channel] = std::min(times->firstNote[channel], tick);
      }
      skip(&at, 2, end);
    }
  }
}

}  // namespace

void analyzeMidi(const uint8_t* bytes, uint64_t length, std::array<bool, 256>* programs, bool* drums) {
  if (bytes == nullptr || programs == nullptr || drums == nullptr || length < kShortestFile) return;
  if (bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd') return;
  const uint32_t tracks = static_cast<uint32_t>(bytes[10]) << 8 | bytes[11];
  uint64_t chunk = kHeaderStart + bigEndian32(bytes + 4);
  ChannelTimes times;
  for (uint32_t track = 0; track < tracks; ++track) {
    if (chunk + kHeaderStart > length) break;
    const uint8_t* header = bytes + chunk;
    if (header[0] != 'M' || header[1] != 'T' || header[2] != 'r' || header[3] != 'k') break;
    const uint64_t start = chunk + kHeaderStart;
    const uint64_t end = std::min<uint64_t>(start + bigEndian32(header + 4), length);
    scanTrack(bytes, start, end, programs, drums, &times);
    chunk = end;
  }
  // A note at the same tick as the program change is taken to follow it, as a
  // song writes them.
  for (int channel = 0; channel < kChannels; ++channel) {
    if (channel != kDrumChannel && times.firstNote[channel] < times.firstProgram[channel]) (*programs)[0] = true;
  }
}

}  // namespace tvu::exporter
