// Holding the Engine's mixed block inside full scale.
#include "engine/peak_limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_format.h"

namespace {

// NaN counts as a peak too, so a broken mix is silenced rather than passed on.
bool outsideFullScale(float sample) { return !(std::fabs(sample) <= 1.0f); }

}  // namespace

void tvLimitPeaks(TvPeakLimiter& limiter, float* block, std::uint32_t frames) {
  const std::size_t samples = std::size_t{frames} * kAudioChannels;
  const bool loud = std::any_of(block, block + samples, outsideFullScale);
  if (!loud && limiter.gain == 1.0f) return;

  // The most gain each frame may have, then the ramps: every frame's gain is at most
  // the limit of every other frame plus the ramp between them, and after the last
  // block's gain plus the release since then.
  std::vector<float>& gains = limiter.frameGains;
  gains.assign(frames, 1.0f);
  for (std::uint32_t f = 0; f < frames; ++f) {
    float peak = 0.0f;
    for (std::size_t c = 0; c < kAudioChannels; ++c) {
      const float level = std::fabs(block[f * kAudioChannels + c]);
      peak = std::isnan(level) ? INFINITY : std::max(peak, level);
    }
    if (peak > 1.0f) gains[f] = 1.0f / peak;
  }
  float carried = limiter.gain;
  for (std::uint32_t f = 0; f < frames; ++f) {
    carried = std::min(carried + kLimiterReleasePerFrame, 1.0f);
    carried = std::min(carried, gains[f]);
    gains[f] = carried;
  }
  for (std::uint32_t f = frames; f-- > 1;) gains[f - 1] = std::min(gains[f - 1], gains[f] + kLimiterAttackPerFrame);

  for (std::uint32_t f = 0; f < frames; ++f) {
    for (std::size_t c = 0; c < kAudioChannels; ++c) {
      float& sample = block[f * kAudioChannels + c];
      // A gain of 0 (a NaN or infinite frame) leaves silence, never NaN.
      sample = gains[f] == 0.0f ? 0.0f : std::clamp(sample * gains[f], -1.0f, 1.0f);
    }
  }
  limiter.gain = frames > 0 ? gains[frames - 1] : limiter.gain;
}
