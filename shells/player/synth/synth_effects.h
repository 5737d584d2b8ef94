#pragma once
// The effect section shared by every voice of a bank: a ping-pong delay and a
// reverb fed from the voices' send buses, then a peak limiter on the stereo mix.

#include <cstdint>
#include <vector>

// A delay line: a ring of samples written at `position`.
struct TvSynthLine {
  std::vector<float> samples;
  std::int32_t position = 0;
};

struct TvSynthAllPass {
  TvSynthLine line;
  std::int32_t delay = 0;
  float coefficient = 0.0f;
};

struct TvSynthComb {
  TvSynthLine line;
  std::int32_t delay = 0;
};

inline constexpr int kSynthCombCount = 4;
inline constexpr int kSynthAllPassCount = 2;

struct TvSynthEffects {
  // Comb lengths at 44100 Hz before their stretch; every set-up starts from these.
  static constexpr std::int32_t kCombBaseLength[kSynthCombCount] = {1237, 1543, 1873, 2251};

  // Ping-pong delay: what enters on the left returns on the left after one
  // delay and on the right after two.
  TvSynthLine delayLeft;
  TvSynthLine delayRight;
  std::int32_t delayFrames = 0;
  float delayFeedback = 0.38f;
  float delayDamping = 0.28f;
  float delayFilterLeft = 0.0f;
  float delayFilterRight = 0.0f;
  bool delayOn = true;

  // Reverb: two all-pass diffusers into four damped combs.
  TvSynthAllPass allPass[kSynthAllPassCount];
  TvSynthComb comb[kSynthCombCount];
  float combFilter[kSynthCombCount] = {};
  float reverbFeedback = 0.78f;
  float reverbDamping = 0.32f;
  float reverbWidth = 1.0f;
  bool reverbOn = true;

  // Peak limiter.
  float limiterEnvelope = 0.0f;
  float limiterAttack = 0.0f;
  float limiterRelease = 0.0f;
  float ceiling = 0.97f;
  bool limiterOn = true;

  float reverbWet = 0.85f;
  float delayWet = 0.7f;

  // Work buffers of the voice bank, one block long each.
  std::vector<float> voiceBuffer;
  std::vector<float> reverbBus;
  std::vector<float> delayBus;

  // Sizes and clears every line for a sample rate and fixes the delays and
  // the limiter's speeds; the levels and switches keep their values.
  void setUp(float sampleRate);

  // Adds the delay and reverb of the two buses to the stereo block, then limits it.
  void process(float* left, float* right, const float* reverbInput, const float* delayInput, std::int32_t frames);
};
