// tvMixSound: an exact path for pitch 1 and a resampling path for other pitches.

#include "engine/sound_mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio_format.h"

namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

float effectivePitch(float pitch) {
  const float p = pitch > 0.0f ? pitch : 1.0f;
  return std::clamp(p, kMinPitch, kMaxPitch);
}

}  // namespace

PanGains panGains(float volume, float pan) {
  const double theta = (static_cast<double>(pan) + 1.0) * 0.5 * std::numbers::pi * 0.5;
  const float angle = static_cast<float>(theta);
  return {volume * std::cos(angle), volume * std::sin(angle)};
}

void tvMixSound(TvSoundData& sound, const WavData& wav, float* out, std::uint32_t frames) {
  if (sound.finished || wav.samples.empty() || wav.channels == 0) return;
  const PanGains gains = panGains(sound.volume, sound.pan);
  const std::uint64_t channels = wav.channels;
  const std::uint64_t total = wav.samples.size() / channels;
  if (total == 0) return;
  // A mono sound feeds both sides from its one channel.
  const std::uint64_t rightChannel = channels != 1 ? 1 : 0;
  const float* samples = wav.samples.data();

  if (sound.delay != 0) {
    const std::uint32_t skipped = std::min(sound.delay, frames);
    sound.delay -= skipped;
    out += std::uint64_t{skipped} * kAudioChannels;
    frames -= skipped;
  }

  const float pitch = effectivePitch(sound.pitch);
  if (pitch == 1.0f && sound.fraction == 0.0f) {
    std::uint32_t remaining = frames;
    while (remaining > 0) {
      if (sound.position < total) {
        const std::uint32_t count =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, total - sound.position));
        for (std::uint32_t i = 0; i < count; ++i) {
          const float* frame = samples + (std::uint64_t{sound.position} + i) * channels;
          out[0] += frame[0] * gains.left;
          out[1] += frame[rightChannel] * gains.right;
          out += kAudioChannels;
        }
        sound.position += count;
        remaining -= count;
      } else if (sound.loop) {
        sound.position = 0;
      } else {
        sound.finished = 1;
        return;
      }
    }
    return;
  }

  double t = sound.fraction;
  for (std::uint32_t i = 0; i < frames; ++i) {
    if (sound.position >= total) {
      if (!sound.loop) {
        sound.finished = 1;
        sound.fraction = 0.0f;
        return;
      }
      sound.position = static_cast<std::uint32_t>(sound.position % total);
    }
    std::uint64_t next = std::uint64_t{sound.position} + 1;
    if (next >= total) next = sound.loop ? 0 : sound.position;
    const float* cur = samples + std::uint64_t{sound.position} * channels;
    const float* nxt = samples + next * channels;
    const float weight = static_cast<float>(t);
    out[0] += (cur[0] + (nxt[0] - cur[0]) * weight) * gains.left;
    out[1] += (cur[rightChannel] + (nxt[rightChannel] - cur[rightChannel]) * weight) * gains.right;
    out += kAudioChannels;
    t += pitch;
    const double step = std::trunc(t);
    sound.position += static_cast<std::uint32_t>(step);
    t -= step;
  }
  sound.fraction = static_cast<float>(t);
}
