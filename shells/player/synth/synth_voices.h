#pragma once
// The bank of synthesizer voices that plays the 16 MIDI channels of a song:
// voice allocation and stealing, per-channel patch and volume, and block
// rendering through the shared effects. Its output depends only on the calls made.

#include <cstdint>

#include "shells/player/synth/synth_effects.h"
#include "shells/player/synth/synth_patch.h"
#include "shells/player/synth/synth_voice.h"

inline constexpr int kSynthMaxVoices = 64;
inline constexpr int kSynthChannels = 16;
inline constexpr std::int32_t kSynthDefaultVoiceLimit = 16;
inline constexpr float kSynthDefaultSampleRate = 44100.0f;
inline constexpr std::int32_t kSynthDefaultBlockFrames = 1470;
inline constexpr float kSynthMostChannelVolume = 4.0f;

struct TvSynthVoices {
  TvSynthVoice voice[kSynthMaxVoices];
  std::int32_t voiceLimit = kSynthDefaultVoiceLimit;  // only the first voiceLimit voices play
  const TvSynthPatch* channelPatch[kSynthChannels] = {};  // null: the channel plays nothing
  float channelVolume[kSynthChannels] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  float channelFrequency[kSynthChannels] = {};  // of the last note started, the next glide's origin
  TvSynthEffects effects;
  float sampleRate = kSynthDefaultSampleRate;
  std::int32_t blockFrames = kSynthDefaultBlockFrames;  // largest block rendered at once
  std::uint32_t serial = 1;  // counts voice starts

  // Sets the bank up afresh; the only call that allocates. A block size of 0
  // or less gives 1470 frames, a sample rate of 0 or less 44100 Hz.
  void init(float rate, std::int32_t frames);
  void setVoiceLimit(std::int32_t limit);
  // The patch must outlive its use by the bank.
  void setChannelPatch(std::int32_t channel, const TvSynthPatch* patch);
  void setChannelVolume(std::int32_t channel, float volume);
  // Pan is -1 to 1, or kSynthNoPan for the patch's own.
  void noteOn(std::int32_t channel, std::int32_t note, float velocity, float pan);
  // Plays the note on the channel's held voice when that voice has the
  // channel's patch (legato); otherwise starts a new voice.
  void noteOnMono(std::int32_t channel, std::int32_t note, float velocity, float pan);
  void noteOff(std::int32_t channel, std::int32_t note);
  // A negative channel releases every channel.
  void releaseChannel(std::int32_t channel);
  TvSynthVoice* heldVoice(std::int32_t channel);
  std::int32_t activeVoices() const;
  // Writes `frames` stereo frames, in pieces of at most blockFrames.
  void render(float* left, float* right, std::int32_t frames);

 private:
  TvSynthVoice& allocate();
  void renderBlock(float* left, float* right, std::int32_t frames);
};
