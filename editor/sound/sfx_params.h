// The sound-effect synthesizer's parameter record, its table of editable
// parameters, the seeded dice that presets and noise draw from, and the entry
// points of synthesis and the 16-bit WAV writer.
#pragma once

#include <cstdint>
#include <vector>

namespace tvu::sound {

struct SfxParams {
  uint8_t waveform = 0;  // 0 square, 1 sawtooth, 2 triangle, 3 noise
  float attackTime = 0.0f;
  float sustainTime = 0.3f;
  float sustainPunch = 0.0f;
  float decayTime = 0.4f;
  float baseFrequency = 0.3f;
  float minFrequency = 0.0f;
  float frequencySlide = 0.0f;
  float frequencySlideAccel = 0.0f;
  float vibratoDepth = 0.0f;
  float vibratoSpeed = 0.0f;
  float arpeggioMod = 0.0f;
  float arpeggioSpeed = 0.0f;
  float dutyCycle = 0.5f;
  float dutySweep = 0.0f;
  float repeatSpeed = 0.0f;
  float flangerOffset = 0.0f;
  float flangerSweep = 0.0f;
  float lpFilterCutoff = 1.0f;
  float lpFilterSweep = 0.0f;
  float lpFilterResonance = 0.0f;
  float hpFilterCutoff = 0.0f;
  float hpFilterSweep = 0.0f;
  float masterVolume = 0.5f;

  bool operator==(const SfxParams&) const = default;
};

// One editable parameter: its key (also its recipe JSON key), slider range and field.
struct SfxParamInfo {
  const char* key;
  float minimum;
  float maximum;
  float SfxParams::*field;
};

inline constexpr unsigned kSfxParamCount = 23;
inline constexpr unsigned kSfxPresetCount = 8;  // 7 is "random"; every number above it too
inline constexpr unsigned kSfxSampleRate = 44100;

// Row `index` of the table; 23 or more gives row 0.
const SfxParamInfo& paramInfo(unsigned int index);

// splitmix64: presets and the noise waveform draw from it, so a seed gives one sound.
struct Dice {
  uint64_t state = 0;

  Dice() = default;
  explicit Dice(uint64_t seed) : state(seed) {}

  // Inline: synthesis refills its noise from the dice inside its innermost loop,
  // where a call would force the filter state out of registers.
  uint64_t next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1): the top 53 bits times 2^-53.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  float uniform(float lo, float hi);
  int integer(int a, int b);  // a..b inclusive
};

// 0 pickup, 1 laser, 2 explosion, 3 powerup, 4 hit, 5 jump, 6 blip; 7 and above random.
SfxParams makePreset(unsigned int preset, Dice& dice);

// Mono samples at 44100 Hz, each within -1..1, at most four seconds.
std::vector<float> synthesize(const SfxParams& params, Dice& noise);

// The format tag of plain PCM in a WAV file's "fmt " chunk.
inline constexpr uint16_t kFormatPcm = 1;

// A whole 16-bit PCM WAV file of `count` interleaved values; empty when the
// file's 32-bit sizes cannot hold them.
std::vector<uint8_t> buildWav16(const float* samples, unsigned int count, unsigned int sampleRate,
                                unsigned int channels);

// synthesize over Dice(seed), written as a mono 44100 Hz WAV.
std::vector<uint8_t> generateWav(const SfxParams& params, unsigned long long seed);

}  // namespace tvu::sound
