// Starting, retuning, releasing and rendering one voice.

#include "shells/player/synth/synth_voice.h"

#include <algorithm>
#include <cmath>

#include "shells/player/synth/synth_math.h"

namespace {

using synth_math::clampTo;
using synth_math::kFortyDecibelsInOctaves;
using synth_math::noteFrequency;
using synth_math::powerOfTwo;
using synth_math::quarterSine;
using synth_math::randomStep;

// Times, levels, sends and drive at or below this are off (or instant).
inline constexpr float kOffThreshold = 0.0001f;

// The attack aims above full scale so that it reaches 1 in exactly its time:
// from 0 towards 1.2, 1 is five sixths of the way, log2(6) octaves of distance.
inline constexpr float kAttackTarget = 1.2f;
inline constexpr float kAttackOctaves = 2.585f;
// A glide's time counts one sixteenth as many samples as the rate.
inline constexpr float kGlideTimeScale = 0.0625f;
inline constexpr float kSustainReached = 0.0005f;
inline constexpr float kSilent = 0.00005f;

// Envelopes, LFO, pitch and filter are updated once per step of this many samples.
inline constexpr std::int32_t kStepSamples = 16;
inline constexpr float kLfoFadeStepsPerSecond = 16.0f;

inline constexpr float kMostIncrement = 0.45f;
inline constexpr float kNarrowestPulse = 0.02f;
inline constexpr float kWidestPulse = 0.98f;
inline constexpr float kHalf = 0.5f;
inline constexpr float kTriangleLeak = 0.0002f;

inline constexpr float kLowestCutoff = 20.0f;
inline constexpr float kHighestCutoffRatio = 0.49f;
inline constexpr float kMostResonance = 0.98f;
inline constexpr float kLeastDamping = 0.04f;
inline constexpr float kSmallestCosine = 1.0e-6f;
inline constexpr float kLargestTangent = 1.0e6f;
inline constexpr float kKeyTrackCentre = 60.0f;

inline constexpr float kDriveKnee = 3.0f;
inline constexpr float kTremoloScale = 0.5f;

inline constexpr float kPanCentreNote = 60.0f;
inline constexpr float kPanNotesPerSide = 24.0f;

// Per-voice random seeds: mixed from the note and the start's serial, then
// spread over the sources so that no two of them run in step.
inline constexpr std::uint32_t kSeedNoteFactor = 40503u;
inline constexpr std::uint32_t kSeedSerialFactor = 1640531535u;
inline constexpr std::uint32_t kSeedOsc1 = 0xa5a5a5a5u;
inline constexpr std::uint32_t kSeedOsc2 = 0x5a5a5a5au;
inline constexpr std::uint32_t kSeedOsc3 = 0xc3c3c3c3u;
inline constexpr std::uint32_t kSeedLfo = 0x3c3c3c3cu;
inline constexpr float kOsc2StartPhase = 0.25f;

float wrapPhase(float t) { return t - synth_math::wholeBelow(t); }

std::uint32_t nonZeroSeed(std::uint32_t seed) { return seed == 0 ? synth_math::kNonZeroSeed : seed; }

// The coefficient of a one-pole follower that covers `octaves` of distance in `seconds`.
float followCoefficient(float octaves, float seconds, float sampleRate) {
  if (seconds <= kOffThreshold) return 1.0f;
  return synth_math::followCoefficient(octaves, seconds * sampleRate);
}

void startEnvelope(TvSynthEnvelope& envelope, float attack, float decay, float sustain, float release,
                   float sampleRate) {
  envelope.attackCoefficient = followCoefficient(kAttackOctaves, attack, sampleRate);
  envelope.decayCoefficient = followCoefficient(kFortyDecibelsInOctaves, decay, sampleRate);
  envelope.releaseCoefficient = followCoefficient(kFortyDecibelsInOctaves, release, sampleRate);
  envelope.sustain = sustain;
  envelope.value = 0.0f;
  envelope.target = kAttackTarget;
  envelope.stage = TvSynthStage::attack;
  envelope.coefficient = envelope.attackCoefficient;
}

void restartAttack(TvSynthEnvelope& envelope) {
  envelope.stage = TvSynthStage::attack;
  envelope.target = kAttackTarget;
  envelope.coefficient = envelope.attackCoefficient;
}

void releaseEnvelope(TvSynthEnvelope& envelope) {
  envelope.stage = TvSynthStage::release;
  envelope.target = 0.0f;
  envelope.coefficient = envelope.releaseCoefficient;
}

bool settling(const TvSynthEnvelope& envelope) {
  return envelope.stage == TvSynthStage::decay || envelope.stage == TvSynthStage::sustain;
}

void checkSustainReached(TvSynthEnvelope& envelope) {
  if (envelope.stage == TvSynthStage::decay && std::fabs(envelope.value - envelope.sustain) <= kSustainReached) {
    envelope.stage = TvSynthStage::sustain;
  }
}

// Advances an envelope by `samples` samples, one sample at a time, with the
// stage changes checked after each. Each stage runs its own loop.
void advanceEnvelope(TvSynthEnvelope& envelope, std::int32_t samples) {
  float value = envelope.value;
  std::int32_t i = 0;
  while (i < samples) {
    const float target = envelope.target;
    const float coefficient = envelope.coefficient;
    switch (envelope.stage) {
      case TvSynthStage::off:
        i = samples;
        break;
      case TvSynthStage::attack:
        while (i < samples) {
          value += (target - value) * coefficient;
          ++i;
          if (value >= 1.0f) {
            value = 1.0f;
            envelope.stage = TvSynthStage::decay;
            envelope.target = envelope.sustain;
            envelope.coefficient = envelope.decayCoefficient;
            break;
          }
        }
        break;
      case TvSynthStage::decay:
        // Decay and sustain move the value alike and it only nears the
        // sustain level, so checking once at the end finds the same stage.
        for (; i < samples; ++i) value += (target - value) * coefficient;
        envelope.value = value;
        checkSustainReached(envelope);
        break;
      case TvSynthStage::release:
        while (i < samples) {
          value += (target - value) * coefficient;
          ++i;
          if (value < kSilent) {
            value = 0.0f;
            envelope.stage = TvSynthStage::off;
            break;
          }
        }
        break;
      default:  // sustain: nothing left to change but the value
        for (; i < samples; ++i) value += (target - value) * coefficient;
        break;
    }
  }
  envelope.value = value;
}

// Advances both envelopes of a voice by `samples` samples. While both only
// settle towards their sustain levels they share one loop, so that their two
// chains of dependent steps overlap; otherwise each runs on its own.
void advanceEnvelopes(TvSynthEnvelope& amp, TvSynthEnvelope& mod, std::int32_t samples) {
  if (!settling(amp) || !settling(mod)) {
    advanceEnvelope(amp, samples);
    advanceEnvelope(mod, samples);
    return;
  }
  float a = amp.value;
  float b = mod.value;
  for (std::int32_t i = 0; i < samples; ++i) {
    a += (amp.target - a) * amp.coefficient;
    b += (mod.target - b) * mod.coefficient;
  }
  amp.value = a;
  mod.value = b;
  checkSustainReached(amp);
  checkSustainReached(mod);
}

// Equal-power gains: the pan angle runs over the first quarter turn.
void setPanGains(TvSynthVoice& voice, float pan) {
  const float x = (clampTo(pan, -1.0f, 1.0f) + 1.0f) * kHalf;
  voice.gainLeft = quarterSine(1.0f - x);
  voice.gainRight = quarterSine(x);
}

// The polyBLEP correction that rounds a step at phase 0 over one sample either
// side. Both sides are worked out and one is chosen, so that a loop over a
// step's samples runs without branches; the chosen value is the same.
inline float blep(float t, float c) {
  const float divisor = c > 0.0f ? c : 1.0f;  // with c = 0 neither side is chosen
  const float rising = t / divisor;
  const float falling = (t - 1.0f) / divisor;
  const float start = 2.0f * rising - rising * rising - 1.0f;
  const float end = falling * falling + 2.0f * falling + 1.0f;
  return t < c ? start : (t > 1.0f - c ? end : 0.0f);
}

inline float pulse(float t, float c, float width) {
  const float shifted = t - width;
  const float falling = shifted < 0.0f ? shifted + 1.0f : shifted;
  return (t < width ? 1.0f : -1.0f) + blep(t, c) - blep(falling, c) - (2.0f * width - 1.0f);
}

// The sine of a turn t in [0, 1) without branches: the quarter picks the fold.
inline float sineSample(float t) {
  const float quarters = t * 4.0f;
  const auto quarter = static_cast<std::int32_t>(quarters);
  const float u = quarters - static_cast<float>(quarter);
  const float folded = quarterSine((quarter & 1) != 0 ? 1.0f - u : u);
  return quarter >= 2 ? -folded : folded;
}

// m samples of an oscillator into `out`, each read at its phase plus
// offsets[i] x depth when offsets are given; the phase advances by the
// increment after each sample. The phases come first, one after the other;
// then every sample's wave, which depends on its phase alone.
template <std::uint8_t Wave>
void runWave(TvSynthOscillator& osc, float shape, const float* offsets, float depth, float* out, std::int32_t m) {
  const float c = osc.increment;
  float t[kStepSamples];
  float phase = osc.phase;
  for (std::int32_t i = 0; i < m; ++i) {
    t[i] = phase;
    if (offsets != nullptr) {
      const float offset = offsets[i] * depth;
      if (offset != 0.0f) t[i] = wrapPhase(phase + offset);
    }
    phase += c;
    if (phase >= 1.0f) phase -= 1.0f;
  }
  osc.phase = phase;

  if constexpr (Wave == kSynthWaveSaw) {
    for (std::int32_t i = 0; i < m; ++i) out[i] = 2.0f * t[i] - 1.0f - blep(t[i], c);
  } else if constexpr (Wave == kSynthWavePulse) {
    const float width = clampTo(shape, kNarrowestPulse, kWidestPulse);
    for (std::int32_t i = 0; i < m; ++i) out[i] = pulse(t[i], c, width);
  } else if constexpr (Wave == kSynthWaveTriangle) {
    // A square of width one half, integrated, with a slight leak towards 0.
    for (std::int32_t i = 0; i < m; ++i) out[i] = pulse(t[i], c, kHalf);
    float y = osc.integrator;
    for (std::int32_t i = 0; i < m; ++i) {
      y = y + 4.0f * c * out[i] - kTriangleLeak * y;
      out[i] = y;
    }
    osc.integrator = y;
  } else if constexpr (Wave == kSynthWaveSine) {
    for (std::int32_t i = 0; i < m; ++i) out[i] = sineSample(t[i]);
  } else if constexpr (Wave == kSynthWaveNoise) {
    std::uint32_t random = osc.random;
    for (std::int32_t i = 0; i < m; ++i) out[i] = randomStep(random);
    osc.random = random;
  } else {
    for (std::int32_t i = 0; i < m; ++i) out[i] = 0.0f;
  }
}

void runOscillator(TvSynthOscillator& osc, std::uint8_t wave, float shape, const float* offsets, float depth,
                   float* out, std::int32_t m) {
  switch (wave) {
    case kSynthWaveSaw: return runWave<kSynthWaveSaw>(osc, shape, offsets, depth, out, m);
    case kSynthWavePulse: return runWave<kSynthWavePulse>(osc, shape, offsets, depth, out, m);
    case kSynthWaveTriangle: return runWave<kSynthWaveTriangle>(osc, shape, offsets, depth, out, m);
    case kSynthWaveSine: return runWave<kSynthWaveSine>(osc, shape, offsets, depth, out, m);
    case kSynthWaveNoise: return runWave<kSynthWaveNoise>(osc, shape, offsets, depth, out, m);
    default: return runWave<0xff>(osc, shape, offsets, depth, out, m);
  }
}

float lfoWave(std::uint8_t wave, const TvSynthLfo& lfo) {
  const float t = lfo.phase;
  switch (wave) {
    case kSynthLfoSine: return synth_math::sineOfWrappedTurn(t);
    case kSynthLfoTriangle: return t < kHalf ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
    case kSynthLfoSaw: return 2.0f * t - 1.0f;
    case kSynthLfoSquare: return t < kHalf ? 1.0f : -1.0f;
    case kSynthLfoRandom: return lfo.held;
    default: return 0.0f;
  }
}

float noiseSample(TvSynthNoise& noise, std::int32_t holdSamples) {
  if (noise.holdLeft <= 0) {
    noise.held = randomStep(noise.random);
    noise.holdLeft = holdSamples;
  }
  --noise.holdLeft;
  return noise.held;
}

std::int32_t noiseHoldSamples(const TvSynthPatch& patch, float sampleRate) {
  if (patch.noiseRate > 1.0f) {
    const float hold = std::floor(sampleRate / patch.noiseRate);
    if (hold > 1.0f) return static_cast<std::int32_t>(hold);
  }
  return 1;
}

// The frequency ratio of an oscillator's tuning offset.
float tuningRatio(float semitones) { return powerOfTwo(semitones / synth_math::kSemitonesPerOctave); }

// The oscillator increment at a tuning ratio, kept where the polyBLEP holds.
float oscillatorIncrement(float ratio, float pitchFactor, float sampleRate) {
  return clampTo(ratio * pitchFactor / sampleRate, 0.0f, kMostIncrement);
}

void setFilterCoefficients(TvSynthFilter& filter, const TvSynthPatch& patch, float cutoffSemitones,
                           float sampleRate) {
  float cutoff = patch.cutoff * powerOfTwo(cutoffSemitones / synth_math::kSemitonesPerOctave);
  cutoff = std::min(std::max(cutoff, kLowestCutoff), kHighestCutoffRatio * sampleRate);
  // tan(pi cutoff / rate): the angle stays inside the first quarter turn.
  const float quarters = 2.0f * cutoff / sampleRate;
  const float cosine = quarterSine(1.0f - quarters);
  const float g = cosine <= kSmallestCosine ? kLargestTangent : quarterSine(quarters) / cosine;
  filter.k = std::max(kLeastDamping, 2.0f - 2.0f * clampTo(patch.resonance, 0.0f, kMostResonance));
  filter.a1 = 1.0f / (1.0f + g * (g + filter.k));
  filter.a2 = g * filter.a1;
  filter.a3 = g * filter.a2;
}

// The state-variable filter over m samples in place, giving the mode's output.
template <std::uint8_t Mode>
void runFilter(TvSynthFilter& f, float* samples, std::int32_t m) {
  // Locals, so that the stores to the samples need not reload the record.
  float s1 = f.s1;
  float s2 = f.s2;
  const float a1 = f.a1;
  const float a2 = f.a2;
  const float a3 = f.a3;
  const float k = f.k;
  for (std::int32_t i = 0; i < m; ++i) {
    const float x = samples[i];
    const float d = x - s2;
    const float band = a1 * s1 + a2 * d;
    const float low = s2 + a2 * s1 + a3 * d;
    s1 = 2.0f * band - s1;
    s2 = 2.0f * low - s2;
    if constexpr (Mode == kSynthFilterLowPass) {
      samples[i] = low;
    } else if constexpr (Mode == kSynthFilterBandPass) {
      samples[i] = band;
    } else {
      samples[i] = x - k * band - low;
    }
  }
  f.s1 = s1;
  f.s2 = s2;
}

void runFilter(TvSynthFilter& filter, std::uint8_t mode, float* samples, std::int32_t m) {
  switch (mode) {
    case kSynthFilterLowPass: return runFilter<kSynthFilterLowPass>(filter, samples, m);
    case kSynthFilterBandPass: return runFilter<kSynthFilterBandPass>(filter, samples, m);
    default: return runFilter<kSynthFilterHighPass>(filter, samples, m);
  }
}

bool osc2Sounds(const TvSynthPatch& patch) { return patch.osc2Level > kOffThreshold || patch.oscMix != kSynthMixAdd; }
bool osc3Sounds(const TvSynthPatch& patch) { return patch.osc3Level > kOffThreshold; }
bool filterOn(const TvSynthPatch& patch) { return patch.filterMode < kSynthFilterOff; }

// The m samples of a step's sources, mixed, filtered and driven, into x.
void renderSources(TvSynthVoice& v, const TvSynthPatch& p, float shape1, float shape2, float fmDepth,
                   std::int32_t noiseHold, float driveNormal, float* x, std::int32_t m) {
  const bool withOsc2 = osc2Sounds(p);
  const bool withOsc3 = osc3Sounds(p);
  const bool withNoise = p.noiseLevel > kOffThreshold;
  const bool withFilter = filterOn(p);
  const bool withDrive = p.drive > kOffThreshold;
  // Each source runs over the whole step, then the step is mixed, filtered and shaped.
  float second[kStepSamples];
  float part[kStepSamples];
  if (withOsc2) runOscillator(v.osc2, p.osc2Wave, shape2, nullptr, 0.0f, second, m);
  if (p.oscMix == kSynthMixFm) {
    runOscillator(v.osc1, p.osc1Wave, shape1, second, fmDepth, part, m);
    for (std::int32_t i = 0; i < m; ++i) x[i] = p.osc1Level * part[i];
  } else if (p.oscMix == kSynthMixRing) {
    runOscillator(v.osc1, p.osc1Wave, shape1, nullptr, 0.0f, part, m);
    for (std::int32_t i = 0; i < m; ++i) x[i] = p.osc1Level * part[i] * second[i];
  } else {
    runOscillator(v.osc1, p.osc1Wave, shape1, nullptr, 0.0f, part, m);
    for (std::int32_t i = 0; i < m; ++i) x[i] = p.osc1Level * part[i];
    if (withOsc2) {
      for (std::int32_t i = 0; i < m; ++i) x[i] += p.osc2Level * second[i];
    }
  }
  if (withOsc3) {
    runOscillator(v.osc3, p.osc3Wave, p.osc3Shape, nullptr, 0.0f, part, m);
    for (std::int32_t i = 0; i < m; ++i) x[i] += p.osc3Level * part[i];
  }
  if (withNoise) {
    for (std::int32_t i = 0; i < m; ++i) x[i] += p.noiseLevel * noiseSample(v.noise, noiseHold);
  }
  if (withFilter) runFilter(v.filter, p.filterMode, x, m);
  if (withDrive) {
    for (std::int32_t i = 0; i < m; ++i) x[i] = synth_math::softClip(x[i] * p.drive) / driveNormal;
  }
}

}  // namespace

