#pragma once
// The synthesizer's arithmetic: powers of two, sines and the soft clipper from
// fixed polynomials, and its random step. Nothing here calls a library
// transcendental, so a rendered block is the same bits on every build.

#include <bit>
#include <cstdint>

namespace synth_math {

// Exponents beyond these give 0 (below) or are clamped (above): the results
// must stay normal floats built straight from their exponent bits.
inline constexpr float kLargestExponent = 126.0f;
inline constexpr float kSmallestExponent = -126.0f;
inline constexpr int kFloatExponentBias = 127;
inline constexpr int kFloatMantissaBits = 23;

// floor(x) for |x| below 2^31, where every caller stays (phases, clamped
// exponents): a conversion each way instead of a library call on machines
// without a rounding instruction. Exact, like floor itself.
inline float wholeBelow(float x) {
  const float truncated = static_cast<float>(static_cast<std::int32_t>(x));
  return truncated > x ? truncated - 1.0f : truncated;
}

// 2^t for t in [0, 1).
inline float powerOfTwoFraction(float t) {
  return 1.0f + t * (0.6931472f + t * (0.2402265f + t * (0.05550411f + t * (0.009618129f + t * (0.0013333558f + t * 0.00015403531f)))));
}

// 2^x from the whole part's exponent bits and the polynomial of the fraction.
inline float powerOfTwo(float x) {
  if (x > kLargestExponent) x = kLargestExponent;
  if (!(x >= kSmallestExponent)) return 0.0f;  // also catches NaN
  const float whole = wholeBelow(x);
  const int exponent = static_cast<int>(whole);
  const float scale = std::bit_cast<float>(static_cast<std::uint32_t>(exponent + kFloatExponentBias) << kFloatMantissaBits);
  return scale * powerOfTwoFraction(x - whole);
}

// Decay, release, glide and the limiter close 40 dB (a factor of 100) of
// distance in their time: log2(100) octaves.
inline constexpr float kFortyDecibelsInOctaves = 6.6439f;

inline float clampTo(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

// The coefficient with which a one-pole follower closes `octaves` octaves of
// distance in `samples` samples: 1 - 2^-y with y = octaves / samples, taken as
// 1 - 1/2^y. Over long times y is tiny; 2^-y would land the polynomial next to
// t = 1, where its error of 8e-6 outweighs the difference taken from 1 (a
// 3.4 s release would end a fifth early), while 2^y keeps it next to t = 0,
// where it is exact to float precision.
inline float followCoefficient(float octaves, float samples) {
  return 1.0f - 1.0f / powerOfTwo(octaves / samples);
}

inline constexpr float kConcertPitch = 440.0f;
inline constexpr float kConcertNote = 69.0f;
inline constexpr float kSemitonesPerOctave = 12.0f;

// The frequency in Hz of a pitch in semitones (69 is 440 Hz).
inline float noteFrequency(float pitch) {
  return kConcertPitch * powerOfTwo((pitch - kConcertNote) / kSemitonesPerOctave);
}

// sin(pi x / 2) for x in [0, 1].
inline float quarterSine(float x) {
  const float x2 = x * x;
  return x * (1.5707964f + x2 * (-0.6459641f + x2 * (0.079692625f + x2 * (-0.004681754f + x2 * 0.00016044118f))));
}

// sin(2 pi t) for t in [0, 1), folded onto the first quarter by symmetry.
inline float sineOfWrappedTurn(float t) {
  const float quarters = t * 4.0f;
  const float whole = wholeBelow(quarters);
  const float u = quarters - whole;
  switch (static_cast<int>(whole)) {
    case 0: return quarterSine(u);
    case 1: return quarterSine(1.0f - u);
    case 2: return -quarterSine(u);
    default: return -quarterSine(1.0f - u);
  }
}

// sin(2 pi t) for any fraction of a turn below 2^31 in size.
inline float sineOfTurn(float t) { return sineOfWrappedTurn(t - wholeBelow(t)); }

// cos(2 pi t): the sine a quarter turn on.
inline float cosineOfTurn(float t) { return sineOfTurn(t + 0.25f); }

inline constexpr float kClipperKnee = 3.0f;

// A rational tanh-like curve, exactly +-1 from |z| = 3 on; results are kept
// within +-1 so rounding near the knee never lets a sample past full scale.
inline float softClip(float z) {
  if (z > kClipperKnee) return 1.0f;
  if (z < -kClipperKnee) return -1.0f;
  const float z2 = z * z;
  const float y = z * (z2 + 27.0f) / (9.0f * z2 + 27.0f);
  return y > 1.0f ? 1.0f : (y < -1.0f ? -1.0f : y);
}

// Replaces a zero random state, on which the xorshift would stay at zero.
inline constexpr std::uint32_t kNonZeroSeed = 0x9e3779b9u;
inline constexpr float kRandomScale = 1.0f / 8388608.0f;  // 2^-23

// One 32-bit xorshift step; the value runs from -1 to just below 1.
inline float randomStep(std::uint32_t& state) {
  std::uint32_t x = state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  return static_cast<float>(x >> 8) * kRandomScale - 1.0f;
}

}  // namespace synth_math
