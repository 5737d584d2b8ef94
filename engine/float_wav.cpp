// The float WAV file of a headless run: its header, and the whole file.

#include "engine/float_wav.h"

#include <algorithm>
#include <cstring>

#include "engine/audio_format.h"
#include "engine/wav_data.h"

namespace {

// Bits per sample, the size of one `float`; this and the chunk size below go into the "fmt "
// fields as they are.
constexpr std::uint16_t kBitsPerSample = 32;
constexpr std::uint32_t kFmtChunkSize = 16;
// One sample from each channel: with two channels a frame is 2 * 4 = 8 bytes.
constexpr std::uint32_t kBytesPerFrame = kAudioChannels * sizeof(float);
// "WAVE", the "fmt " chunk and the "data" chunk header, counted in the RIFF size.
constexpr std::uint64_t kRiffOverhead = 4 + 8 + kFmtChunkSize + 8;
constexpr std::uint64_t kMaxRiffSize = 0xFFFFFFFF;

// Little-endian fields written one after another into a header.
class HeaderWriter {
 public:
  explicit HeaderWriter(std::uint8_t* out) : out_(out) {}
  void put16(std::uint32_t v) {
    *out_++ = static_cast<std::uint8_t>(v);
    *out_++ = static_cast<std::uint8_t>(v >> 8);
  }
  void put32(std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  }
  // Copies four characters and leaves out the literal's closing null, which is why the array has
  // five.
  void putId(const char (&id)[5]) { out_ = std::copy(id, id + 4, out_); }

 private:
  std::uint8_t* out_;
};

}  // namespace

std::optional<std::array<std::uint8_t, kFloatWavHeaderBytes>> floatStereoWavHeader(std::uint64_t sampleCount) {
  // The division drops an incomplete last frame: 5 samples count as 2 frames, 16 bytes.
  const std::uint64_t dataSize = (sampleCount / kAudioChannels) * kBytesPerFrame;
  // The casts below keep only 32 bits, so a size that does not fit must be turned away first.
  if (kRiffOverhead + dataSize > kMaxRiffSize) return std::nullopt;
  std::array<std::uint8_t, kFloatWavHeaderBytes> header{};
  HeaderWriter out(header.data());
  out.putId("RIFF");
  // The RIFF size leaves out its own id and size field, 8 bytes: 36 plus the data, not 44.
  out.put32(static_cast<std::uint32_t>(kRiffOverhead + dataSize));
  out.putId("WAVE");
  out.putId("fmt ");
  out.put32(kFmtChunkSize);
  out.put16(kFormatFloat);
  out.put16(kAudioChannels);
  out.put32(kAudioSampleRate);
  // Bytes per second: 44100 frames of 8 bytes give 352800.
  out.put32(kAudioSampleRate * kBytesPerFrame);
  out.put16(kBytesPerFrame);
  out.put16(kBitsPerSample);
  out.putId("data");
  out.put32(static_cast<std::uint32_t>(dataSize));
  return header;
}

std::optional<std::vector<std::uint8_t>> encodeFloatStereoWav(std::span<const float> samples) {
  const auto header = floatStereoWavHeader(samples.size());
  if (!header) return std::nullopt;
  // Rounds down to whole frames as the header does, so the bytes copied match its data size.
  const std::size_t dataSize = (samples.size() / kAudioChannels) * kBytesPerFrame;
  std::vector<std::uint8_t> out(header->begin(), header->end());
  out.resize(kFloatWavHeaderBytes + dataSize);
  // An empty span may have a null pointer, which `memcpy` must not get even for 0 bytes.
  if (dataSize > 0) std::memcpy(out.data() + kFloatWavHeaderBytes, samples.data(), dataSize);
  return out;
}