void TvSynthVoice::clear() { *this = TvSynthVoice{}; }

void TvSynthVoice::start(const TvSynthVoiceStart& s) {
  const TvSynthPatch& p = *s.patch;
  patch = s.patch;
  serial = s.serial;
  channel = s.channel;
  note = s.note;
  sampleRate = s.sampleRate;
  velocity = clampTo(s.velocity, 0.0f, 1.0f);
  voiceGain = 1.0f;
  gate = 1;
  pitch = static_cast<float>(s.note) + p.transpose;
  targetFrequency = noteFrequency(pitch);

  if (s.glideOrigin > 0.0f && p.glide > kOffThreshold) {
    frequency = s.glideOrigin;
    glideCoefficient =
        synth_math::followCoefficient(kFortyDecibelsInOctaves, kGlideTimeScale * s.sampleRate * p.glide);
  } else {
    frequency = targetFrequency;
    glideCoefficient = 1.0f;
  }

  const std::uint32_t seed = nonZeroSeed(static_cast<std::uint32_t>(s.note) * kSeedNoteFactor -
                                         s.serial * kSeedSerialFactor + kSeedNoteFactor);
  noise = TvSynthNoise{.random = seed};
  osc1 = TvSynthOscillator{.random = nonZeroSeed(seed ^ kSeedOsc1)};
  osc2 = TvSynthOscillator{.phase = kOsc2StartPhase, .random = nonZeroSeed(seed ^ kSeedOsc2)};
  osc3 = TvSynthOscillator{.random = nonZeroSeed(seed ^ kSeedOsc3)};
  lfo = TvSynthLfo{.phase = wrapPhase(p.lfoPhase), .increment = p.lfoRate / s.sampleRate,
                   .random = nonZeroSeed(seed ^ kSeedLfo)};
  lfo.held = randomStep(lfo.random);
  filter = TvSynthFilter{};

  startEnvelope(ampEnv, p.ampAttack, p.ampDecay, p.ampSustain, p.ampRelease, s.sampleRate);
  startEnvelope(modEnv, p.modAttack, p.modDecay, p.modSustain, p.modRelease, s.sampleRate);

  if (p.lfoDelay > kOffThreshold) {
    lfoFade = 0.0f;
    lfoFadeStep = kLfoFadeStepsPerSecond / (s.sampleRate * p.lfoDelay);
  } else {
    lfoFade = 1.0f;
    lfoFadeStep = 1.0f;
  }
  lastAmplitude = 0.0f;

  const float pan = s.pan == kSynthNoPan
                        ? (static_cast<float>(s.note) - kPanCentreNote) / kPanNotesPerSide * p.panKeyTrack + p.pan
                        : s.pan;
  setPanGains(*this, pan);
}

