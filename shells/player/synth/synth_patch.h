#pragma once
// The synthesizer's instrument record and the built-in patches that songs name.

#include <cstdint>

// Oscillator waves.
inline constexpr std::uint8_t kSynthWaveSaw = 0;
inline constexpr std::uint8_t kSynthWavePulse = 1;
inline constexpr std::uint8_t kSynthWaveTriangle = 2;
inline constexpr std::uint8_t kSynthWaveSine = 3;
inline constexpr std::uint8_t kSynthWaveNoise = 4;

// LFO waves.
inline constexpr std::uint8_t kSynthLfoSine = 0;
inline constexpr std::uint8_t kSynthLfoTriangle = 1;
inline constexpr std::uint8_t kSynthLfoSaw = 2;
inline constexpr std::uint8_t kSynthLfoSquare = 3;
inline constexpr std::uint8_t kSynthLfoRandom = 4;

// How oscillators 1 and 2 combine.
inline constexpr std::uint8_t kSynthMixAdd = 0;
inline constexpr std::uint8_t kSynthMixRing = 1;
inline constexpr std::uint8_t kSynthMixFm = 2;

// Filter modes.
inline constexpr std::uint8_t kSynthFilterLowPass = 0;
inline constexpr std::uint8_t kSynthFilterBandPass = 1;
inline constexpr std::uint8_t kSynthFilterHighPass = 2;
inline constexpr std::uint8_t kSynthFilterOff = 3;

// One instrument: times in seconds, pitches in semitones, frequencies in Hz.
// A new record holds the base values every patch starts from.
struct TvSynthPatch {
  std::uint8_t osc1Wave = kSynthWaveSaw;
  float osc1Level = 1.0f;
  float osc1Semitones = 0.0f;
  float osc1Shape = 0.5f;  // pulse width
  std::uint8_t osc2Wave = kSynthWaveSaw;
  float osc2Level = 0.0f;  // oscillator 2 sounds above 0.0001 or when oscMix is not add
  float osc2Semitones = 0.0f;
  float osc2Shape = 0.5f;
  std::uint8_t oscMix = kSynthMixAdd;
  float fmAmount = 0.0f;     // phase offset of oscillator 1 per unit of oscillator 2
  float fmEnvAmount = 0.0f;  // further offset times the mod envelope
  std::uint8_t osc3Wave = kSynthWaveSine;
  float osc3Level = 0.0f;  // oscillator 3 sounds above 0.0001
  float osc3Semitones = -12.0f;
  float osc3Shape = 0.5f;
  float noiseLevel = 0.0f;
  float noiseRate = 44100.0f;  // new noise values per second
  std::uint8_t filterMode = kSynthFilterLowPass;
  float cutoff = 12000.0f;
  float resonance = 0.0f;        // 0 to 0.98
  float keyTrack = 0.0f;         // cutoff semitones per semitone of pitch above 60
  float filterEnvAmount = 0.0f;  // cutoff semitones times mod envelope times velocity
  float filterLfoAmount = 0.0f;  // cutoff semitones times LFO
  float ampAttack = 0.005f;
  float ampDecay = 0.2f;
  float ampSustain = 0.7f;
  float ampRelease = 0.3f;
  float modAttack = 0.005f;
  float modDecay = 0.3f;
  float modSustain = 0.0f;
  float modRelease = 0.3f;
  float pitchEnvAmount = 0.0f;  // pitch semitones times mod envelope
  std::uint8_t lfoWave = kSynthLfoSine;
  float lfoRate = 5.0f;
  float lfoDelay = 0.0f;  // fade-in time
  float lfoPitch = 0.0f;  // pitch semitones times LFO
  float lfoShape = 0.0f;  // pulse width times LFO, oscillators 1 and 2
  float lfoAmp = 0.0f;    // tremolo depth
  float lfoPhase = 0.0f;  // start phase, a fraction of a turn
  float level = 0.5f;
  float gain = 1.0f;   // multiplies level
  float drive = 0.0f;  // saturation, off at 0.0001 and below
  float pan = 0.0f;    // -1 left to 1 right
  float panKeyTrack = 0.0f;  // pan per two octaves from note 60
  float reverbSend = 0.0f;
  float delaySend = 0.0f;
  float glide = 0.0f;  // glide time
  float transpose = 0.0f;  // added to every note
  float priority = 0.5f;   // weight of a sounding voice against stealing

  bool operator==(const TvSynthPatch&) const = default;
};

inline constexpr int kSynthPatchCount = 19;
inline constexpr int kSynthDefaultPatch = 11;  // "mod_lead"

// The record of a patch index; any index outside the table gives the base record.
TvSynthPatch synthPatch(int index);

// The name songs use for a patch index; "unknown" outside the table.
const char* synthPatchName(int index);
