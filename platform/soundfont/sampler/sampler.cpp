// The sampler's channels and voices: note and controller messages in, mixed stereo
// out, a block of frames at a time so controller and wheel changes reach voices
// that are already sounding.

#include "platform/soundfont/sampler/sampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavlo_soundfont::sampler {

namespace {

// Messages edit per-channel state or the voices themselves, and rendering adds the sounding voices
// together. A note-on asks the channel's preset for matching regions and starts a voice for each,
// fixing its gain, envelope and filter at that moment. Volume, expression, pan and wheel are
// instead read from the channel at every block. Slots in voices_ are reused, and age orders the
// notes for stealing and for exclusive classes. The output rate belongs before the first note,
// since envelope and filter are built from it.
constexpr int kBlockFrames = 64;
constexpr int kHighestValue = 127;
constexpr int kWheelCentre = 8192;
constexpr int kHighestWheel = 16383;
constexpr double kMaxCurveCentibels = 960;  // the deepest cut of a controller or the velocity
constexpr double kPanLimit = 500;
constexpr int kPitchLimitCents = 12000;

enum Controller {
  kVolume = 7,
  kPanController = 10,
  kExpression = 11,
  kSustainPedal = 64,
  kAllSoundOff = 120,
  kResetControllers = 121,
  kAllNotesOff = 123,
};

// The concave curve of velocity and of the volume controllers: a level that falls
// as the square of the value, down to 96 dB below full.
double curveCentibels(int value) {
  // Zero has no logarithm, so it maps straight to the 960 limit. A value of 127 gives 0, 64 gives
  // about 119 centibels (a gain near 0.25) and 1 gives about 841.
  if (value <= 0) return kMaxCurveCentibels;
  return std::min(kMaxCurveCentibels, 400.0 * std::log10(static_cast<double>(kHighestValue) / value));
}

double centibelsToGain(double centibels) { return std::pow(10.0, -centibels / 200.0); }

}  // namespace

// The preset pointers reach into font_, which the shared pointer keeps alive. A font without
// presets leaves firstPreset_ null, and noteOn then does nothing.
Sampler::Sampler(std::shared_ptr<const Font> font) : font_(std::move(font)) {
  for (const Preset& preset : font_->presets) {
    if (!firstPreset_ || preset.bank < firstPreset_->bank ||
        (preset.bank == firstPreset_->bank && preset.program < firstPreset_->program)) {
      firstPreset_ = &preset;
    }
  }
  voices_.reserve(maxVoices_);
  reset();
}

// Volume, pan, pitch range and preset stay as they are. Clearing sustain here releases no voice,
// so the caller has to do that.
void Sampler::resetControllers(Channel& channel) {
  channel.expression = kHighestValue;
  channel.sustain = false;
  channel.wheel = kWheelCentre;
}

void Sampler::reset() {
  for (Voice& voice : voices_) voice.envelope.kill();
  for (Channel& channel : channels_) channel = Channel{firstPreset_};
}

void Sampler::setOutput(int sampleRate, float gainDb) {
  if (sampleRate > 0) sampleRate_ = sampleRate;
  gain_ = static_cast<float>(std::pow(10.0, gainDb / 20.0));
}

void Sampler::setMaxVoices(int voices) {
  if (voices <= 0) return;
  maxVoices_ = static_cast<std::size_t>(voices);
  // Voices past a lowered limit stop at once: their slots are gone.
  if (voices_.size() > maxVoices_) voices_.resize(maxVoices_);
}

void Sampler::setPitchRange(int channel, float semitones) {
  if (validChannel(channel) && std::isfinite(semitones)) channels_[channel].pitchRange = std::clamp(semitones, 0.0f, 96.0f);
}

// Needs an exact bank and program match; without one the channel keeps its preset. Voices already
// sounding hold their own region and play on unchanged.
bool Sampler::selectPreset(int channel, int program, bool drums) {
  if (!validChannel(channel)) return false;
  const int bank = drums ? kDrumBank : 0;
  for (const Preset& preset : font_->presets) {
    if (preset.bank == bank && preset.program == program) {
      channels_[channel].preset = &preset;
      return true;
    }
  }
  return false;
}

// The slot returned may still carry its last note's fields, so noteOn has to set them anew. The
// limit is at least one, so the search for the oldest voice has a voice to find.
Voice& Sampler::freeVoice() {
  for (Voice& voice : voices_) {
    if (!voice.active()) return voice;
  }
  if (voices_.size() < maxVoices_) return voices_.emplace_back();
  // At the limit the oldest voice gives way, one already released first.
  const auto older = [](const Voice& a, const Voice& b) {
    // A releasing voice of age 9 gives way before a held one of age 3; age decides only between
    // two of the same kind.
    if (a.envelope.releasing() != b.envelope.releasing()) return a.envelope.releasing();
    return a.age < b.age;
  };
  return *std::min_element(voices_.begin(), voices_.end(), older);
}

