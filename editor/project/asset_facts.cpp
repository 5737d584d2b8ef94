// WAV and PNG headers read for the asset index; the WAV's chunks through the
// shared RIFF walk.
#include "editor/project/asset_facts.h"

#include <algorithm>
#include <cstring>

#include "formats/riff_chunks.h"

namespace tvu::assets {
namespace {

constexpr uint64_t kWavMinBytes = 20;
constexpr uint64_t kFmtMinBytes = 16;
constexpr uint64_t kByteRateOffset = 8;  // within the "fmt " data

constexpr uint64_t kPngHeaderBytes = 24;
constexpr uint8_t kPngSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint64_t kIhdrTagOffset = 12;
constexpr uint64_t kWidthOffset = 16;
constexpr uint64_t kHeightOffset = 20;

uint32_t littleEndian32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

uint32_t bigEndian32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
         static_cast<uint32_t>(at[3]);
}

bool tagIs(const uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

}  // namespace

float wavSeconds(const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr || length < kWavMinBytes) return 0;
  uint32_t byteRate = 0;
  bool haveFormat = false;
  float seconds = 0;
  // The first "data" chunk gives the length, cut or whole; a later "fmt " is too late.
  walkRiffChunks(bytes, length, "WAVE", [&](const RiffChunk& chunk) {
    if (chunk.id == "fmt " && chunk.size >= kFmtMinBytes && chunk.offset + kFmtMinBytes <= length) {
      byteRate = littleEndian32(bytes + chunk.offset + kByteRateOffset);
      haveFormat = true;
    }
    if (chunk.id != "data") return true;
    // A format of byte rate 0 would give an endless length; it is no length at all.
    if (haveFormat && byteRate != 0) {
      seconds = static_cast<float>(static_cast<double>(chunk.present) / static_cast<double>(byteRate));
    }
    return false;
  });
  return seconds;
}

bool pngSize(const uint8_t* bytes, uint64_t length, int32_t* width, int32_t* height) {
  if (bytes == nullptr || length < kPngHeaderBytes || std::memcmp(bytes, kPngSignature, sizeof kPngSignature) != 0 ||
      !tagIs(bytes + kIhdrTagOffset, "IHDR")) {
    return false;
  }
  if (width != nullptr) *width = static_cast<int32_t>(bigEndian32(bytes + kWidthOffset));
  if (height != nullptr) *height = static_cast<int32_t>(bigEndian32(bytes + kHeightOffset));
  return true;
}

std::string_view kindKey(Kind kind) {
  switch (kind) {
    case Kind::Image: return "image";
    case Kind::Sound: return "sound";
    case Kind::Music: return "music";
    case Kind::Font: return "font";
    case Kind::Tilemap: return "tilemap";
  }
  return "";
}

}  // namespace tvu::assets
