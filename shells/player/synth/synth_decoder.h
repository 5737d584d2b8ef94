#pragma once
// The music decoder of the synthesised music kind: a synth song played by the
// player's own voices through the engine's music decoder interface.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/music_decoder.h"
#include "shells/player/synth/synth_sequencer.h"
#include "shells/player/synth/synth_song.h"
#include "shells/player/synth/synth_voices.h"

inline constexpr int kSynthDecoderMostVoices = kSynthMaxVoices;

class TvSynthDecoder final : public TvMusicDecoder {
 public:
  // Takes the song over; the voice count is held to 1 to 64.
  TvSynthDecoder(TvSynthSong song, std::uint32_t sampleRate, int voiceCount);
  ~TvSynthDecoder() override = default;

  int render(float* out, int frames) override;
  void seekStart() override;
  int sampleRate() override;
  float duration() override;
  void setLoop(bool loop) override;
  int channelCount() override;
  float channelVolume(int channel) override;
  void setChannelVolume(int channel, float volume) override;
  int beat() override;
  int bar() override;
  int beatsPerBar() override;
  float phase() override;
  int framesToBeat(int ticksPerSecond) override;
  void seekBeat(int beat) override;
  void seekBar(int bar) override;
  float tempo() override;
  void setTempo(float factor) override;
  int bpm() override;

  const TvSynthSong& song() const { return *song_; }
  SynthSequencer& sequencer() { return sequencer_; }
  TvSynthVoices& voices() { return *voices_; }

 private:
  void setUpVoices();

  std::unique_ptr<TvSynthSong> song_;  // on the heap so the sequencer's reference stays put
  std::unique_ptr<TvSynthVoices> voices_;
  SynthSequencer sequencer_;
  std::uint32_t sampleRate_;
  std::int32_t voiceLimit_;
  std::vector<float> left_;
  std::vector<float> right_;
  bool finished_ = false;
};
