// Voice rendering: linear interpolation over the sample's points, wrapping in the
// loop while the voice loops.

#include "platform/soundfont/sampler/sampler_voice.h"

#include <cmath>

namespace tavlo_soundfont::sampler {

namespace {
// Adds one voice's interpolated, filtered and enveloped sound to an interleaved stereo buffer,
// keeping position between calls so that each block continues where the last one stopped.
constexpr float kPointScale = 1.0f / 32768.0f;
}

void Voice::render(const std::int16_t* points, float* out, int frames, double step, float left, float right) {
  const double end = region.end;
  for (int frame = 0; frame < frames; ++frame) {
    const bool looping = loops();
    if (looping && position >= region.loopEnd) {
      // With a loop from 100 to 200, position 205.5 becomes 105.5; fmod also covers a step longer
      // than the loop.
      position = region.loopStart + std::fmod(position - region.loopEnd, double(region.loopEnd - region.loopStart));
    }
    if (position >= end) {
      envelope = VolumeEnvelope{};
      return;
    }
    const auto index = static_cast<std::uint32_t>(position);
    const double fraction = position - index;
    std::uint32_t following = index + 1;
    // The loop's last point blends into its first, which keeps the wrap smooth.
    if (looping && following >= region.loopEnd) following = region.loopStart;
    const float first = points[index];
    // At the sample's last point the neighbour counts as silence, so no foreign point is read.
    const float second = following < region.end ? points[following] : 0.0f;
    float value = (first + (second - first) * static_cast<float>(fraction)) * kPointScale;
    if (filter.active()) value = filter.process(value);
    value *= envelope.next() * static_cast<float>(gain);
    out[2 * frame] += value * left;
    out[2 * frame + 1] += value * right;
    if (envelope.finished()) return;
    position += step;
  }
}

}  // namespace tavlo_soundfont::sampler
