// Builds RIFF/WAVE files in memory for tests, fuzz seeds and benchmarks: any
// rate, 1 to 6 channels, 8- to 32-bit integer PCM or float, with chunk sizes
// and extra chunks of the test's choosing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_test {

struct WavChunk {
  std::string id;  // four characters
  std::vector<std::uint8_t> payload;  // an odd size gets its pad byte
};

struct WavOptions {
  std::uint32_t sampleRate = 44100;
  std::uint16_t channels = 1;
  std::uint16_t bitsPerSample = 16;  // 8, 16, 24, 32; 32 or 64 with isFloat
  bool isFloat = false;              // format 3 instead of 1
  std::optional<std::uint16_t> format = std::nullopt;  // written in place of 1 or 3
  std::uint32_t fmtChunkSize = 16;   // over 16 pads with zeros, under 16 cuts the chunk short
  bool writeFmt = true;
  bool writeData = true;
  std::vector<WavChunk> chunksBeforeData = {};
  std::vector<WavChunk> chunksAfterData = {};
  std::optional<std::uint32_t> dataChunkSize = std::nullopt;  // declared in place of the true size
};

// Samples interleaved by channel, full scale ±1; integers are rounded and clamped.
std::vector<std::uint8_t> writeWav(const std::vector<double>& samples, const WavOptions& options = {});

// Samples given as the integers stored, for exact bit patterns (integer PCM only).
std::vector<std::uint8_t> writeWavInts(const std::vector<std::int64_t>& samples, const WavOptions& options = {});

}  // namespace tavlo_test
