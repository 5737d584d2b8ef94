// Mixing one playing music into a block of stereo frames through its decoder:
// pan and volume, looping by seeking to the start, and the end of a music.
#pragma once

#include <cstdint>

#include "engine/component_records.h"
#include "engine/music_decoder.h"

// Adds the music into `frames` stereo frames of `out`. A looping music whose
// decoder gives nothing even right after seeking to its start leaves the rest of
// the block as it is and tries again on the next call.
void mixMusic(TvMusicData& music, TvMusicDecoder& decoder, float* out, std::uint32_t frames);
