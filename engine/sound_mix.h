// Mixing one sound into a block of stereo frames: equal-power pan, volume,
// delay, pitch by linear interpolation, looping and the end of a sound.
#pragma once

#include <cstdint>

#include "engine/component_records.h"
#include "engine/wav_data.h"

// Equal-power gains of a pan position; music uses them too.
struct PanGains {
  float left;
  float right;
};
PanGains panGains(float volume, float pan);

// Adds the sound into `frames` stereo frames of `out`, advancing its state.
void tvMixSound(TvSoundData& sound, const WavData& wav, float* out, std::uint32_t frames);
