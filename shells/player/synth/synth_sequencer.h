#pragma once
// The 16-channel sequencer of a synth song: turns the song's MIDI events into
// voice operations at frame accuracy, loops the song on its bar grid, follows
// the playback speed and keeps the beat position that games read.

#include <cstdint>
#include <vector>

#include "shells/player/synth/synth_patch.h"
#include "shells/player/synth/synth_song.h"
#include "shells/player/synth/synth_voices.h"

inline constexpr float kSynthSlowestTempo = 0.01f;
inline constexpr float kSynthFastestTempo = 8.0f;

struct SynthSequencer {
  SynthSequencer(const TvSynthSong& song, TvSynthVoices& voices, float sampleRate);
  SynthSequencer(const SynthSequencer&) = delete;
  SynthSequencer& operator=(const SynthSequencer&) = delete;

  std::vector<TvSynthPatch> patches;  // one per song program; the bank points into it
  const TvSynthSong& song;
  TvSynthVoices& voices;
  float sampleRate;
  float tempo = 1.0f;
  std::vector<std::uint64_t> eventFrames;  // at speed 1
  std::uint64_t nextEvent = 0;
  double playhead = 0.0;  // frames at speed 1
  std::uint64_t endFrame = 0;
  double loopFrames = 0.0;
  double loopBeats = 0.0;
  std::int32_t loops = 0;
  bool looping = false;
  float pan[kSynthChannels] = {};
  float bend[kSynthChannels] = {};  // semitones
  float controllerVolume[kSynthChannels] = {};
  float gameVolume[kSynthChannels] = {};
  std::int32_t lastNote[kSynthChannels] = {};
  std::int32_t program[kSynthChannels] = {};  // index into patches, -1 before a program change

  // Back to the beginning: channel state, event frames and loop length afresh.
  void start();
  // Renders frames into left and right; false once nothing plays any more.
  bool render(float* left, float* right, std::int32_t frames);
  bool finished() const;
  void seekBeats(double beats);
  // Stores the factor clamped to the speed range; returns it limited above only.
  float setTempo(float factor);
  void setGameVolume(int channel, float volume);

  double beatPosition() const;
  std::int32_t beat() const;
  std::int32_t bar() const;
  std::int32_t beatsPerBar() const;
  float phase() const;
  std::int32_t bpm() const;
  std::int32_t framesToBeat(int frameRate) const;

  // Time conversions along the song's tempo list.
  double secondsAtTick(double tick) const;
  double beatsAtSeconds(double seconds) const;
  double framesAtTick(double tick) const { return sampleRate * secondsAtTick(tick); }

 private:
  void dispatch(std::size_t index);
  void noteOn(int channel, int note, int velocity);
  void noteOff(std::size_t index, int channel, int note);
  bool releaseWaits(std::size_t index, int channel) const;
  bool channelPlaysDrums(int channel) const;
  double ticksPerBeat() const;
};
