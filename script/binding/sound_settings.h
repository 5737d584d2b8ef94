#pragma once
// The readings the Sound constructor and the sound members share: an asset's rate
// (44100 when it gives none) and length in frames, seconds as frames at that rate,
// and the pitch range.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio_format.h"
#include "engine/saturating.h"
#include "engine/wav_data.h"

namespace tavlo_script {

inline constexpr float kLowestPitch = 0.25f;
inline constexpr float kHighestPitch = 4.0f;
inline constexpr float kNormalPitch = 1.0f;

// Frames a second of the asset; the engine's rate when there is no asset or it has no rate.
inline double sound_rate(const WavData* sound) {
  return sound && sound->sampleRate != 0 ? static_cast<double>(sound->sampleRate) : kAudioSampleRate;
}

// Frames the asset holds; 0 when there is no asset or it has no channels.
inline std::uint64_t sound_frames(const WavData* sound) {
  return sound && sound->channels != 0 ? sound->samples.size() / sound->channels : 0;
}

// Whole frames in `seconds` at `rate`: negative and NaN give 0, too many the largest count.
inline std::uint32_t frames_for_seconds(double seconds, double rate) {
  return tvToUint32(std::max(0.0, seconds) * rate);
}

// A pitch within the range the mixer plays; NaN plays at the sound's own pitch.
inline float clamp_pitch(double pitch) {
  if (std::isnan(pitch)) return kNormalPitch;
  return static_cast<float>(std::clamp(pitch, static_cast<double>(kLowestPitch), static_cast<double>(kHighestPitch)));
}

}  // namespace tavlo_script
