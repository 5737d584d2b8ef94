// encodeFloatStereoWav.

#include "engine/float_wav.h"

#include <cstring>

#include "engine/audio_format.h"

namespace {

constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kBitsPerSample = 32;
constexpr std::uint32_t kFmtChunkSize = 16;
constexpr std::uint32_t kBytesPerFrame = kAudioChannels * sizeof(float);
// "WAVE", the "fmt " chunk and the "data" chunk header, counted in the RIFF size.
constexpr std::uint64_t kRiffOverhead = 4 + 8 + kFmtChunkSize + 8;
constexpr std::uint64_t kMaxRiffSize = 0xFFFFFFFF;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void putId(std::vector<std::uint8_t>& out, const char (&id)[5]) { out.insert(out.end(), id, id + 4); }

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeFloatStereoWav(std::span<const float> samples) {
  const std::uint64_t dataSize = (samples.size() / kAudioChannels) * kBytesPerFrame;
  if (kRiffOverhead + dataSize > kMaxRiffSize) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(8 + kRiffOverhead + dataSize));
  putId(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(kRiffOverhead + dataSize));
  putId(out, "WAVE");
  putId(out, "fmt ");
  put32(out, kFmtChunkSize);
  put16(out, kFormatFloat);
  put16(out, kAudioChannels);
  put32(out, kAudioSampleRate);
  put32(out, kAudioSampleRate * kBytesPerFrame);
  put16(out, kBytesPerFrame);
  put16(out, kBitsPerSample);
  putId(out, "data");
  put32(out, static_cast<std::uint32_t>(dataSize));
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(dataSize));
  if (dataSize > 0) std::memcpy(out.data() + start, samples.data(), static_cast<std::size_t>(dataSize));
  return out;
}
