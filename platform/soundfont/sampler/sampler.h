#pragma once
// A SoundFont 2 sampler: sixteen MIDI channels, each with a preset and its
// controllers, playing voices over one shared read-only font. Copies share the font
// and nothing else. Output is interleaved stereo float.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/soundfont/sampler/sampler_voice.h"
#include "platform/soundfont/sampler/sf2_font.h"

namespace tavlo_soundfont::sampler {

class Sampler {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kDrumBank = 128;
  static constexpr int kDefaultVoices = 128;

  explicit Sampler(std::shared_ptr<const Font> font);

  // Fades every voice out and returns every channel to its starting state, on the
  // font's first preset (lowest bank, then lowest program).
  void reset();
  void setOutput(int sampleRate, float gainDb);
  void setMaxVoices(int voices);

  void setPitchRange(int channel, float semitones);
  bool selectPreset(int channel, int program, bool drums);
  void noteOn(int channel, int key, int velocity);
  void noteOff(int channel, int key);
  void allNotesOff(int channel);
  void control(int channel, int controller, int value);
  void setPitchWheel(int channel, int wheel);

  void render(float* out, int frames, bool mix);
  int activeVoices() const;
  int sampleRate() const { return sampleRate_; }
  const std::shared_ptr<const Font>& font() const { return font_; }

 private:
  struct Channel {
    const Preset* preset = nullptr;
    int volume = 100, pan = 64, expression = 127;
    bool sustain = false;
    int wheel = 8192;
    float pitchRange = 2;  // semitones at full wheel
  };
  bool validChannel(int channel) const { return channel >= 0 && channel < kChannels; }
  void resetControllers(Channel& channel);
  void killChannelVoices(int channel);
  Voice& freeVoice();
  void releaseVoice(Voice& voice);
  void renderBlock(float* out, int frames);

  std::shared_ptr<const Font> font_;
  const Preset* firstPreset_ = nullptr;
  std::array<Channel, kChannels> channels_{};
  std::vector<Voice> voices_;
  std::vector<Region> regionScratch_;
  std::size_t maxVoices_ = kDefaultVoices;
  std::uint64_t nextAge_ = 0;
  int sampleRate_ = 44100;
  float gain_ = 1.0f;
};

}  // namespace tavlo_soundfont::sampler
