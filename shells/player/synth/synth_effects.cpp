// Set-up and per-frame processing of the shared delay, reverb and limiter.

#include "shells/player/synth/synth_effects.h"

#include <algorithm>
#include <cmath>

#include "shells/player/synth/synth_math.h"

namespace {

using synth_math::clampTo;
using synth_math::kFortyDecibelsInOctaves;
// The reverb lengths are in samples at this rate and are stretched to the real one. At 48000 Hz
// the first all-pass delay of 142 becomes 154.
inline constexpr float kReferenceRate = 44100.0f;

// Delay: the lines hold 0.75 s, the echo comes after a third of a second.
inline constexpr float kDelayLineSeconds = 0.75f;
inline constexpr float kDelaySeconds = 0.333f;
inline constexpr std::int32_t kShortestDelay = 16;
// Staying below 1 makes each echo weaker than the one before; at 1 or more the loop would never
// die away.
inline constexpr float kMostDelayFeedback = 0.92f;
inline constexpr float kMostDamping = 0.95f;

// Reverb geometry at the reference rate.
inline constexpr float kAllPassLength[kSynthAllPassCount] = {142.0f, 379.0f};
inline constexpr float kAllPassCoefficient[kSynthAllPassCount] = {0.625f, 0.5f};
inline constexpr float kReverbInputGain = 0.5f;
// The room stretch sizes a comb's line and the delay stretch places its tap, so the line is longer
// than the tap needs. A base length of 1000 at the reference rate gives a tap at about 1473 in a
// line of about 2204.
inline constexpr float kCombRoomStretch = 2.2f;
inline constexpr float kCombDelayStretch = 1.473f;
inline constexpr std::int32_t kShortestComb = 32;
inline constexpr float kMostReverbFeedback = 0.92f;
inline constexpr float kReverbMix = 0.5f;

// Lines keep a few samples beyond their longest delay.
inline constexpr std::int32_t kAllPassSpare = 2;
inline constexpr std::int32_t kLineSpare = 4;
inline constexpr std::int32_t kDelayHeadroom = 2;

// Limiter speeds: -40 dB of distance closed in 1 ms going up, in 120 ms coming down.
inline constexpr float kLimiterAttackSeconds = 0.001f;
inline constexpr float kLimiterReleaseSeconds = 0.12f;

std::int32_t wholeSamples(float samples) { return static_cast<std::int32_t>(std::floor(samples)); }

// `assign` clears the old sound as well as resizing. A line has at least one sample, so the
// position is always a valid index.
void sizeLine(TvSynthLine& line, std::int32_t length) {
  line.samples.assign(static_cast<std::size_t>(std::max<std::int32_t>(length, 1)), 0.0f);
  line.position = 0;
}

// Returns the value written `delay` writes ago, where 1 is the latest. Holding the delay to the
// line's length less one means a single addition is enough to wrap: with length 10, position 3 and
// delay 5 the index is -2, then 8.
float tap(const TvSynthLine& line, std::int32_t delay) {
  const auto length = static_cast<std::int32_t>(line.samples.size());
  std::int32_t index = line.position - std::max(1, std::min(delay, length - 1));
  if (index < 0) index += length;
  return line.samples[static_cast<std::size_t>(index)];
}

void writeAndAdvance(TvSynthLine& line, float value) {
  line.samples[static_cast<std::size_t>(line.position)] = value;
  if (++line.position >= static_cast<std::int32_t>(line.samples.size())) line.position = 0;
}


}  // namespace

// Sizes and silences the lines that `process` runs on, so it comes first and again whenever the
// rate changes. The feedback, damping and wet settings are left as they are.
void TvSynthEffects::setUp(float sampleRate) {
  const float stretch = sampleRate / kReferenceRate;

  const std::int32_t delayLength = wholeSamples(kDelayLineSeconds * sampleRate) + kLineSpare;
  sizeLine(delayLeft, delayLength);
  sizeLine(delayRight, delayLength);
  // At 44100 Hz this is 14685 samples in a line of 33079. The upper cap is applied last and wins
  // over the shortest delay: at 10 Hz the line has 11 samples, so the delay is 9 and not 16.
  delayFrames = std::min(std::max(kShortestDelay, wholeSamples(kDelaySeconds * sampleRate)), delayLength - kDelayHeadroom);
  delayFilterLeft = 0.0f;
  delayFilterRight = 0.0f;

  for (int i = 0; i < kSynthAllPassCount; ++i) {
    const std::int32_t delay = wholeSamples(kAllPassLength[i] * stretch);
    // The spare samples keep the delay under the line's length, so `tap` does not shorten it.
    sizeLine(allPass[i].line, delay + kAllPassSpare);
    allPass[i].delay = delay;
    allPass[i].coefficient = kAllPassCoefficient[i];
  }
  for (int k = 0; k < kSynthCombCount; ++k) {
    const auto base = static_cast<float>(kCombBaseLength[k]);
    const std::int32_t length = wholeSamples(kCombRoomStretch * stretch * base) + kLineSpare;
    sizeLine(comb[k].line, length);
    comb[k].delay = std::min(std::max(kShortestComb, wholeSamples(kCombDelayStretch * stretch * base)), length - kDelayHeadroom);
    combFilter[k] = 0.0f;
  }

  // The times are turned into frames because the envelope moves once a frame: at 44100 Hz about 44
  // frames going up and 5292 coming down.
  limiterAttack = synth_math::followCoefficient(kFortyDecibelsInOctaves, kLimiterAttackSeconds * sampleRate);
  limiterRelease = synth_math::followCoefficient(kFortyDecibelsInOctaves, kLimiterReleaseSeconds * sampleRate);
  limiterEnvelope = 0.0f;
}

