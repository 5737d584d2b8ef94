// The WAV container of rendered songs: RIFF with an 18-byte IEEE float format
// chunk, a fact chunk with the frame count, then the data.

#include "tools/tavlo-synth/float_wav.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBitsPerSample = 32;
// 2 channels * 32 bits / 8 = 8 bytes.
constexpr std::uint32_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kFormatChunkSize = 18;
constexpr std::uint32_t kFactChunkSize = 4;
// What the RIFF size counts besides the samples: 4 for WAVE, 26 for the format chunk, 12 for the
// fact chunk and 8 for the data chunk's tag and size, 50 in all. The RIFF tag and the size field
// itself are not counted, so samples start at byte 58.
constexpr std::uint32_t kHeaderBytes = 4 + (8 + kFormatChunkSize) + (8 + kFactChunkSize) + 8;

// Low byte first, as RIFF requires, whatever the byte order of the host.
void put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void putTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool FloatWavWriter::open(const std::string& path, std::uint32_t sampleRate) {
  sampleRate_ = sampleRate;
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) return false;
  // Holds the place of the header; the sizes are only right once close() writes it again.
  header();
  return static_cast<bool>(file_);
}

void FloatWavWriter::header() {
  const auto dataBytes = static_cast<std::uint32_t>(frames_ * kBytesPerFrame);
  std::vector<char> out;
  putTag(out, "RIFF");
  put32(out, kHeaderBytes + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, kFormatChunkSize);
  put16(out, kFormatFloat);
  put16(out, kChannels);
  put32(out, sampleRate_);
  put32(out, sampleRate_ * kBytesPerFrame);
  put16(out, static_cast<std::uint16_t>(kBytesPerFrame));
  put16(out, kBitsPerSample);
  put16(out, 0);  // no extension
  putTag(out, "fact");
  put32(out, kFactChunkSize);
  put32(out, static_cast<std::uint32_t>(frames_));
  putTag(out, "data");
  put32(out, dataBytes);
  file_.write(out.data(), static_cast<std::streamsize>(out.size()));
}

void FloatWavWriter::write(const float* interleaved, int frames) {
  std::vector<char> out;
  out.reserve(static_cast<std::size_t>(frames) * kBytesPerFrame);
  for (int i = 0; i < frames * kChannels; ++i) {
    std::uint32_t bits = 0;
    // Copies the bit pattern of the float, not its value, so that put32 can fix the byte order.
    std::memcpy(&bits, &interleaved[i], sizeof bits);
    put32(out, bits);
  }
  file_.write(out.data(), static_cast<std::streamsize>(out.size()));
  frames_ += static_cast<std::uint64_t>(frames);
}

// The header has the same length each time, so writing it again at offset 0 leaves the samples
// untouched. Stream errors stick, so a failed write() earlier still shows in the result here, as
// does a failure to flush.
bool FloatWavWriter::close() {
  file_.seekp(0);
  header();
  file_.close();
  return !file_.fail();
}
