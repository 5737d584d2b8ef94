// The instruments a Standard MIDI File uses: every program change and whether
// channel 10 plays, so an export carries only the sounds the music needs.
// Every read is bounded by the file's length and the chunk's end.
#include <algorithm>

#include "editor/export/export_forms.h"

namespace tvu::exporter {
namespace {

constexpr uint64_t kShortestFile = 15;
constexpr uint64_t kHeaderStart = 8;
constexpr uint8_t kDrumNoteOff = 0x89;
constexpr uint8_t kDrumNoteOn = 0x99;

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

void scanTrack(const uint8_t* bytes, uint64_t at, uint64_t end, std::array<bool, 256>* programs, bool* drums) {
  uint8_t status = 0;
  while (at < end) {
    while (at < end && (bytes[at] & 0x80) != 0) ++at;  // the delta time
    if (at < end) ++at;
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
    if (kind == 0xC0) {
      if (at < end) (*programs)[bytes[at]] = true;
      skip(&at, 1, end);
    } else if (kind == 0xD0) {
      skip(&at, 1, end);
    } else {
      if (status == kDrumNoteOff || status == kDrumNoteOn) *drums = true;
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
  for (uint32_t track = 0; track < tracks; ++track) {
    if (chunk + kHeaderStart > length) return;
    const uint8_t* header = bytes + chunk;
    if (header[0] != 'M' || header[1] != 'T' || header[2] != 'r' || header[3] != 'k') return;
    const uint64_t start = chunk + kHeaderStart;
    const uint64_t end = std::min<uint64_t>(start + bigEndian32(header + 4), length);
    scanTrack(bytes, start, end, programs, drums);
    chunk = end;
  }
}

}  // namespace tvu::exporter
