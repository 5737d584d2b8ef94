// The rules every host follows for the input that arrives between two ticks as
// events rather than as state: the typed text, the wheel's turns and whether the
// pointer is over the game. The editor's preview, the players on every platform
// and the headless runner share them, so a game reads the same record wherever
// it runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/engine_records.h"
#include "engine/input_record.h"

// Typed text is taken while fewer than this many bytes wait for the next tick.
inline constexpr std::size_t kTvTypedTextTakenBelow = 24;
// A wheel turned in whole notches moves this many scroll points a notch, as the
// editor's views scroll.
inline constexpr float kTvWheelPointsPerNotch = 12.0f;

// Adds `typed` to the text waiting for the next tick while fewer than
// kTvTypedTextTakenBelow bytes wait; no more is kept than a tick hands on, cut
// at a whole character.
void tvGatherTypedText(std::string& waiting, std::string_view typed);

// The tick's typed text: as much of `typed` as the record holds, cut at a whole character.
void tvHandOnTypedText(std::string_view typed, TvInputData& record);

// A wheel's turn in scroll points: a whole number of notches is line-based, a
// fraction (a trackpad's fine turn) is taken as points already.
float tvWheelPoints(float notches);

// Whether a pointer at `position` (game pixels) is over the game's picture of `scene` pixels.
bool tvPointerOverScene(TvVector2 position, TvVector2i scene);
