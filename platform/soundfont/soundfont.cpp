// The SoundFont synthesizer over fluidsynth. fluidsynth reads fonts through loader
// callbacks, so a font in memory is handed over by a name that carries the address
// of its retained bytes; a copy loads those bytes again, since one fluidsynth font
// cannot be shared between synthesizers.

#include "platform/soundfont/soundfont.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace tavlo_soundfont {

namespace {

constexpr int kDrumBank = 128;
constexpr int kMaxMidiValue = 127;
constexpr int kMaxPitchWheel = 16383;
// fluidsynth's own default gain (0.2) is far quieter than the game's sounds.
constexpr double kUnityGain = 1.0;
constexpr const char* kMemoryNamePrefix = "tavlo-memory:";
// Voices a new synthesizer makes room for (fluidsynth's own 256 make each one
// several times slower to create); setMaxVoices changes it.
constexpr int kInitialVoices = 128;

// fluidsynth logs to stdout by default; engine output there is for the person.
void silenceLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
  });
}

// Straight-line interpolation between a sample's points: a General MIDI song of 128
// voices costs about a fifth less than with fluidsynth's default fourth-order
// interpolation, which leaves room in a tick for the game's own sounds.
void useLinearInterpolation(fluid_synth_t* synth) {
  constexpr int kEveryChannel = -1;
  fluid_synth_set_interp_method(synth, kEveryChannel, FLUID_INTERP_LINEAR);
}

struct MemoryCursor {
  const std::uint8_t* data;
  std::size_t length;
  std::size_t position;
};

}  // namespace

struct SoundFontSynth::SharedBytes {
  std::vector<std::uint8_t> bytes;
};

struct SoundFontSynth::Backend {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int fontId = -1;
  int firstBank = 0;
  int firstProgram = 0;
  ~Backend() {
    if (synth) delete_fluid_synth(synth);  // also frees the loader and the font
    if (settings) delete_fluid_settings(settings);
  }
};

namespace {

void* openMemory(const char* name) {
  const std::size_t prefix = std::strlen(kMemoryNamePrefix);
  if (std::strncmp(name, kMemoryNamePrefix, prefix) != 0) return nullptr;
  void* address = nullptr;
  if (std::sscanf(name + prefix, "%p", &address) != 1 || !address) return nullptr;
  const auto* shared = static_cast<const std::vector<std::uint8_t>*>(address);
  return new MemoryCursor{shared->data(), shared->size(), 0};
}

int readMemory(void* buffer, fluid_long_long_t count, void* handle) {
  auto* cursor = static_cast<MemoryCursor*>(handle);
  if (count < 0 || static_cast<std::size_t>(count) > cursor->length - cursor->position) return FLUID_FAILED;
  std::memcpy(buffer, cursor->data + cursor->position, static_cast<std::size_t>(count));
  cursor->position += static_cast<std::size_t>(count);
  return FLUID_OK;
}

int seekMemory(void* handle, fluid_long_long_t offset, int origin) {
  auto* cursor = static_cast<MemoryCursor*>(handle);
  fluid_long_long_t base = 0;
  if (origin == SEEK_CUR) base = static_cast<fluid_long_long_t>(cursor->position);
  else if (origin == SEEK_END) base = static_cast<fluid_long_long_t>(cursor->length);
  else if (origin != SEEK_SET) return FLUID_FAILED;
  const fluid_long_long_t target = base + offset;
  if (target < 0 || target > static_cast<fluid_long_long_t>(cursor->length)) return FLUID_FAILED;
  cursor->position = static_cast<std::size_t>(target);
  return FLUID_OK;
}

fluid_long_long_t tellMemory(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<MemoryCursor*>(handle)->position);
}

int closeMemory(void* handle) {
  delete static_cast<MemoryCursor*>(handle);
  return FLUID_OK;
}

}  // namespace

std::unique_ptr<SoundFontSynth> SoundFontSynth::loadFromMemory(const void* bytes, std::size_t length) {
  if (!bytes || length == 0) return nullptr;
  auto shared = std::make_shared<SharedBytes>();
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  shared->bytes.assign(first, first + length);
  return load(std::move(shared), kDefaultSampleRate);
}

