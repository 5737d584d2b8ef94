#pragma once
// The synthesised music kind as the player adds it to its Engine: a ".music.mid"
// (or ".music.midi") song with its optional ".music.json" companion, played by
// the synth decoder, looked for before the engine's own kinds.

#include <cstdint>

#include "engine/music_assets.h"

inline constexpr std::uint8_t kTvMusicSynth = kTvFirstHostMusicKind;
inline constexpr std::uint32_t kSynthMusicSampleRate = 44100;

// The kind whose decoders play with `voices` voices (held to 1 to 64 by the decoder).
TvHostMusicKind synthMusicKind(int voices);
