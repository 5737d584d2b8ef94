// The RIFF files every WAV reader is tested on, and what each reader makes of
// them: the walk over the chunks is shared, the acceptance rules are each
// reader's own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavlo_test {

struct RiffCase {
  std::string_view name;
  std::vector<std::uint8_t> bytes;
  int engineSamples;  // the engine's sound: samples, -1 when refused
  int effectFrames;   // the sound effects' mono frames, -1 when refused
  float seconds;      // the asset index's length, 0 when it has none
};

// Mono 16-bit files at 4000 frames a second with 16 samples of data, each
// shaped to one fault (or none).
std::vector<RiffCase> riffCases();

}  // namespace tavlo_test
