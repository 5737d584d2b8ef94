// One decoded sound: the samples of a RIFF/WAVE file as float32, for the
// engine's sounds and the sound editor.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What a sound's name is followed by to name its file.
inline constexpr std::string_view kSoundFileExtension = ".wav";

// The format tag of 32-bit float samples in a "fmt " chunk.
inline constexpr std::uint16_t kFormatFloat = 3;

struct WavData {
  std::vector<float> samples;  // interleaved by channel
  std::uint32_t sampleRate = 0;  // as found in the file
  std::uint16_t channels = 0;    // 1 or 2 once loaded

  // Decodes a RIFF/WAVE file (16-, 24- and 32-bit integer PCM, 32-bit float;
  // mono or stereo). A refusal writes its reason as one line on standard
  // error ("FILE: REASON" when the file's name is given), returns false and
  // leaves the record as it was.
  bool load(const std::uint8_t* bytes, std::uint64_t length, std::string_view fileName = {});
};