// Adds the wet sound onto `left` and `right` in place. The delay and reverb each read their own
// mono input, and only while switched on, so echoes are not fed into the reverb. The limiter runs
// last in each frame because it has to see the finished sum.
void TvSynthEffects::process(float* left, float* right, const float* reverbInput, const float* delayInput,
                             std::int32_t frames) {
  const float delayBack = clampTo(delayFeedback, 0.0f, kMostDelayFeedback);
  // Damping 0 gives 1, and the filter follows its tap exactly; the most damping, 0.95, moves it
  // only a twentieth of the way each frame and so dulls the repeats.
  const float delayKeep = 1.0f - clampTo(delayDamping, 0.0f, kMostDamping);
  const float reverbBack = clampTo(reverbFeedback, 0.0f, kMostReverbFeedback);
  const float reverbKeep = 1.0f - clampTo(reverbDamping, 0.0f, kMostDamping);

  for (std::int32_t i = 0; i < frames; ++i) {
    if (delayOn) {
      const float x = delayInput[i];
      const float tapLeft = tap(delayLeft, delayFrames);
      const float tapRight = tap(delayRight, delayFrames);
      delayFilterLeft += (tapLeft - delayFilterLeft) * delayKeep;
      delayFilterRight += (tapRight - delayFilterRight) * delayKeep;
      // The input enters the left line only, and each line feeds the other, so echoes alternate
      // between the sides. With feedback 0.5 and no damping, an input of 1 is tapped as 1 on the
      // left, 0.5 on the right one delay later, then 0.25 on the left.
      writeAndAdvance(delayLeft, delayFilterRight * delayBack + x);
      writeAndAdvance(delayRight, delayFilterLeft * delayBack);
      left[i] += tapLeft * delayWet;
      right[i] += tapRight * delayWet;
    }

    if (reverbOn) {
      const float x = reverbInput[i];
      TvSynthAllPass& first = allPass[0];
      const float t1 = tap(first.line, first.delay);
      // An all-pass step: the line stores the input plus a share of its delayed output, and the
      // same share of the stored value is taken off the output. This smears the sound in time
      // without favouring any pitch.
      const float v1 = first.coefficient * t1 + kReverbInputGain * x;
      writeAndAdvance(first.line, v1);
      const float y1 = t1 - first.coefficient * v1;

      TvSynthAllPass& second = allPass[1];
      const float t2 = tap(second.line, second.delay);
      const float v2 = second.coefficient * t2 + y1;
      writeAndAdvance(second.line, v2);
      const float y2 = t2 - second.coefficient * v2;

      float* s = combFilter;
      // All the filters are updated before any line is written, because each write below needs the
      // sum of all four.
      for (int k = 0; k < kSynthCombCount; ++k) s[k] += (tap(comb[k].line, comb[k].delay) - s[k]) * reverbKeep;
      const float sum = (s[0] + s[1] + s[2] + s[3]) * kReverbMix;
      // Taking half the total from each of four values mixes the lines without adding energy: 1,
      // 0, 0, 0 becomes 0.5, -0.5, -0.5, -0.5, whose squares still add up to 1. The decay
      // therefore comes from `reverbBack` and the damping, and the mix of 0.5 fits exactly four
      // lines.
      for (int k = 0; k < kSynthCombCount; ++k) writeAndAdvance(comb[k].line, (s[k] - sum) * reverbBack + y2);
      // Sets the even lines against the odd ones. A width of 0 makes both sides equal.
      const float difference = (s[0] + s[2] - s[1] - s[3]) * kReverbMix * reverbWidth;
      left[i] += (sum + difference) * reverbWet;
      right[i] += (sum - difference) * reverbWet;
    }

    if (limiterOn) {
      float& l = left[i];
      float& r = right[i];
      const float peak = std::max(std::fabs(l), std::fabs(r));
      // One envelope follows the louder side and both sides get the same reduction, so the stereo
      // balance holds.
      limiterEnvelope += (peak - limiterEnvelope) * (peak > limiterEnvelope ? limiterAttack : limiterRelease);
      if (limiterEnvelope > ceiling) {
        const float reduction = ceiling / limiterEnvelope;
        l *= reduction;
        r *= reduction;
      }
      // The envelope lags behind a sudden peak, so a sample can still be over the ceiling here.
      // From an envelope of 0, a peak of 2 with an attack coefficient of 0.1 lifts it only to 0.2,
      // which under a ceiling of 0.9 brings no reduction.
      if (l > ceiling || l < -ceiling) l = synth_math::softClip(l);
      if (r > ceiling || r < -ceiling) r = synth_math::softClip(r);
    }
  }
}
