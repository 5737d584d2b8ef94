// A playable clip: interleaved stereo frames at the output rate. The sound tools
// decode into it and the audition voice plays it; it lives beside the voice so the
// game session, which owns the voice, needs nothing else of the sound tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvu::sound {

inline constexpr uint32_t kClipRate = 44100;

// Interleaved stereo frames (left, right) at kClipRate. Once shared with the
// audition voice a clip is never changed: the audio thread reads it without a lock.
struct Clip {
  std::vector<float> samples;
  size_t frames() const { return samples.size() / 2; }
};

}  // namespace tvu::sound
