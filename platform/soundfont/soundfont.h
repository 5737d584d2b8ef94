#pragma once
// A SoundFont 2 synthesizer loaded from bytes in memory: the small set of calls the
// MIDI music decoder plays through (load, copy, reset, output, voices, channel
// presets, notes, controllers, pitch wheel, rendering), plus a count of sounding
// voices for tests and benchmarks. Output is interleaved stereo float32.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo_soundfont {

class SoundFontSynth {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kDefaultSampleRate = 44100;

  // Null when the bytes are not a SoundFont the synthesizer can read.
  static std::unique_ptr<SoundFontSynth> loadFromMemory(const void* bytes, std::size_t length);

  ~SoundFontSynth();
  SoundFontSynth(const SoundFontSynth&) = delete;
  SoundFontSynth& operator=(const SoundFontSynth&) = delete;

  // A new, independent synthesizer over the same SoundFont bytes; null on failure.
  std::unique_ptr<SoundFontSynth> copy() const;

  // Silences every voice (a fade of a few milliseconds) and returns every channel
  // to its starting state.
  void reset();
  // Output rate in frames per second and gain in decibels (0 is unity). False
  // when the font cannot be loaded again at a new rate.
  bool setOutput(int sampleRate, float gainDb);
  void setMaxVoices(int voices);

  void channelSetPitchRange(int channel, float semitones);
  // Program `preset` of the drum bank (isDrums) or of bank 0; false when the font lacks it.
  bool channelSetPresetNumber(int channel, int preset, bool isDrums);
  // Velocity 0 to 1; 0 or less releases the key.
  void channelNoteOn(int channel, int key, float velocity);
  void channelNoteOff(int channel, int key);
  void channelNoteOffAll(int channel);
  void channelMidiControl(int channel, int controller, int value);
  // 0 to 16383, 8192 is the centre.
  void channelSetPitchWheel(int channel, int wheel);

  // Writes frames stereo frames into out (2 * frames floats); with mix it adds to them.
  void renderFloat(float* out, int frames, bool mix);

  int activeVoiceCount() const;
  int sampleRate() const { return sampleRate_; }

 private:
  struct Backend;
  struct SharedBytes;
  SoundFontSynth() = default;
  static std::unique_ptr<SoundFontSynth> load(std::shared_ptr<const SharedBytes> bytes, int sampleRate);
  void selectFirstPresetEverywhere();

  std::shared_ptr<const SharedBytes> bytes_;
  std::unique_ptr<Backend> backend_;
  int sampleRate_ = kDefaultSampleRate;
  int maxVoices_ = 0;  // 0 while the synthesizer's own default holds
  float gainDb_ = 0.0f;
  std::vector<float> mixScratch_;
};

}  // namespace tavlo_soundfont
