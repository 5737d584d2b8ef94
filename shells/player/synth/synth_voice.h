#pragma once
// One synthesizer voice: three oscillators and noise through a state-variable
// filter, shaped by two envelopes and an LFO, with drive and equal-power pan.

#include <cstdint>

#include "shells/player/synth/synth_patch.h"

// A pan argument with this value means the voice takes its pan from the patch.
inline constexpr float kSynthNoPan = -1000.0f;

struct TvSynthOscillator {
  float phase = 0.0f;       // 0 to 1
  float increment = 0.0f;   // phase per sample
  float integrator = 0.0f;  // the triangle's running sum
  std::uint32_t random = 0;
};

struct TvSynthNoise {
  std::uint32_t random = 0;
  float held = 0.0f;
  std::int32_t holdLeft = 0;  // samples until the next value
};

struct TvSynthFilter {
  float s1 = 0.0f;  // integrator states
  float s2 = 0.0f;
  float a1 = 0.0f;
  float a2 = 0.0f;
  float a3 = 0.0f;
  float k = 0.0f;  // damping, the inverse of resonance
};

enum class TvSynthStage : std::uint8_t { off = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

struct TvSynthEnvelope {
  float value = 0.0f;
  float target = 0.0f;
  float coefficient = 0.0f;
  TvSynthStage stage = TvSynthStage::off;
  float attackCoefficient = 0.0f;
  float decayCoefficient = 0.0f;
  float releaseCoefficient = 0.0f;
  float sustain = 0.0f;
};

struct TvSynthLfo {
  float phase = 0.0f;
  float increment = 0.0f;
  float held = 0.0f;  // the random wave's current value
  std::uint32_t random = 0;
};

// Where and how a voice starts; the bank fills one per note.
struct TvSynthVoiceStart {
  const TvSynthPatch* patch;
  std::int32_t note;
  float velocity;
  std::uint32_t serial;
  std::int32_t channel;
  float sampleRate;
  float glideOrigin;  // frequency to glide from, 0 for none
  float pan;          // kSynthNoPan for the patch's own
};

struct TvSynthVoice {
  const TvSynthPatch* patch = nullptr;  // null while never started or cleared
  std::uint32_t serial = 0;
  std::int32_t channel = 0;
  std::int32_t note = 0;
  float pitch = 0.0f;  // note + transpose, semitones
  std::uint8_t gate = 0;
  TvSynthOscillator osc1;
  TvSynthOscillator osc2;
  TvSynthOscillator osc3;
  TvSynthNoise noise;
  TvSynthFilter filter;
  TvSynthEnvelope ampEnv;
  TvSynthEnvelope modEnv;
  TvSynthLfo lfo;
  float velocity = 0.0f;
  float targetFrequency = 0.0f;
  float frequency = 0.0f;  // glides towards targetFrequency
  float glideCoefficient = 1.0f;
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
  float lfoFade = 0.0f;      // 0 to 1
  float lfoFadeStep = 0.0f;  // rise per step
  float lastAmplitude = 0.0f;
  float voiceGain = 1.0f;
  float sampleRate = 0.0f;

  bool active() const { return ampEnv.stage != TvSynthStage::off; }

  // Clears the voice: gate off, both envelopes off at 0, no patch.
  void clear();
  void start(const TvSynthVoiceStart& start);
  // Plays a new note on this sounding voice without restarting its amplitude envelope.
  void legato(std::int32_t newNote, float newVelocity, float newPan);
  void release();
  // Retunes the voice to a pitch in semitones (the patch's transpose is added).
  void setPitch(float newPitch);
  // Writes `frames` mono samples into `out`; silence without a patch.
  void render(float* out, std::int32_t frames);
};
