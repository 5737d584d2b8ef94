#pragma once
// Helpers for the voice bank tests: a bank on the heap, a plain sine patch,
// and rendering into whole stereo buffers. The effects tests share its rate,
// block size and stereo buffers, the sequencer tests its block size.

#include <memory>
#include <vector>

#include "shells/player/synth/synth_voices.h"

namespace synth_test {

inline constexpr float kRate = 44100.0f;
inline constexpr int kBlock = 1470;

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

inline std::unique_ptr<TvSynthVoices> newBank(int voiceLimit = 16) {
  auto bank = std::make_unique<TvSynthVoices>();
  bank->init(kRate, kBlock);
  bank->setVoiceLimit(voiceLimit);
  return bank;
}

// A bare sine at full level with an instant attack that holds: what comes out
// is the oscillator itself, panned and scaled.
inline TvSynthPatch sinePatch() {
  TvSynthPatch patch;
  patch.osc1Wave = kSynthWaveSine;
  patch.filterMode = kSynthFilterOff;
  patch.reverbSend = 0.0f;
  patch.delaySend = 0.0f;
  patch.level = 1.0f;
  patch.ampAttack = 0.0001f;
  patch.ampSustain = 1.0f;
  return patch;
}

inline Stereo render(TvSynthVoices& bank, int frames) {
  Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
  bank.render(out.left.data(), out.right.data(), frames);
  return out;
}

inline float peak(const std::vector<float>& samples, int from = 0) {
  float most = 0.0f;
  for (std::size_t i = static_cast<std::size_t>(from); i < samples.size(); ++i) most = std::max(most, std::fabs(samples[i]));
  return most;
}

}  // namespace synth_test