std::unique_ptr<SoundFontSynth> SoundFontSynth::load(std::shared_ptr<const SharedBytes> bytes, int sampleRate) {
  silenceLibraryLog();
  auto fluid = std::make_unique<Backend>();
  fluid->settings = new_fluid_settings();
  if (!fluid->settings) return nullptr;
  fluid_settings_setnum(fluid->settings, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(fluid->settings, "synth.gain", kUnityGain);
  fluid_settings_setint(fluid->settings, "synth.reverb.active", 0);
  fluid_settings_setint(fluid->settings, "synth.chorus.active", 0);
  fluid_settings_setint(fluid->settings, "synth.cpu-cores", 1);
  // Loading every sample up front runs an OpenMP loop in Debian's fluidsynth that
  // costs a tenth of a second per font even for a tiny one, on every copy; loading
  // a preset's samples when a channel selects it is quick and keeps only what plays.
  fluid_settings_setint(fluid->settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(fluid->settings, "synth.midi-channels", kChannels);
  fluid_settings_setint(fluid->settings, "synth.polyphony", kInitialVoices);
  fluid_synth_t* synth = new_fluid_synth(fluid->settings);
  if (!synth) return nullptr;
  fluid->synth = synth;
  useLinearInterpolation(synth);

  fluid_sfloader_t* loader = new_fluid_defsfloader(fluid->settings);
  if (!loader) return nullptr;
  fluid_sfloader_set_callbacks(loader, openMemory, readMemory, seekMemory, tellMemory, closeMemory);
  fluid_synth_add_sfloader(synth, loader);
  const std::string name = kMemoryNamePrefix + [&] {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&bytes->bytes));
    return std::string(address);
  }();
  fluid->fontId = fluid_synth_sfload(synth, name.c_str(), 0);
  if (fluid->fontId == FLUID_FAILED) return nullptr;

  // The lowest bank, then the lowest program: a font of one instrument (drums
  // too) sounds on every channel without a program change.
  fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, fluid->fontId);
  if (!font) return nullptr;
  bool found = false;
  fluid_sfont_iteration_start(font);
  while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
    const int bank = fluid_preset_get_banknum(preset);
    const int program = fluid_preset_get_num(preset);
    if (!found || bank < fluid->firstBank || (bank == fluid->firstBank && program < fluid->firstProgram)) {
      fluid->firstBank = bank;
      fluid->firstProgram = program;
      found = true;
    }
  }
  if (!found) return nullptr;

  std::unique_ptr<SoundFontSynth> result(new SoundFontSynth());
  result->bytes_ = std::move(bytes);
  result->backend_ = std::move(fluid);
  result->sampleRate_ = sampleRate;
  result->selectFirstPresetEverywhere();
  return result;
}

SoundFontSynth::~SoundFontSynth() = default;

void SoundFontSynth::selectFirstPresetEverywhere() {
  for (int channel = 0; channel < kChannels; ++channel) {
    fluid_synth_program_select(backend_->synth, channel, backend_->fontId, backend_->firstBank, backend_->firstProgram);
  }
}

std::unique_ptr<SoundFontSynth> SoundFontSynth::copy() const {
  std::unique_ptr<SoundFontSynth> result = load(bytes_, sampleRate_);
  if (!result) return nullptr;
  result->setOutput(sampleRate_, gainDb_);
  if (maxVoices_ > 0) result->setMaxVoices(maxVoices_);
  return result;
}

void SoundFontSynth::reset() {
  fluid_synth_system_reset(backend_->synth);
  useLinearInterpolation(backend_->synth);
  selectFirstPresetEverywhere();
}

bool SoundFontSynth::setOutput(int sampleRate, float gainDb) {
  if (sampleRate <= 0) return false;
  if (sampleRate != sampleRate_) {
    std::unique_ptr<SoundFontSynth> reloaded = load(bytes_, sampleRate);
    if (!reloaded) return false;
    backend_ = std::move(reloaded->backend_);
    sampleRate_ = sampleRate;
    if (maxVoices_ > 0) setMaxVoices(maxVoices_);
  }
  gainDb_ = gainDb;
  fluid_synth_set_gain(backend_->synth, static_cast<float>(kUnityGain * std::pow(10.0, gainDb / 20.0)));
  return true;
}

void SoundFontSynth::setMaxVoices(int voices) {
  if (voices <= 0) return;
  maxVoices_ = voices;
  fluid_synth_set_polyphony(backend_->synth, voices);
}

void SoundFontSynth::channelSetPitchRange(int channel, float semitones) {
  fluid_synth_pitch_wheel_sens(backend_->synth, channel, static_cast<int>(std::lround(semitones)));
}

bool SoundFontSynth::channelSetPresetNumber(int channel, int preset, bool isDrums) {
  return fluid_synth_program_select(backend_->synth, channel, backend_->fontId, isDrums ? kDrumBank : 0, preset) ==
         FLUID_OK;
}

void SoundFontSynth::channelNoteOn(int channel, int key, float velocity) {
  if (!(velocity > 0.0f)) {
    channelNoteOff(channel, key);
    return;
  }
  const long scaled = std::lround(static_cast<double>(velocity) * kMaxMidiValue);
  const int midiVelocity = static_cast<int>(std::clamp<long>(scaled, 1, kMaxMidiValue));
  fluid_synth_noteon(backend_->synth, channel, key, midiVelocity);
}

void SoundFontSynth::channelNoteOff(int channel, int key) { fluid_synth_noteoff(backend_->synth, channel, key); }

void SoundFontSynth::channelNoteOffAll(int channel) { fluid_synth_all_notes_off(backend_->synth, channel); }

void SoundFontSynth::channelMidiControl(int channel, int controller, int value) {
  fluid_synth_cc(backend_->synth, channel, controller, std::clamp(value, 0, kMaxMidiValue));
}

void SoundFontSynth::channelSetPitchWheel(int channel, int wheel) {
  fluid_synth_pitch_bend(backend_->synth, channel, std::clamp(wheel, 0, kMaxPitchWheel));
}

void SoundFontSynth::renderFloat(float* out, int frames, bool mix) {
  if (frames <= 0) return;
  if (!mix) {
    fluid_synth_write_float(backend_->synth, frames, out, 0, 2, out, 1, 2);
    return;
  }
  const std::size_t samples = static_cast<std::size_t>(frames) * 2;
  if (mixScratch_.size() < samples) mixScratch_.resize(samples);
  float* scratch = mixScratch_.data();
  fluid_synth_write_float(backend_->synth, frames, scratch, 0, 2, scratch, 1, 2);
  for (std::size_t i = 0; i < samples; ++i) out[i] += scratch[i];
}

int SoundFontSynth::activeVoiceCount() const { return fluid_synth_get_active_voice_count(backend_->synth); }

}  // namespace tavlo_soundfont
