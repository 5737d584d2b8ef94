// Mixing one sound into a block of stereo frames: equal-power pan, volume,
// delay, pitch by linear interpolation, looping and the end of a sound.
#pragma once

#include <cstdint>

#include "engine/wav_data.h"

// The play state of one sounding sound: what the sound component holds that
// mixing reads and advances.
struct SoundMixState {
  std::uint32_t position = 0;  // frames of the sound already played
  std::uint32_t delay = 0;     // output frames still to wait before starting
  std::uint8_t loop = 0;
  std::uint8_t finished = 0;
  float volume = 1.0f;
  float pan = 0.0f;    // -1 left to +1 right; not clamped
  float pitch = 1.0f;  // 0 or less (or NaN) plays at 1; clamped to 0.25 ... 4
  float fraction = 0.0f;  // read position between two frames, 0 to 1
};

// Equal-power gains of a pan position; music uses them too.
struct PanGains {
  float left;
  float right;
};
PanGains panGains(float volume, float pan);

// Adds the sound into `frames` stereo frames of `out`, advancing its state.
void tvMixSound(SoundMixState& sound, const WavData& wav, float* out, std::uint32_t frames);
