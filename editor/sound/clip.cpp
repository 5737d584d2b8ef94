// makeClip: any decoded sound as stereo frames at the output rate. Linear
// interpolation without filtering: clips are previews, and the game converts
// the stored file itself.
#include <algorithm>

#include "editor/sound/sound_decode.h"

namespace tvu::sound {

std::shared_ptr<Clip> makeClip(const float* samples, unsigned frames, unsigned channels, unsigned rate) {
  auto clip = std::make_shared<Clip>();
  if (samples == nullptr || frames == 0 || channels == 0 || rate == 0) return clip;
  const size_t right = channels > 1 ? 1 : 0;
  const auto at = [&](size_t frame, size_t channel) { return samples[frame * channels + channel]; };

  if (rate == kClipRate) {
    const unsigned count = std::min(frames, kMaxDecodedFrames);
    clip->samples.resize(size_t{count} * 2);
    for (size_t i = 0; i < count; ++i) {
      clip->samples[2 * i] = at(i, 0);
      clip->samples[2 * i + 1] = at(i, right);
    }
    return clip;
  }

  const double step = rate / static_cast<double>(kClipRate);
  // A tiny rate asks for billions of frames; no clip outgrows the longest decode.
  const double wanted = frames / step;
  const unsigned count = wanted >= kMaxDecodedFrames ? kMaxDecodedFrames : static_cast<unsigned>(wanted);
  clip->samples.resize(size_t{count} * 2);
  for (size_t i = 0; i < count; ++i) {
    const double position = static_cast<double>(i) * step;
    const size_t k = std::min(static_cast<size_t>(position), size_t{frames} - 1);
    const float f = static_cast<float>(position - static_cast<double>(k));
    const size_t k2 = k + 1 < frames ? k + 1 : k;
    for (size_t c = 0; c < 2; ++c) {
      const size_t source = std::min(c, right);
      clip->samples[2 * i + c] = (at(k2, source) - at(k, source)) * f + at(k, source);
    }
  }
  return clip;
}

}  // namespace tvu::sound
