// What SDL's disk audio driver recorded, for the tests that play sound through it:
// the device's float stereo samples, and the steady tone found in them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

inline std::vector<float> readDiskAudio(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

struct SteadyTone {
  std::size_t firstSound = 0;          // the first sample that is not silence; the size when none is
  std::size_t framesAtLevel = 0;       // stereo frames from there on at the level on both sides
  std::optional<std::size_t> offLevel;  // the first sample that sounds at another level
};

// Frames of silence after the first sound (the queue running dry for a moment) are passed over.
inline SteadyTone findSteadyTone(const std::vector<float>& samples, float level, float tolerance) {
  SteadyTone tone;
  while (tone.firstSound < samples.size() && samples[tone.firstSound] == 0.0f) ++tone.firstSound;
  for (std::size_t i = tone.firstSound - tone.firstSound % 2; i + 1 < samples.size(); i += 2) {
    if (samples[i] == 0.0f && samples[i + 1] == 0.0f) continue;
    for (const std::size_t side : {i, i + 1}) {
      if (!tone.offLevel && std::fabs(samples[side] - level) > tolerance) tone.offLevel = side;
    }
    ++tone.framesAtLevel;
  }
  return tone;
}
