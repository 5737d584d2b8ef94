// peaksOf: a waveform reduced to one peak per bucket of whole frames for drawing.
#include <algorithm>
#include <cmath>

#include "editor/sound/sound_decode.h"

namespace tvu::sound {

std::vector<float> peaksOf(const float* samples, unsigned frames, unsigned channels, unsigned buckets,
                           bool firstChannelOnly) {
  if (samples == nullptr || frames == 0 || channels == 0 || buckets == 0) return {};
  const unsigned per = std::max(1u, frames / buckets);
  if (frames / per < buckets) buckets = frames / per;  // short sounds: one frame a bucket
  std::vector<float> peaks(buckets, 0.0f);
  for (size_t b = 0; b < buckets; ++b) {
    const size_t end = std::min<size_t>((b + 1) * per, frames);
    float peak = 0.0f;
    for (size_t frame = b * per; frame < end; ++frame) {
      const float* at = samples + frame * channels;
      float value = std::fabs(at[0]);
      if (!firstChannelOnly) {
        float sum = 0.0f;
        for (size_t c = 0; c < channels; ++c) sum += std::fabs(at[c]);
        value = sum / static_cast<float>(channels);
      }
      peak = std::max(peak, value);
    }
    peaks[b] = std::min(peak, 1.0f);
  }
  return peaks;
}

}  // namespace tvu::sound
