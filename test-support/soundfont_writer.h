#pragma once
// SoundFont fixtures: one preset at a chosen bank and program over one instrument
// that loops a square wave. The SF2 form stores the wave as 16-bit samples; the
// SF3 form stores it as an Ogg Vorbis stream (sample type flag 0x10, start and end
// as byte offsets into "smpl").

#include <cstdint>
#include <vector>

namespace tavlo_test {

struct SoundFontFixture {
  int bank = 0;            // 128 is the drum bank
  int program = 0;
  int periodFrames = 100;  // 441 Hz at 44100
  int rootKey = 60;        // the key that plays the wave at its own pitch
  int filterCutoff = 0;    // a low-pass cutoff in absolute cents for the zone; 0 leaves it out
};

std::vector<std::uint8_t> writeSf2(const SoundFontFixture& fixture);
std::vector<std::uint8_t> writeSf3(const SoundFontFixture& fixture);

}  // namespace tavlo_test
