// The in-memory WAV writer for tests.

#include "test-support/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "test-support/byte_writer.h"

namespace tavlo_test {
namespace {

// Builds WAV files in memory from integer or floating-point samples. writeWavInts() and writeWav()
// encode the samples into a data buffer, and assemble() wraps it with the fmt chunk and any extra
// chunks the options ask for. The options can also leave chunks out or state a false format or
// data size, which gives readers damaged files to deal with.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;

std::vector<std::uint8_t> assemble(const std::vector<std::uint8_t>& data, const WavOptions& o) {
  const std::uint32_t bytesPerSample = o.bitsPerSample / 8u;
  ByteWriter body;
  body.text("WAVE");
  if (o.writeFmt) {
    ByteWriter fmt;
    fmt.u16le(o.format.value_or(o.isFloat ? kFormatFloat : kFormatPcm))
        .u16le(o.channels)
        .u32le(o.sampleRate)
        .u32le(o.sampleRate * o.channels * bytesPerSample)
        .u16le(o.channels * bytesPerSample)
        .u16le(o.bitsPerSample);
    // The six fields above take 16 bytes; a smaller fmtChunkSize cuts them short and a larger one
    // appends zeros.
    fmt.bytes().resize(o.fmtChunkSize);
    body.riffChunk("fmt ", fmt.bytes());
  }
  for (const WavChunk& chunk : o.chunksBeforeData) body.riffChunk(chunk.id, chunk.payload);
  if (o.writeData) {
    // An overriding size changes only the header field; all the data is still written, and the pad
    // byte follows its real length.
    body.text("data", 4).u32le(o.dataChunkSize.value_or(static_cast<std::uint32_t>(data.size()))).append(data);
    if (data.size() % 2) body.u8(0);
  }
  for (const WavChunk& chunk : o.chunksAfterData) body.riffChunk(chunk.id, chunk.payload);
  ByteWriter out;
  // body already begins with "WAVE", so its size is the RIFF size as it stands.
  out.text("RIFF").u32le(static_cast<std::uint32_t>(body.size())).append(body.bytes());
  return out.bytes();
}

void putInt(ByteWriter& data, std::int64_t value, std::uint16_t bits) {
  // 8-bit PCM is unsigned with 128 as silence; wider depths are signed.
  const std::uint64_t stored = bits == 8 ? static_cast<std::uint64_t>(value + 128) : static_cast<std::uint64_t>(value);
  // Writes the low byte first. Nothing is clamped here, so bits above the sample depth are lost.
  for (std::uint16_t b = 0; b < bits; b += 8) data.u8(static_cast<std::uint8_t>(stored >> b));
}

// Copies the value in the machine's own byte order, so the output is valid WAV data on
// little-endian hosts.
template <class T>
void putRaw(ByteWriter& data, T value) {
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (std::uint8_t b : bytes) data.u8(b);
}

}  // namespace

std::vector<std::uint8_t> writeWavInts(const std::vector<std::int64_t>& samples, const WavOptions& options) {
  ByteWriter data;
  for (std::int64_t s : samples) putInt(data, s, options.bitsPerSample);
  return assemble(data.bytes(), options);
}

std::vector<std::uint8_t> writeWav(const std::vector<double>& samples, const WavOptions& options) {
  ByteWriter data;
  for (double s : samples) {
    if (options.isFloat && options.bitsPerSample == 64) {
      putRaw(data, s);
    } else if (options.isFloat) {
      // Every float depth other than 64 is written as four bytes.
      putRaw(data, static_cast<float>(s));
    } else {
      const double scale = std::ldexp(1.0, options.bitsPerSample - 1);
      // Full scale has no positive counterpart: at 16 bits 1.0 scales to 32768 and is held at
      // 32767, while -1.0 gives -32768.
      const double value = std::clamp(std::round(s * scale), -scale, scale - 1);
      putInt(data, static_cast<std::int64_t>(value), options.bitsPerSample);
    }
  }
  return assemble(data.bytes(), options);
}

}  // namespace tavlo_test
