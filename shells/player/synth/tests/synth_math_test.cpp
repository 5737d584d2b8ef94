// The synthesizer's polynomial powers of two and sines against the library
// functions they stand in for, the soft clipper's bound, and the random step.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "shells/player/synth/synth_math.h"

namespace {

using namespace synth_math;

// Sweeps each approximation against the double-precision library function, then pins chosen points
// where the result has to be exact. Powers of two are judged by their ratio to the true value,
// because between exponents -30 and 30 the results are too far apart for one absolute tolerance;
// the sines are judged by absolute difference.
TEST(SynthMath, PowerOfTwoFollowsExp2AndIsExactAtWholeExponents) {
  for (float x = -30.0f; x <= 30.0f; x += 0.01f) {
    const double exact = std::exp2(static_cast<double>(x));
    EXPECT_NEAR(powerOfTwo(x) / exact, 1.0, 1e-5) << x;
  }
  EXPECT_EQ(powerOfTwo(0.0f), 1.0f);
  EXPECT_EQ(powerOfTwo(3.0f), 8.0f);
  EXPECT_EQ(powerOfTwo(-1.0f), 0.5f);
  EXPECT_EQ(powerOfTwo(-126.0f), std::ldexp(1.0f, -126));
  // Below exponent -126 the result drops straight to zero, with no subnormal values between; at
  // the top, 500 is held at 2 to the 126th, so it stays finite.
  EXPECT_EQ(powerOfTwo(-126.5f), 0.0f);
  EXPECT_EQ(powerOfTwo(-1.0e30f), 0.0f);
  EXPECT_EQ(powerOfTwo(500.0f), std::ldexp(1.0f, 126));
}

TEST(SynthMath, NoteFrequencyDoublesEveryOctaveFromConcertA) {
  EXPECT_EQ(noteFrequency(69.0f), 440.0f);
  EXPECT_EQ(noteFrequency(81.0f), 880.0f);
  EXPECT_EQ(noteFrequency(57.0f), 220.0f);
  // Middle C is nine semitones below note 69: 440 * 2^(-9/12) = 261.6256.
  EXPECT_NEAR(noteFrequency(60.0f), 261.6256, 1e-3);
}

TEST(SynthMath, SineAndCosineOfATurnFollowTheLibraryInEveryQuarter) {
  // From -1 to 2 is three whole turns, so negative input and input past one turn are wrapped too.
  for (float t = -1.0f; t <= 2.0f; t += 0.0007f) {
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(t);
    EXPECT_NEAR(sineOfTurn(t), std::sin(angle), 1e-5) << t;
    EXPECT_NEAR(cosineOfTurn(t), std::cos(angle), 1e-5) << t;
  }
  EXPECT_EQ(quarterSine(0.0f), 0.0f);
  EXPECT_NEAR(quarterSine(1.0f), 1.0f, 1e-5);
}

TEST(SynthMath, SoftClipIsOddAndNeverPastFullScale) {
  EXPECT_EQ(softClip(0.0f), 0.0f);
  EXPECT_EQ(softClip(3.0f), 1.0f);
  EXPECT_EQ(softClip(1000.0f), 1.0f);
  EXPECT_EQ(softClip(-1000.0f), -1.0f);
  EXPECT_NEAR(softClip(0.1f), std::tanh(0.1), 1e-4);
  // Every float from 2 up to the knee: the curve's rounding reaches past 1 here.
  for (float z = 2.0f; z <= 3.0f; z = std::nextafter(z, 4.0f)) {
    const float y = softClip(z);
    // The range holds about four million floats, spaced 2^-22 apart, so an assertion ends the loop
    // at the first failure.
    ASSERT_LE(y, 1.0f) << z;
    ASSERT_EQ(softClip(-z), -y) << z;
  }
}

TEST(SynthMath, RandomStepStaysInRangeAndAveragesNearZero) {
  std::uint32_t state = kNonZeroSeed;
  double sum = 0.0;
  constexpr int kSteps = 100000;
  for (int i = 0; i < kSteps; ++i) {
    const float value = randomStep(state);
    ASSERT_GE(value, -1.0f);
    ASSERT_LT(value, 1.0f);
    sum += value;
  }
  EXPECT_NEAR(sum / kSteps, 0.0, 0.01);
  std::uint32_t zero = 0;
  randomStep(zero);
  EXPECT_EQ(zero, 0u) << "a zero state never leaves zero, which is why seeds replace it";
}

}  // namespace
