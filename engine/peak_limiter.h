// The peak limiter on the Engine's mixed block: whatever the sounds and music add
// up to, the block a host receives stays inside full scale [-1, 1].
//
// While the limiter is at rest (gain 1), a block whose samples are all inside full
// scale passes bit for bit unchanged, so quiet games sound exactly as mixed. A block
// with louder frames is scaled by a gain that falls linearly ahead of each peak,
// within the block (the look-ahead costs no latency), to exactly what holds that
// peak at full scale, and rises linearly back to 1 afterwards, across blocks when
// needed. The gain never changes faster than its ramps, so louder passages come
// down without clicks.
#pragma once

#include <cstdint>
#include <vector>

// Gain change per frame: reaching the peak's gain over about 1.5 ms ahead of it,
// and returning from half gain to rest over about 25 ms after it.
inline constexpr float kLimiterAttackPerFrame = 1.0f / 128.0f;
inline constexpr float kLimiterReleasePerFrame = 1.0f / 2048.0f;

struct TvPeakLimiter {
  float gain = 1.0f;  // at the end of the last block; 1 at rest
  // Per-frame scratch, kept to spare an allocation per block.
  std::vector<float> frameGains;
};

// Limits `frames` interleaved stereo frames of `block` in place.
void tvLimitPeaks(TvPeakLimiter& limiter, float* block, std::uint32_t frames);
