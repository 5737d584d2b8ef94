#pragma once
// Streams 44100 Hz stereo 32-bit float frames into a WAV file, fixing the
// chunk sizes once the last frame is in.

#include <cstdint>
#include <fstream>
#include <string>

class FloatWavWriter {
 public:
  // False when the file cannot be made.
  bool open(const std::string& path, std::uint32_t sampleRate);
  void write(const float* interleaved, int frames);
  // False when anything failed on the way.
  bool close();

 private:
  void header();
  std::ofstream file_;
  std::uint32_t sampleRate_ = 0;
  std::uint64_t frames_ = 0;
};
