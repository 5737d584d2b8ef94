// The eight effects on mono samples. Single precision throughout, as the panel's
// previews and applied results must agree. Parameters reach here unclamped from
// callers other than the panel, so every length a parameter sets is converted
// with saturation and bounded by the longest sound the editor decodes.
#include <algorithm>
#include <cmath>

#include "editor/sound/sound_decode.h"
#include "editor/sound/sound_fx.h"
#include "engine/saturating.h"

namespace tvu::sound {
namespace {

constexpr float kSilence = 0.0001f;  // a peak at or under this is not normalized
constexpr float kSemitonesPerOctave = 12.0f;
constexpr float kTwoOverPi = 0.63661975f;
constexpr int kMaxBits = 16;
constexpr int kFewestLevels = 2;
// Reverb: comb delays at 44100 Hz for a room of 1, then two fixed all-passes.
constexpr float kCombDelays[4] = {1309.77f, 1636.11f, 1812.51f, 1927.17f};
constexpr float kCombFeedbackBase = 0.7f;
constexpr float kCombFeedbackPerRoom = 0.28f;
constexpr float kAllPassGain = 0.5f;
constexpr int kAllPassDelays[2] = {220, 74};
constexpr float kTailSamplesPerRoom = 44100.0f * 0.5f;
constexpr float kWetGain = 0.25f;

// A position within the sound, saturated (callers keep it below the length).
size_t positionOf(double value) { return tvToUint32(value); }
// A length of new samples, saturated into 0 .. the longest decode.
size_t lengthOf(double value) { return std::min<size_t>(tvToUint32(value), kMaxDecodedFrames); }

float clampf(float x, float lo, float hi) { return std::min(hi, std::max(lo, x)); }

}  // namespace

std::vector<float> fxTrim(const std::vector<float>& x, float start, float end) {
  const float n = static_cast<float>(x.size());
  const size_t a = std::min(positionOf(std::max(start, 0.0f) * n), x.size());
  const size_t b = std::min(positionOf(std::min(end, 1.0f) * n), x.size());
  if (a >= b) return {};
  return std::vector<float>(x.begin() + static_cast<std::ptrdiff_t>(a), x.begin() + static_cast<std::ptrdiff_t>(b));
}

std::vector<float> fxNormalize(const std::vector<float>& x) {
  float peak = 0.0f;
  for (const float v : x) peak = std::max(peak, std::fabs(v));
  if (!(peak > kSilence)) return {};
  const float gain = 1.0f / peak;
  std::vector<float> out(x);
  for (float& v : out) v *= gain;
  return out;
}

std::vector<float> fxFadeIn(const std::vector<float>& x, float duration) {
  const size_t k = std::min(positionOf(clampf(duration, 0.0f, 1.0f) * static_cast<float>(x.size())), x.size());
  std::vector<float> out(x);
  for (size_t i = 0; i < k; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(k);
  return out;
}

std::vector<float> fxFadeOut(const std::vector<float>& x, float duration) {
  const size_t n = x.size();
  const size_t k = std::min(positionOf(clampf(duration, 0.0f, 1.0f) * static_cast<float>(n)), n);
  std::vector<float> out(x);
  for (size_t i = 0; i < k; ++i) out[n - k + i] *= 1.0f - static_cast<float>(i) / static_cast<float>(k);
  return out;
}

std::vector<float> fxPitch(const std::vector<float>& x, float semitones) {
  const size_t n = x.size();
  const float ratio = std::exp2(semitones / kSemitonesPerOctave);
  if (n == 0 || !(ratio > 0.0f)) return {};
  const size_t m = lengthOf(static_cast<float>(n) / ratio);
  std::vector<float> out(m);
  for (size_t i = 0; i < m; ++i) {
    const float p = static_cast<float>(i) * ratio;
    const size_t k = positionOf(p);
    if (k < n - 1) {
      const float f = p - static_cast<float>(k);
      out[i] = (1.0f - f) * x[k] + f * x[k + 1];
    } else if (k == n - 1) {
      out[i] = x[k];
    }
  }
  return out;
}

std::vector<float> fxReverb(const std::vector<float>& x, float room, float mix) {
  const float feedback = room * kCombFeedbackPerRoom + kCombFeedbackBase;
  const size_t tail = lengthOf(kTailSamplesPerRoom * room);
  const size_t length = std::min(x.size() + tail, size_t{kMaxDecodedFrames});
  std::vector<float> dry(length, 0.0f);
  std::copy_n(x.begin(), std::min(x.size(), length), dry.begin());

  std::vector<float> wet(length, 0.0f);
  for (const float scale : kCombDelays) {
    // A comb reads its ring only after a whole delay: one longer than the sound adds nothing.
    const size_t delay = positionOf(scale * room);
    if (delay == 0 || delay >= length) continue;
    std::vector<float> ring(delay, 0.0f);
    size_t index = 0;
    for (size_t j = 0; j < length; ++j) {
      const float v = ring[index];
      ring[index] = feedback * v + dry[j];
      wet[j] += v;
      if (++index == delay) index = 0;
    }
  }
  for (const int delay : kAllPassDelays) {
    std::vector<float> ring(static_cast<size_t>(delay), 0.0f);
    size_t index = 0;
    for (size_t j = 0; j < length; ++j) {
      const float v = ring[index];
      ring[index] = v * kAllPassGain + wet[j];
      wet[j] = v - wet[j] * kAllPassGain;
      if (++index == ring.size()) index = 0;
    }
  }
  const float m = clampf(mix, 0.0f, 1.0f);
  for (size_t j = 0; j < length; ++j) wet[j] = clampf(wet[j] * m * kWetGain + dry[j] * (1.0f - m), -1.0f, 1.0f);
  return wet;
}

std::vector<float> fxDistortion(const std::vector<float>& x, float drive) {
  const float gain = std::max(drive, 1.0f);
  std::vector<float> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = std::atan(x[i] * gain) * kTwoOverPi;
  return out;
}

std::vector<float> fxBitcrush(const std::vector<float>& x, int bits, int downsample) {
  const int b = std::min(bits, kMaxBits);
  const float levels = b < kFewestLevels ? static_cast<float>(kFewestLevels) : std::exp2(static_cast<float>(b));
  const size_t hold = static_cast<size_t>(std::max(downsample, 1));
  std::vector<float> out(x.size());
  float held = 0.0f;
  for (size_t i = 0; i < x.size(); ++i) {
    if (i % hold == 0) held = std::round(x[i] * levels) / levels;
    out[i] = held;
  }
  return out;
}

}  // namespace tvu::sound
