// A music decoder for tests that plays a ramp in chunks of a chosen size and
// records the Engine's loop flags and seeks, and what the music and decoder tests
// share: their sample rate and MIDI constants, file text as bytes and the peak of
// rendered samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio_format.h"
#include "engine/music_decoder.h"

inline constexpr int kRate = 44100;
inline constexpr int kDivision = 480;
inline constexpr int kDrumBank = 128;
inline constexpr int kFadeFrames = 2048;  // released and killed notes are gone after this

inline std::vector<std::uint8_t> text(std::string_view words) { return {words.begin(), words.end()}; }

inline float peak(const std::vector<float>& samples) {
  float level = 0.0f;
  for (float sample : samples) level = std::max(level, std::fabs(sample));
  return level;
}

inline float peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float level = 0.0f;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) level = std::max(level, std::fabs(samples[i]));
  return level;
}

// Plays `length` frames whose left is frame / 1024 and right its negative,
// handing out at most `chunk` frames a call.
class RampDecoder : public TvMusicDecoder {
 public:
  RampDecoder(int length, int chunk) : length_(length), chunk_(chunk) {}

  int render(float* out, int frames) override {
    const int count = std::min({frames, chunk_, length_ - cursor_});
    for (int i = 0; i < count; ++i, ++cursor_) {
      out[2 * i] = static_cast<float>(cursor_) / 1024.0f;
      out[2 * i + 1] = -static_cast<float>(cursor_) / 1024.0f;
    }
    return std::max(count, 0);
  }
  void seekStart() override {
    cursor_ = 0;
    ++seeks;
  }
  void setLoop(bool loop) override { loops.push_back(loop); }
  int sampleRate() override { return kAudioSampleRate; }
  float duration() override { return static_cast<float>(length_) / kAudioSampleRate; }
  int channelCount() override { return 0; }
  float channelVolume(int) override { return 0; }
  void setChannelVolume(int, float) override {}
  int beat() override { return 0; }
  int bar() override { return 0; }
  int beatsPerBar() override { return 4; }
  float phase() override { return 0; }
  int framesToBeat(int) override { return 0; }
  void seekBeat(int) override {}
  void seekBar(int) override {}
  float tempo() override { return 1; }
  void setTempo(float) override {}
  int bpm() override { return -1; }

  int seeks = 0;
  std::vector<bool> loops;

 private:
  int length_;
  int chunk_;
  int cursor_ = 0;
};
