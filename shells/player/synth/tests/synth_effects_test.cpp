// The shared effects: their geometry at 44100 Hz, the ping-pong delay's echoes,
// the reverb's decay, a dry signal passing untouched, and the limiter's bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "shells/player/synth/synth_effects.h"
#include "shells/player/synth/tests/synth_test_bank.h"

namespace {

using synth_test::kBlock;
using synth_test::kRate;
using synth_test::Stereo;

// Runs the effects over whole buffers in blocks, the way the voice bank calls them.
Stereo runEffects(TvSynthEffects& effects, Stereo dry, const std::vector<float>& reverbBus,
                  const std::vector<float>& delayBus) {
  // dry is a copy that process changes in place, so callers can still compare against their own
  // input. Both buses must be at least as long as dry.
  const int frames = static_cast<int>(dry.left.size());
  for (int done = 0; done < frames; done += kBlock) {
    const int n = std::min(kBlock, frames - done);
    effects.process(dry.left.data() + done, dry.right.data() + done, reverbBus.data() + done, delayBus.data() + done, n);
  }
  return dry;
}

Stereo silence(int frames) { return {std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)}; }

TEST(SynthEffects, GeometryAtTheReferenceRateHoldsOverRepeatedSetUps) {
  TvSynthEffects effects;
  // The second pass sets up the same object again, so buffers that grew by appending would fail
  // the size check.
  for (int setUp = 0; setUp < 2; ++setUp) {
    effects.setUp(kRate);
    const int expectedComb[kSynthCombCount] = {1822, 2272, 2758, 3315};
    for (int k = 0; k < kSynthCombCount; ++k) EXPECT_EQ(effects.comb[k].delay, expectedComb[k]) << setUp << " comb " << k;
    EXPECT_EQ(effects.allPass[0].delay, 142);
    EXPECT_EQ(effects.allPass[1].delay, 379);
    EXPECT_EQ(effects.allPass[0].coefficient, 0.625f);
    EXPECT_EQ(effects.allPass[1].coefficient, 0.5f);
    EXPECT_EQ(effects.delayFrames, 14685);
    EXPECT_EQ(effects.delayLeft.samples.size(), 33079u);
  }
  // Twice the rate must double the delays in frames, keeping them the same in seconds: 14685 /
  // 44100 and 29370 / 88200 are both about 0.333.
  effects.setUp(2.0f * kRate);
  EXPECT_EQ(effects.delayFrames, 29370);
  EXPECT_EQ(effects.allPass[1].delay, 758);
}

TEST(SynthEffects, DelayBusImpulseEchoesLeftThenRight) {
  TvSynthEffects effects;
  effects.setUp(kRate);
  const int echo = effects.delayFrames;
  const int frames = 3 * echo + 1;
  std::vector<float> delayBus(frames, 0.0f);
  delayBus[0] = 1.0f;
  const Stereo out = runEffects(effects, silence(frames), std::vector<float>(frames, 0.0f), delayBus);

  // The damping filter smears each return over a few frames; before the
  // next return each side is silent.
  for (int i = 0; i < 3 * echo; ++i) {
    // The loop stops short of 3 * echo, so left may sound at echo alone. Right is checked only
    // before 2 * echo, because its first return is already smeared by the damping filter.
    if (i != echo) {
      ASSERT_EQ(out.left[i], 0.0f) << i;
    }
    if (i < 2 * echo) {
      ASSERT_EQ(out.right[i], 0.0f) << i;
    }
  }
  // The first return has not been through the damping filter, so it is exactly the impulse times
  // the output gain of 0.7.
  EXPECT_EQ(out.left[echo], 0.7f);
  // Each return passes the damping filter and the feedback once more.
  const float once = (1.0f - 0.28f) * 0.38f;
  // once is 0.72 * 0.38 = 0.2736, so this return is about 0.1915 and the next about 0.0524. The
  // tolerance allows for float rounding.
  EXPECT_NEAR(out.right[2 * echo], once * 0.7f, 1e-6);
  EXPECT_NEAR(out.left[3 * echo], once * once * 0.7f, 1e-6);
}

TEST(SynthEffects, ReverbSpreadsAnImpulseAndDiesAway) {
  TvSynthEffects effects;
  effects.setUp(kRate);
  const int second = static_cast<int>(kRate);
  const int frames = 6 * second;
  std::vector<float> reverbBus(frames, 0.0f);
  reverbBus[0] = 1.0f;
  const Stereo out = runEffects(effects, silence(frames), reverbBus, std::vector<float>(frames, 0.0f));

  auto energy = [&](int from, int to) {
    double sum = 0.0;
    for (int i = from; i < to; ++i) sum += out.left[i] * out.left[i] + out.right[i] * out.right[i];
    return sum;
  };
  const double first = energy(0, second);
  EXPECT_GT(first, 1e-3);
  // Energy is a sum of squares, so a ratio of 1e-4 means the sixth second lies at least 40 dB
  // below the first.
  EXPECT_LT(energy(5 * second, frames), first * 1e-4);
  EXPECT_NE(out.left, out.right) << "the combs spread the sound over both sides";
}

TEST(SynthEffects, WithoutSendsTheDrySignalPassesUnchangedBelowTheCeiling) {
  TvSynthEffects effects;
  effects.setUp(kRate);
  const int frames = 4 * kBlock;
  std::mt19937 random(7);
  // The range stays under the limiter's ceiling; a louder peak would be scaled down and break the
  // exact comparison below.
  std::uniform_real_distribution<float> level(-0.96f, 0.96f);
  Stereo dry = silence(frames);
  for (int i = 0; i < frames; ++i) {
    dry.left[i] = level(random);
    dry.right[i] = level(random);
  }
  const std::vector<float> none(frames, 0.0f);
  const Stereo out = runEffects(effects, dry, none, none);
  // Exact equality also shows that silent buses add nothing, not even a tiny residue.
  EXPECT_EQ(out.left, dry.left);
  EXPECT_EQ(out.right, dry.right);
}

TEST(SynthEffects, LimiterKeepsLoudRandomInputWithinFullScale) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    // Fresh effects per seed, so no run starts with limiter state or tails from the one before.
    TvSynthEffects effects;
    effects.setUp(kRate);
    const int frames = 20 * kBlock;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> loud(-20.0f, 20.0f);
    std::uniform_real_distribution<float> quiet(-0.5f, 0.5f);
    Stereo dry = silence(frames);
    std::vector<float> sends(frames);
    for (int i = 0; i < frames; ++i) {
      // Bursts of loud input between quiet stretches, so the envelope rises from low.
      auto& source = (i / 500) % 2 == 0 ? loud : quiet;
      dry.left[i] = source(random);
      dry.right[i] = source(random);
      // The sends carry loud bursts too, so reverb and echoes pile on top of dry peaks of up to 20
      // times full scale.
      sends[i] = source(random);
    }
    const Stereo out = runEffects(effects, dry, sends, sends);
    for (int i = 0; i < frames; ++i) {
      ASSERT_LE(std::fabs(out.left[i]), 1.0f) << seed << " frame " << i;
      ASSERT_LE(std::fabs(out.right[i]), 1.0f) << seed << " frame " << i;
    }
  }
}

}  // namespace