void TvSynthVoice::legato(std::int32_t newNote, float newVelocity, float newPan) {
  velocity = clampTo(newVelocity, 0.0f, 1.0f);
  voiceGain = 1.0f;
  gate = 1;
  note = newNote;
  setPitch(static_cast<float>(newNote));
  restartAttack(modEnv);
  if (newPan != kSynthNoPan) setPanGains(*this, newPan);
}

void TvSynthVoice::release() {
  gate = 0;
  releaseEnvelope(ampEnv);
  releaseEnvelope(modEnv);
}

void TvSynthVoice::setPitch(float newPitch) {
  pitch = newPitch + (patch != nullptr ? patch->transpose : 0.0f);
  targetFrequency = noteFrequency(pitch);
  if (glideCoefficient >= 1.0f) frequency = targetFrequency;
}

void TvSynthVoice::render(float* out, std::int32_t frames) {
  if (patch == nullptr) {
    std::fill(out, out + std::max<std::int32_t>(frames, 0), 0.0f);
    return;
  }
  const TvSynthPatch& p = *patch;
  const bool withOsc2 = osc2Sounds(p);
  const bool withOsc3 = osc3Sounds(p);
  const bool withFilter = filterOn(p);
  const float driveNormal = p.drive > kOffThreshold && p.drive <= kDriveKnee ? synth_math::softClip(p.drive) : 1.0f;
  const std::int32_t noiseHold = noiseHoldSamples(p, sampleRate);
  const float ratio1 = tuningRatio(p.osc1Semitones);
  const float ratio2 = tuningRatio(p.osc2Semitones);
  const float ratio3 = tuningRatio(p.osc3Semitones);

  for (std::int32_t done = 0; done < frames;) {
    const std::int32_t m = std::min(kStepSamples, frames - done);

    advanceEnvelopes(ampEnv, modEnv, m);
    const float mod = modEnv.value;

    lfoFade = std::min(1.0f, lfoFade + lfoFadeStep);
    lfo.phase += static_cast<float>(m) * lfo.increment;
    if (lfo.phase >= 1.0f || lfo.phase < 0.0f) {
      lfo.phase = wrapPhase(lfo.phase);
      if (p.lfoWave == kSynthLfoRandom) lfo.held = randomStep(lfo.random);
    }
    const float l = lfoWave(p.lfoWave, lfo) * lfoFade;

    if (glideCoefficient >= 1.0f) {
      frequency = targetFrequency;
    } else {
      frequency += (targetFrequency - frequency) * glideCoefficient;
    }

    const float pitchFactor =
        frequency * powerOfTwo((p.lfoPitch * l + p.pitchEnvAmount * mod) / synth_math::kSemitonesPerOctave);
    osc1.increment = oscillatorIncrement(ratio1, pitchFactor, sampleRate);
    if (withOsc2) osc2.increment = oscillatorIncrement(ratio2, pitchFactor, sampleRate);
    if (withOsc3) osc3.increment = oscillatorIncrement(ratio3, pitchFactor, sampleRate);

    if (withFilter) {
      const float cutoffSemitones = p.filterLfoAmount * l + p.filterEnvAmount * mod * velocity +
                                    (pitch - kKeyTrackCentre) * p.keyTrack;
      setFilterCoefficients(filter, p, cutoffSemitones, sampleRate);
    }

    const float amplitude =
        ampEnv.value * velocity * voiceGain * p.level * p.gain * (1.0f - kTremoloScale * p.lfoAmp * (1.0f - l));
    const float rampStart = lastAmplitude;
    const float rampSlope = (amplitude - rampStart) / static_cast<float>(m);
    lastAmplitude = amplitude;

    const float shape1 = p.osc1Shape + p.lfoShape * l;
    const float shape2 = p.osc2Shape + p.lfoShape * l;
    const float fmDepth = p.fmAmount + p.fmEnvAmount * mod;
    float x[kStepSamples];
    renderSources(*this, p, shape1, shape2, fmDepth, noiseHold, driveNormal, x, m);

    float* block = out + done;
    for (std::int32_t i = 0; i < m; ++i) block[i] = x[i] * (rampStart + rampSlope * static_cast<float>(i));
    done += m;
  }
}
