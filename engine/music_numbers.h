#pragma once
// Numbers the music decoders share: the tempo factor's range. Their float results
// convert through the engine's saturating conversions (a hostile file can describe a
// song of any length).

#include "engine/saturating.h"

// Tempo factors scripts may set; below the timing floor, frame counts use speed 1.
constexpr float kTvMusicMinTempo = 0.05f;
constexpr float kTvMusicMaxTempo = 8.0f;
constexpr float kTvMusicTimingTempoFloor = 0.01f;
