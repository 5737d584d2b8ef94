// Any bytes as a sound file: WavData::load must refuse or decode without
// touching memory it does not own, and a decoded sound must be mono or stereo.

#include <cstdint>
#include <cstdlib>

#include "engine/wav_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WavData wav;
  if (wav.load(data, size) && wav.channels != 1 && wav.channels != 2) std::abort();
  if (wav.samples.size() > size) std::abort();
  return 0;
}
