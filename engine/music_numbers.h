#pragma once
// Numbers the music decoders share: the tempo factor's range, and conversions whose
// float results saturate instead of overflowing (a hostile file can describe a song
// of any length).

#include <cmath>
#include <cstdint>
#include <limits>

inline int tvSaturatingInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// A sample position or count, truncated to a 32-bit unsigned value.
inline std::uint32_t tvSaturatingSampleCount(double value) {
  if (!(value > 0)) return 0;
  if (value >= std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

// Tempo factors scripts may set; below the timing floor, frame counts use speed 1.
constexpr float kTvMusicMinTempo = 0.05f;
constexpr float kTvMusicMaxTempo = 8.0f;
constexpr float kTvMusicTimingTempoFloor = 0.01f;
