// The acceptance rules and the sample decoding of WavData::load, over the shared
// RIFF chunk walk.

#include "engine/wav_data.h"

#include "formats/riff_chunks.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The RIFF header takes 12 bytes, a "fmt " chunk with its smallest body 8 + 16, and an empty
// "data" chunk 8, which makes 44.
constexpr std::uint64_t kMinWavSize = 44;  // a RIFF header, a "fmt " and a "data" chunk header
constexpr std::uint32_t kMinFmtChunkSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kMaxChannels = 2;

// The value is built from single bytes, low byte first, so neither the address's alignment nor the
// host's byte order matters: 34 12 in hex reads as 0x1234.
std::uint16_t read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t read32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more shifted by 24 as
  // an int would run into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One line naming the file, when it has a name, and the reason.
bool refuse(std::string_view fileName, const std::string& reason) {
  if (fileName.empty()) {
    std::fprintf(stderr, "%s\n", reason.c_str());
  } else {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(fileName.size()), fileName.data(), reason.c_str());
  }
  // The constant result lets load report and fail in a single return statement.
  return false;
}

// Integer PCM of 16, 24 or 32 bits, scaled so that full scale is 1.
std::vector<float> decodePcm(const std::uint8_t* data, std::uint64_t size, std::uint16_t bits) {
  const std::uint64_t bytesPerSample = bits / 8;
  // The division drops an incomplete last sample: 7 bytes at 16 bits give 3 samples. load admits
  // only 16, 24 and 32 bits, so the divisor is never zero.
  const std::uint64_t count = size / bytesPerSample;
  std::vector<float> samples(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * bytesPerSample;
    if (bits == 16) {
      // The cast to a signed type restores the sign: 0x8000 becomes -32768 and so -1, while 0x7FFF
      // gives 32767 / 32768, just below 1.
      samples[i] = static_cast<float>(static_cast<std::int16_t>(read16(p))) * (1.0f / 32768.0f);
    } else if (bits == 24) {
      // Shifting the three bytes to the top of 32 bits sign-extends bit 23.
      const std::int32_t value =
          static_cast<std::int32_t>((std::uint32_t{p[0]} << 8) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 24)) >> 8;
      samples[i] = static_cast<float>(value) * (1.0f / 8388608.0f);
    } else {
      // A float holds 24 significant bits, so the lowest bits of large values are rounded; the
      // highest value, 2147483647, comes out as exactly 1.
      samples[i] = static_cast<float>(static_cast<std::int32_t>(read32(p))) * (1.0f / 2147483648.0f);
    }
  }
  return samples;
}

std::vector<float> decodeFloat(const std::uint8_t* data, std::uint64_t size) {
  std::vector<float> samples(static_cast<std::size_t>(size / sizeof(float)));
  // The source may be unaligned, so its bytes are copied rather than read through a float pointer.
  if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(float));
  return samples;
}

}  // namespace

bool WavData::load(const std::uint8_t* bytes, std::uint64_t length, std::string_view fileName) {
  if (bytes == nullptr || length < kMinWavSize) return refuse(fileName, "Invalid WAV: too small");
  bool haveFormat = false;
  std::uint16_t format = 0, channelCount = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::uint64_t dataSize = 0;

  // Only whole chunks count: one cut by the end stops the walk unread.
  const bool riff = walkRiffChunks(bytes, length, "WAVE", [&](const RiffChunk& chunk) {
    if (chunk.present < chunk.size) return false;
    const std::uint8_t* body = bytes + chunk.offset;
    // The size test keeps the reads below, which reach body byte 15, inside the chunk.
    if (chunk.id == "fmt " && chunk.size >= kMinFmtChunkSize) {
      haveFormat = true;
      format = read16(body);
      channelCount = read16(body + 2);
      rate = read32(body + 4);
      bits = read16(body + 14);
    } else if (chunk.id == "data") {
      // Only the place is noted here, because a "fmt " chunk may follow the data; decoding waits
      // until the walk is over.
      data = body;
      dataSize = chunk.size;
    }
    return true;
  });
  if (!riff) return refuse(fileName, "Invalid WAV: missing RIFF/WAVE");

  if (data == nullptr) return refuse(fileName, "Invalid WAV: no data chunk");
  if (!haveFormat) return refuse(fileName, "Unsupported WAV format");
  if (channelCount == 0 || channelCount > kMaxChannels) return refuse(fileName, "Only mono or stereo supported");

  std::vector<float> decoded;
  if (format == kFormatPcm) {
    if (bits != 16 && bits != 24 && bits != 32) return refuse(fileName, "Unsupported PCM bit depth (" + std::to_string(bits) + ")");
    decoded = decodePcm(data, dataSize, bits);
  } else if (format == kFormatFloat && bits == 32) {
    decoded = decodeFloat(data, dataSize);
  } else {
    return refuse(fileName, "Unsupported WAV format");
  }
  // The members are first written here, after the last possible refusal.
  samples = std::move(decoded);
  sampleRate = rate;
  channels = channelCount;
  return true;
}
