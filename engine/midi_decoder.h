#pragma once
// Plays a Standard MIDI File through SoundFont synthesizers: either one synthesizer
// for all sixteen channels (a General MIDI font) or one instrument font per program,
// each channel then playing on its own copy of its program's font. Event times are
// converted to samples once, so rendering only compares integers; beats and bars
// come from the file's tempo map.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/midi_file.h"
#include "engine/music_decoder.h"
#include "engine/soundfont_synth.h"

// Key: a General MIDI program 0 to 127, or 128 for the drum kit.
using TvProgramSynths = std::unordered_map<std::uint8_t, std::unique_ptr<TvSoundFontSynth>>;

class TvMidiDecoder final : public TvMusicDecoder {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 16;
  static constexpr int kDrumChannel = 9;  // MIDI channel 10
  static constexpr std::uint8_t kDrumKitKey = 128;

  TvMidiDecoder(std::unique_ptr<TvSoundFontSynth> synth, const TvMidiFile& midi);
  TvMidiDecoder(TvProgramSynths programSynths, const TvMidiFile& midi);
  ~TvMidiDecoder() override;

  // Distinct programs the file plays, in order of first appearance: those of its
  // program changes, and program 0 for a channel that plays before choosing one.
  static std::vector<std::uint8_t> collectPrograms(const TvMidiFile& midi);
  // Whether any note is played on MIDI channel 10.
  static bool usesDrumChannel(const TvMidiFile& midi);

  int render(float* out, int frames) override;
  void seekStart() override;
  int sampleRate() override { return kSampleRate; }
  float duration() override { return duration_; }
  void setLoop(bool) override {}
  int channelCount() override { return kChannels; }
  float channelVolume(int channel) override;
  void setChannelVolume(int channel, float volume) override;
  int beat() override;
  int bar() override;
  int beatsPerBar() override { return static_cast<int>(beatsPerBar_); }
  float phase() override;
  int framesToBeat(int ticksPerSecond) override;
  void seekBeat(int beat) override;
  void seekBar(int bar) override;
  float tempo() override { return tempoFactor_; }
  void setTempo(float factor) override;
  int bpm() override;

  // Voices sounding now in every synthesizer the decoder plays through.
  int activeVoiceCount() const;

 private:
  struct PreparedEvent {
    std::uint32_t sample;  // at 44100 frames a second
    std::uint8_t status, data1, data2;
  };
  struct TempoSegment {
    std::uint32_t tick;
    double startSample;
    std::uint32_t microsecondsPerQuarter;
  };

  void build(const TvMidiFile& midi);
  void prepare(TvSoundFontSynth& instance) const;
  std::unique_ptr<TvSoundFontSynth> preparedCopy(const TvSoundFontSynth& instance) const;
  void resetSynths();
  void sendEvent(const PreparedEvent& event);
  void sendEventsUpTo(std::uint32_t sample);
  const TempoSegment& segmentAt(double sample) const;
  double beatsAt(double sample) const;
  double sampleAtBeat(double beat) const;
  std::int64_t passBeats() const;

  std::unique_ptr<TvSoundFontSynth> synth_;              // the one synthesizer, or none
  TvProgramSynths programSynths_;                        // owned instrument fonts
  std::array<std::unique_ptr<TvSoundFontSynth>, kChannels> channelSynths_;  // per channel, over programSynths
  std::array<std::uint8_t, kChannels> programs_{};
  bool perChannel_ = false;
  std::array<float, kChannels> channelVolume_{};
  std::vector<PreparedEvent> events_;
  std::uint32_t nextEvent_ = 0;
  double position_ = 0.0;          // samples of the song, advanced by the tempo factor
  std::uint32_t positionInt_ = 0;  // its truncation
  float tempoFactor_ = 1.0f;
  std::uint32_t totalSamples_ = 0;  // the song plus one second for the last notes to ring
  float duration_ = 0.0f;
  std::vector<TempoSegment> segments_;
  std::uint16_t division_ = kMidiDefaultDivision;
  std::uint32_t beatsPerBar_ = kMidiDefaultBeatsPerBar;
  std::int64_t beatBase_ = 0;  // whole beats of earlier passes, so beats keep counting across loops
};