void Sampler::noteOn(int channel, int key, int velocity) {
  if (!validChannel(channel) || key < 0 || key > kHighestValue || !channels_[channel].preset) return;
  if (velocity <= 0) {
    noteOff(channel, key);
    return;
  }
  velocity = std::min(velocity, kHighestValue);
  // A key struck again ends its earlier note, as a piano's damper does.
  for (Voice& voice : voices_) {
    if (voice.active() && voice.channel == channel && voice.key == key && voice.keyDown) {
      voice.keyDown = false;
      voice.pedalHeld = false;
      voice.envelope.release();
    }
  }
  regionScratch_.clear();
  findRegions(*font_, *channels_[channel].preset, key, velocity, regionScratch_);
  // One age serves all voices of this note, which lets the exclusive-class check below spare them:
  // two layers of the same class sound together while older notes of it are cut.
  const std::uint64_t age = ++nextAge_;
  for (const Region& region : regionScratch_) {
    if (region.exclusiveClass != 0) {
      for (Voice& voice : voices_) {
        if (voice.active() && voice.channel == channel && voice.age < age &&
            voice.region.exclusiveClass == region.exclusiveClass) {
          voice.envelope.kill();
        }
      }
    }
    Voice& voice = freeVoice();
    voice.region = region;
    voice.channel = channel;
    voice.key = key;
    // The struck key stays in voice.key so that noteOff finds the voice; a fixed key changes only
    // the pitch and the envelope's key scaling.
    voice.pitchKey = region.fixedKey >= 0 ? region.fixedKey : key;
    voice.age = age;
    voice.position = region.start;
    const int played = region.fixedVelocity > 0 ? region.fixedVelocity : velocity;
    voice.gain = centibelsToGain(region.attenuation + curveCentibels(played));
    voice.keyDown = true;
    voice.pedalHeld = false;
    voice.envelope.start(region.envelope, voice.pitchKey, region.keyToHold, region.keyToDecay, sampleRate_);
    voice.filter.set(region.filterCutoff, region.filterQ, sampleRate_);
  }
}

void Sampler::releaseVoice(Voice& voice) {
  voice.keyDown = false;
  voice.pedalHeld = false;
  voice.envelope.release();
}

void Sampler::noteOff(int channel, int key) {
  if (!validChannel(channel)) return;
  for (Voice& voice : voices_) {
    if (!voice.active() || voice.channel != channel || voice.key != key || !voice.keyDown) continue;
    // With the pedal down the envelope is left running and the voice is only marked, so that
    // pedal-up in control() can release it.
    if (channels_[channel].sustain) {
      voice.keyDown = false;
      voice.pedalHeld = true;
    } else {
      releaseVoice(voice);
    }
  }
}

void Sampler::allNotesOff(int channel) {
  if (!validChannel(channel)) return;
  for (Voice& voice : voices_) {
    if (voice.active() && voice.channel == channel) releaseVoice(voice);
  }
}

void Sampler::killChannelVoices(int channel) {
  for (Voice& voice : voices_) {
    if (voice.channel == channel) voice.envelope.kill();
  }
}

void Sampler::control(int channel, int controller, int value) {
  if (!validChannel(channel)) return;
  Channel& state = channels_[channel];
  value = std::clamp(value, 0, kHighestValue);
  switch (controller) {
    case kVolume: state.volume = value; break;
    case kPanController: state.pan = value; break;
    case kExpression: state.expression = value; break;
    case kSustainPedal:
      state.sustain = value >= 64;
      if (!state.sustain) {
        for (Voice& voice : voices_) {
          if (voice.active() && voice.channel == channel && voice.pedalHeld) releaseVoice(voice);
        }
      }
      break;
    case kAllSoundOff: killChannelVoices(channel); break;
    case kResetControllers: {
      // Read before resetControllers clears the flag; the pedal-up sent afterwards then releases
      // the voices that only the pedal was holding.
      const bool wasHeld = state.sustain;
      resetControllers(state);
      if (wasHeld) control(channel, kSustainPedal, 0);
      break;
    }
    case kAllNotesOff: allNotesOff(channel); break;
    default: break;
  }
}

void Sampler::setPitchWheel(int channel, int wheel) {
  if (validChannel(channel)) channels_[channel].wheel = std::clamp(wheel, 0, kHighestWheel);
}

void Sampler::renderBlock(float* out, int frames) {
  for (Voice& voice : voices_) {
    if (!voice.active()) continue;
    const Channel& channel = channels_[voice.channel];
    const Region& region = voice.region;
    // At the default range of 2 semitones, wheel 0 gives -200 cents and 16383 just under +200.
    const double wheelCents = (channel.wheel - kWheelCentre) / double(kWheelCentre) * channel.pitchRange * 100.0;
    const double cents = std::clamp(region.scaleTuning * double(voice.pitchKey - region.rootKey) + region.tuneCents +
                                        wheelCents, -double(kPitchLimitCents), double(kPitchLimitCents));
    // Sample points per output frame: 1200 cents up with equal rates gives 2, and an untransposed
    // 22050 Hz sample at 44100 Hz output gives 0.5.
    const double step = std::exp2(cents / 1200.0) * region.sampleRate / sampleRate_;
    const double level =
        gain_ * centibelsToGain(curveCentibels(channel.volume) + curveCentibels(channel.expression));
    // 64 is the centre, and 0 and 127 the two sides.
    const double controllerPan = (channel.pan - 64) / (channel.pan < 64 ? 64.0 : 63.0);
    const double pan = std::clamp(region.pan + controllerPan * kPanLimit, -kPanLimit, kPanLimit);
    // Equal-power panning: -500 gives angle 0, all left; 0 gives a quarter of pi, about 0.707 on
    // each side. The squares of the two gains sum to 1 at any pan.
    const double angle = (pan + kPanLimit) / (2 * kPanLimit) * std::numbers::pi / 2;
    voice.render(font_->points.data(), out, frames, step, static_cast<float>(level * std::cos(angle)),
                 static_cast<float>(level * std::sin(angle)));
  }
}

void Sampler::render(float* out, int frames, bool mix) {
  if (frames <= 0) return;
  if (!mix) std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  for (int done = 0; done < frames; done += kBlockFrames) {
    renderBlock(out + 2 * static_cast<std::size_t>(done), std::min(kBlockFrames, frames - done));
  }
}

int Sampler::activeVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active(); }));
}

}  // namespace tavlo_soundfont::sampler
