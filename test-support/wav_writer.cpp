// The in-memory WAV writer for tests.

#include "test-support/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavlo_test_support {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void putId(std::vector<std::uint8_t>& out, const std::string& id) {
  for (std::size_t i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(i < id.size() ? id[i] : ' '));
}

void putChunk(std::vector<std::uint8_t>& out, const WavChunk& chunk) {
  putId(out, chunk.id);
  put32(out, static_cast<std::uint32_t>(chunk.payload.size()));
  out.insert(out.end(), chunk.payload.begin(), chunk.payload.end());
  if (chunk.payload.size() % 2) out.push_back(0);
}

std::vector<std::uint8_t> assemble(const std::vector<std::uint8_t>& data, const WavOptions& o) {
  const std::uint32_t bytesPerSample = o.bitsPerSample / 8u;
  std::vector<std::uint8_t> body;
  putId(body, "WAVE");
  if (o.writeFmt) {
    std::vector<std::uint8_t> fmt;
    put16(fmt, o.format.value_or(o.isFloat ? 3 : 1));
    put16(fmt, o.channels);
    put32(fmt, o.sampleRate);
    put32(fmt, o.sampleRate * o.channels * bytesPerSample);
    put16(fmt, o.channels * bytesPerSample);
    put16(fmt, o.bitsPerSample);
    fmt.resize(o.fmtChunkSize);
    putChunk(body, {"fmt ", fmt});
  }
  for (const WavChunk& chunk : o.chunksBeforeData) putChunk(body, chunk);
  if (o.writeData) {
    putId(body, "data");
    put32(body, o.dataChunkSize.value_or(static_cast<std::uint32_t>(data.size())));
    body.insert(body.end(), data.begin(), data.end());
    if (data.size() % 2) body.push_back(0);
  }
  for (const WavChunk& chunk : o.chunksAfterData) putChunk(body, chunk);
  std::vector<std::uint8_t> out;
  putId(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void putInt(std::vector<std::uint8_t>& data, std::int64_t value, std::uint16_t bits) {
  // 8-bit PCM is unsigned with 128 as silence; wider depths are signed.
  const std::uint64_t stored = bits == 8 ? static_cast<std::uint64_t>(value + 128) : static_cast<std::uint64_t>(value);
  for (std::uint16_t b = 0; b < bits; b += 8) data.push_back(static_cast<std::uint8_t>(stored >> b));
}

}  // namespace

std::vector<std::uint8_t> writeWavInts(const std::vector<std::int64_t>& samples, const WavOptions& options) {
  std::vector<std::uint8_t> data;
  for (std::int64_t s : samples) putInt(data, s, options.bitsPerSample);
  return assemble(data, options);
}

std::vector<std::uint8_t> writeWav(const std::vector<double>& samples, const WavOptions& options) {
  std::vector<std::uint8_t> data;
  for (double s : samples) {
    if (options.isFloat && options.bitsPerSample == 64) {
      std::uint8_t bytes[8];
      std::memcpy(bytes, &s, 8);
      data.insert(data.end(), bytes, bytes + 8);
    } else if (options.isFloat) {
      const float f = static_cast<float>(s);
      std::uint8_t bytes[4];
      std::memcpy(bytes, &f, 4);
      data.insert(data.end(), bytes, bytes + 4);
    } else {
      const double scale = std::ldexp(1.0, options.bitsPerSample - 1);
      const double value = std::clamp(std::round(s * scale), -scale, scale - 1);
      putInt(data, static_cast<std::int64_t>(value), options.bitsPerSample);
    }
  }
  return assemble(data, options);
}

}  // namespace tavlo_test_support
