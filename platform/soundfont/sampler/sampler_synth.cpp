// The SoundFont synthesizer over the sampler of this folder, for builds without
// fluidsynth (the web and Windows players). Copies share the parsed font, so the
// MIDI decoder's copy per channel costs only the channel state.

#include <algorithm>
#include <cmath>

#include "platform/soundfont/sampler/sampler.h"
#include "platform/soundfont/soundfont.h"

namespace tavlo_soundfont {

namespace {
// Implements SoundFontSynth by forwarding to a Sampler that each instance owns. loadFromMemory
// parses the font once; load builds a sampler over it, and copy goes through load again with the
// same shared font. Rate, gain and voice limit are also remembered here, because copy has to
// replay them into the new sampler. Velocities arrive as fractions and are scaled to MIDI's 1 to
// 127.
constexpr float kMaxVelocity = 127.0f;
}

// Holds the parsed font, not the file's bytes.
struct SoundFontSynth::SharedBytes {
  std::shared_ptr<const sampler::Font> font;
};

struct SoundFontSynth::Backend {
  explicit Backend(std::shared_ptr<const sampler::Font> font) : sampler(std::move(font)) {}
  sampler::Sampler sampler;
};

std::unique_ptr<SoundFontSynth> SoundFontSynth::loadFromMemory(const void* bytes, std::size_t length) {
  std::shared_ptr<const sampler::Font> font = sampler::readFont(static_cast<const std::uint8_t*>(bytes), length);
  if (!font) return nullptr;
  auto shared = std::make_shared<SharedBytes>();
  shared->font = std::move(font);
  return load(std::move(shared), kDefaultSampleRate);
}

std::unique_ptr<SoundFontSynth> SoundFontSynth::load(std::shared_ptr<const SharedBytes> bytes, int sampleRate) {
  std::unique_ptr<SoundFontSynth> result(new SoundFontSynth());
  // Built before bytes is moved into bytes_, since the move leaves the parameter null.
  result->backend_ = std::make_unique<Backend>(bytes->font);
  result->bytes_ = std::move(bytes);
  result->sampleRate_ = sampleRate;
  result->backend_->sampler.setOutput(sampleRate, 0.0f);
  return result;
}

SoundFontSynth::~SoundFontSynth() = default;

// The same call as reset(), so controllers return to their defaults and sounding voices fade too.
void SoundFontSynth::selectFirstPresetEverywhere() { backend_->sampler.reset(); }

// The copy gets the settings but starts on the first preset with no voices sounding. A maxVoices_
// that is not positive is not passed on, which leaves the sampler's default limit.
std::unique_ptr<SoundFontSynth> SoundFontSynth::copy() const {
  std::unique_ptr<SoundFontSynth> result = load(bytes_, sampleRate_);
  result->setOutput(sampleRate_, gainDb_);
  if (maxVoices_ > 0) result->setMaxVoices(maxVoices_);
  return result;
}

void SoundFontSynth::reset() { backend_->sampler.reset(); }

bool SoundFontSynth::setOutput(int sampleRate, float gainDb) {
  if (sampleRate <= 0 || !std::isfinite(gainDb)) return false;
  sampleRate_ = sampleRate;
  gainDb_ = gainDb;
  backend_->sampler.setOutput(sampleRate, gainDb);
  return true;
}

void SoundFontSynth::setMaxVoices(int voices) {
  if (voices <= 0) return;
  maxVoices_ = voices;
  backend_->sampler.setMaxVoices(voices);
}

void SoundFontSynth::channelSetPitchRange(int channel, float semitones) {
  backend_->sampler.setPitchRange(channel, semitones);
}

bool SoundFontSynth::channelSetPresetNumber(int channel, int preset, bool isDrums) {
  return backend_->sampler.selectPreset(channel, preset, isDrums);
}

void SoundFontSynth::channelNoteOn(int channel, int key, float velocity) {
  // Written as a negation so that NaN also ends the note.
  if (!(velocity > 0.0f)) {
    channelNoteOff(channel, key);
    return;
  }
  // A velocity of 0.5 gives 63.5, rounded to 64. A tiny one such as 0.001 rounds to 0 and is
  // raised to 1, because the sampler takes 0 as a note-off.
  const long scaled = std::lround(std::min(velocity, 1.0f) * kMaxVelocity);
  backend_->sampler.noteOn(channel, key, static_cast<int>(std::max(scaled, 1L)));
}

void SoundFontSynth::channelNoteOff(int channel, int key) { backend_->sampler.noteOff(channel, key); }

void SoundFontSynth::channelNoteOffAll(int channel) { backend_->sampler.allNotesOff(channel); }

void SoundFontSynth::channelMidiControl(int channel, int controller, int value) {
  backend_->sampler.control(channel, controller, value);
}

void SoundFontSynth::channelSetPitchWheel(int channel, int wheel) { backend_->sampler.setPitchWheel(channel, wheel); }

void SoundFontSynth::renderFloat(float* out, int frames, bool mix) { backend_->sampler.render(out, frames, mix); }

int SoundFontSynth::activeVoiceCount() const { return backend_->sampler.activeVoices(); }

}  // namespace tavlo_soundfont
