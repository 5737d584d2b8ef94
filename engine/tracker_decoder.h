#pragma once
// Plays tracker modules (every format libxmp reads) as music. libxmp plays; this
// decoder adds the engine's beat model on top: a beat is 24 tracker ticks and a bar
// 4 beats, and a row map built once from the order list and the patterns lets
// scripts jump to a beat or a bar.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/music_decoder.h"

class TvTrackerDecoder final : public TvMusicDecoder {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMaxChannels = 64;
  static constexpr int kTicksPerBeat = 24;
  static constexpr int kBeatsPerBar = 4;

  TvTrackerDecoder(const void* bytes, std::size_t length);
  ~TvTrackerDecoder() override;
  TvTrackerDecoder(const TvTrackerDecoder&) = delete;
  TvTrackerDecoder& operator=(const TvTrackerDecoder&) = delete;

  // False when libxmp could not load or start the module: it then plays nothing.
  bool loaded() const { return loaded_; }

  int render(float* out, int frames) override;
  void seekStart() override;
  int sampleRate() override { return kSampleRate; }
  float duration() override { return duration_; }
  void setLoop(bool) override {}
  int channelCount() override { return channels_; }
  float channelVolume(int channel) override;
  void setChannelVolume(int channel, float volume) override;
  int beat() override;
  int bar() override;
  int beatsPerBar() override { return loaded_ ? kBeatsPerBar : -1; }
  float phase() override;
  int framesToBeat(int ticksPerSecond) override;
  void seekBeat(int beat) override;
  void seekBar(int bar) override;
  float tempo() override { return tempoFactor_; }
  void setTempo(float factor) override;
  int bpm() override;

 private:
  struct RowEntry {
    std::int64_t startTick;
    std::int32_t order;
    std::int32_t row;
  };

  void buildRowMap();
  double tickPosition() const;
  void forgetPlayedTick();

  void* context_ = nullptr;  // the libxmp context, or none when loading failed
  bool loaded_ = false;
  float duration_ = 0.0f;
  std::int32_t channels_ = 0;
  std::array<float, kMaxChannels> channelVolume_{};
  float tempoFactor_ = 1.0f;
  std::vector<std::int16_t> pcm_;  // the last tracker tick's stereo samples
  std::int32_t pcmFrames_ = 0;
  std::int32_t pcmRead_ = 0;
  std::int64_t ticksPlayed_ = -1;
  std::vector<RowEntry> rows_;
  std::int64_t passTicks_ = 0;
  // libxmp never stops on its own: it loops and counts the loops. The count seen at
  // the first tick after a start or seek is the base; a rise over it is the end.
  int loopCountBase_ = -1;
  bool ended_ = false;
};
