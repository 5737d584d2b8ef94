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

// The fraction of a sample in fixed point: three whole bits hold a fraction plus the
// largest pitch.
constexpr int kPhaseBits = 61;
constexpr double kPhaseOne = static_cast<double>(std::uint64_t{1} << kPhaseBits);
constexpr std::uint64_t kPhaseMask = (std::uint64_t{1} << kPhaseBits) - 1;

float phaseWeight(std::uint64_t phase) {
  return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(phase)) / kPhaseOne);
}

// One frame between two samples at the weight, added to out's two sides.
inline void mixInterpolated(const float* cur, const float* nxt, std::uint64_t rightChannel, float weight,
                            const PanGains& gains, float* out) {
  out[0] += (cur[0] + (nxt[0] - cur[0]) * weight) * gains.left;
  out[1] += (cur[rightChannel] + (nxt[rightChannel] - cur[rightChannel]) * weight) * gains.right;
}

}  // namespace

PanGains panGains(float volume, float pan) {
  const double theta = (static_cast<double>(pan) + 1.0) * 0.5 * std::numbers::pi * 0.5;
  const float angle = static_cast<float>(theta);
  return {volume * std::cos(angle), volume * std::sin(angle)};
}

void tvMixSound(TvSoundData& sound, const WavData& wav, float* out, std::uint32_t frames) {
  if (sound.finished || wav.channels == 0) return;
  const PanGains gains = panGains(sound.volume, sound.pan);
  const std::uint64_t channels = wav.channels;
  const std::uint64_t total = wav.samples.size() / channels;
  // A mono sound feeds both sides from its one channel.
  const std::uint64_t rightChannel = channels != 1 ? 1 : 0;
  const float* samples = wav.samples.data();

  if (sound.delay != 0) {
    const std::uint32_t skipped = std::min(sound.delay, frames);
    sound.delay -= skipped;
    out += std::uint64_t{skipped} * kAudioChannels;
    frames -= skipped;
  }
  // A sound without a frame is silence that ends once its delay has passed.
  if (total == 0) {
    if (sound.delay == 0 && !sound.loop) sound.finished = 1;
    return;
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

  // The position between two samples is kept in fixed point: each step is an add and
  // a mask rather than a chain of float conversions, and every pitch and fraction the
  // mixer makes (multiples of 2^-25, pitch being a float of at least 1/4) is exact in it.
  std::uint64_t phase = static_cast<std::uint64_t>(static_cast<double>(sound.fraction) * kPhaseOne);
  const auto advance = static_cast<std::uint64_t>(static_cast<double>(pitch) * kPhaseOne);
  std::uint32_t i = 0;
  while (i < frames) {
    if (sound.position >= total) {
      if (!sound.loop) {
        sound.finished = 1;
        sound.fraction = 0.0f;
        return;
      }
      sound.position = static_cast<std::uint32_t>(sound.position % total);
    }
    std::uint64_t position = sound.position;
    const auto mixFrame = [&](const float* cur, const float* nxt) {
      mixInterpolated(cur, nxt, rightChannel, phaseWeight(phase), gains, out);
      out += kAudioChannels;
      phase += advance;
      position += phase >> kPhaseBits;
      phase &= kPhaseMask;
    };
    // While the next sample is inside the sound the loop needs no end checks.
    for (; i < frames && position + 1 < total; ++i) {
      const float* cur = samples + position * channels;
      mixFrame(cur, cur + channels);
    }
    // The last sample leans towards the first when looping, else towards itself.
    if (i < frames && position < total) {
      mixFrame(samples + position * channels, samples + (sound.loop ? 0 : position) * channels);
      ++i;
    }
    sound.position = static_cast<std::uint32_t>(position);
  }
  sound.fraction = phaseWeight(phase);
}
