// Mixing one playing music into a block of stereo frames through its decoder:
// pan and volume, looping by seeking to the start, and the end of a music.
#pragma once

#include <cstdint>

#include "engine/music_decoder.h"

// The play state of one music: what the music component holds that mixing
// reads and advances.
struct MusicMixState {
  std::uint32_t position = 0;  // frames rendered since the start or the last loop
  std::uint8_t loop = 0;
  std::uint8_t finished = 0;
  float volume = 1.0f;
  float pan = 0.0f;
};

// Adds the music into `frames` stereo frames of `out`. A looping music whose
// decoder gives nothing even right after seeking to its start leaves the rest of
// the block as it is and tries again on the next call.
void mixMusic(MusicMixState& music, TvMusicDecoder& decoder, float* out, std::uint32_t frames);
