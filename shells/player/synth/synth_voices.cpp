// The voice bank: set-up, channel state, allocation and block rendering.

#include "shells/player/synth/synth_voices.h"

#include <algorithm>

#include "shells/player/synth/synth_math.h"

namespace {

// Turns note calls into sounding voices and mixes them down to stereo. The channel setters just
// store a patch or volume; a note call looks that state up, picks a voice and starts it, and
// rendering walks the voices below voiceLimit. Each active voice is written to one shared mono
// buffer and added to the dry output and the send buses before the next overwrites it; the effects
// then run once per block. init must come first, because it sizes the buffers and clears the
// channel patches.
inline constexpr std::int32_t kHighestNote = 127;
// A held voice is always kept over a released one when a voice must be stolen.
inline constexpr float kHeldScoreBonus = 10.0f;
inline constexpr float kPriorityFloor = 0.25f;
// Sends at or below this are not mixed into the buses.
inline constexpr float kSendThreshold = 0.0001f;

bool validChannel(std::int32_t channel) { return channel >= 0 && channel < kSynthChannels; }
bool validNote(std::int32_t note) { return note >= 0 && note <= kHighestNote; }

float stealScore(const TvSynthVoice& voice) {
  const float level = voice.patch != nullptr ? voice.patch->level * voice.patch->gain : 0.0f;
  const float priority = voice.patch != nullptr ? voice.patch->priority : 0.0f;
  const float score = voice.ampEnv.value * voice.velocity * level * (priority + kPriorityFloor);
  return voice.gate != 0 ? score + kHeldScoreBonus : score;
}

}  // namespace

void TvSynthVoices::init(float rate, std::int32_t frames) {
  sampleRate = rate > 0.0f ? rate : kSynthDefaultSampleRate;
  blockFrames = frames > 0 ? frames : kSynthDefaultBlockFrames;
  const auto size = static_cast<std::size_t>(blockFrames);
  effects.voiceBuffer.assign(size, 0.0f);
  effects.reverbBus.assign(size, 0.0f);
  effects.delayBus.assign(size, 0.0f);
  for (int c = 0; c < kSynthChannels; ++c) {
    channelPatch[c] = nullptr;
    channelVolume[c] = 1.0f;
    channelFrequency[c] = 0.0f;
  }
  for (TvSynthVoice& v : voice) v.clear();
  effects.setUp(sampleRate);
  serial = 1;
}

void TvSynthVoices::setVoiceLimit(std::int32_t limit) {
  limit = std::min(std::max(limit, 1), kSynthMaxVoices);
  // The other loops stop at voiceLimit, so a voice left sounding above it would freeze and resume
  // if the limit rose again. These voices are cut at once, with no release.
  for (int i = limit; i < kSynthMaxVoices; ++i) voice[i].clear();
  voiceLimit = limit;
}

// Sounding voices keep the patch pointer they hold; the new patch counts from the next note.
// Volume differs: renderBlock reads it afresh, so it also changes notes already sounding.
void TvSynthVoices::setChannelPatch(std::int32_t channel, const TvSynthPatch* patch) {
  if (validChannel(channel)) channelPatch[channel] = patch;
}

void TvSynthVoices::setChannelVolume(std::int32_t channel, float volume) {
  if (validChannel(channel)) channelVolume[channel] = std::min(std::max(volume, 0.0f), kSynthMostChannelVolume);
}

// A voice still fading after its release counts as active, so it is taken by score and not as a
// free one. Equal scores go to the lower index. The caller must clear the result, since a stolen
// voice comes back still sounding.
TvSynthVoice& TvSynthVoices::allocate() {
  for (int i = 0; i < voiceLimit; ++i) {
    if (!voice[i].active()) return voice[i];
  }
  int quietest = 0;
  float lowest = stealScore(voice[0]);
  for (int i = 1; i < voiceLimit; ++i) {
    const float score = stealScore(voice[i]);
    if (score < lowest) {
      lowest = score;
      quietest = i;
    }
  }
  return voice[quietest];
}

void TvSynthVoices::noteOn(std::int32_t channel, std::int32_t note, float velocity, float pan) {
  if (!validChannel(channel) || !validNote(note) || channelPatch[channel] == nullptr) return;
  TvSynthVoice& v = allocate();
  v.clear();
  // The glide origin is read here, before channelFrequency is overwritten below. After note 60,
  // note 67 gets the frequency of 60 as its origin; the first note after init gets 0, which means
  // no glide.
  v.start(TvSynthVoiceStart{.patch = channelPatch[channel],
                            .note = note,
                            .velocity = velocity,
                            .serial = serial,
                            .channel = channel,
                            .sampleRate = sampleRate,
                            .glideOrigin = channelFrequency[channel],
                            .pan = pan});
  ++serial;
  channelFrequency[channel] = synth_math::noteFrequency(static_cast<float>(note));
}

void TvSynthVoices::noteOnMono(std::int32_t channel, std::int32_t note, float velocity, float pan) {
  if (!validChannel(channel) || !validNote(note)) return;
  TvSynthVoice* held = heldVoice(channel);
  // A null channel patch differs from the held voice's patch and so ends in noteOn, which drops
  // the note.
  if (held == nullptr || held->patch != channelPatch[channel]) {
    noteOn(channel, note, velocity, pan);
    return;
  }
  held->legato(note, velocity, pan);
  channelFrequency[channel] = synth_math::noteFrequency(static_cast<float>(note));
}

void TvSynthVoices::noteOff(std::int32_t channel, std::int32_t note) {
  for (int i = 0; i < voiceLimit; ++i) {
    TvSynthVoice& v = voice[i];
    // The loop goes on after a match: if the same note was started twice, one note-off releases
    // both voices.
    if (v.gate != 0 && v.channel == channel && v.note == note) v.release();
  }
}

void TvSynthVoices::releaseChannel(std::int32_t channel) {
  for (int i = 0; i < voiceLimit; ++i) {
    TvSynthVoice& v = voice[i];
    if (v.gate != 0 && (channel < 0 || v.channel == channel)) v.release();
  }
}

TvSynthVoice* TvSynthVoices::heldVoice(std::int32_t channel) {
  for (int i = 0; i < voiceLimit; ++i) {
    TvSynthVoice& v = voice[i];
    if (v.gate != 0 && v.channel == channel && v.active()) return &v;
  }
  return nullptr;
}

std::int32_t TvSynthVoices::activeVoices() const {
  std::int32_t count = 0;
  for (int i = 0; i < voiceLimit; ++i) count += voice[i].active() ? 1 : 0;
  return count;
}

void TvSynthVoices::render(float* left, float* right, std::int32_t frames) {
  if (frames <= 0) return;
  // A bank that was never set up has no work buffers: it plays silence.
  if (effects.voiceBuffer.size() < static_cast<std::size_t>(blockFrames)) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    return;
  }
  for (std::int32_t done = 0; done < frames;) {
    // With blocks of 1470, a call for 4000 frames renders 1470, 1470 and 1060; the work buffers
    // hold no more than one block.
    const std::int32_t n = std::min(blockFrames, frames - done);
    renderBlock(left + done, right + done, n);
    done += n;
  }
}

void TvSynthVoices::renderBlock(float* left, float* right, std::int32_t frames) {
  float* mono = effects.voiceBuffer.data();
  float* reverb = effects.reverbBus.data();
  float* delay = effects.delayBus.data();
  std::fill(left, left + frames, 0.0f);
  std::fill(right, right + frames, 0.0f);
  std::fill(reverb, reverb + frames, 0.0f);
  std::fill(delay, delay + frames, 0.0f);

  for (int i = 0; i < voiceLimit; ++i) {
    TvSynthVoice& v = voice[i];
    if (!v.active()) continue;
    v.render(mono, frames);
    const float volume = channelVolume[validChannel(v.channel) ? v.channel : 0];
    for (std::int32_t f = 0; f < frames; ++f) {
      left[f] += mono[f] * v.gainLeft * volume;
      right[f] += mono[f] * v.gainRight * volume;
    }
    const float reverbSend = v.patch != nullptr ? v.patch->reverbSend : 0.0f;
    const float delaySend = v.patch != nullptr ? v.patch->delaySend : 0.0f;
    if (reverbSend * volume > kSendThreshold || delaySend * volume > kSendThreshold) {
      for (std::int32_t f = 0; f < frames; ++f) {
        reverb[f] += mono[f] * reverbSend * volume;
        delay[f] += mono[f] * delaySend * volume;
      }
    }
  }

  // Runs even when no voice is active, so reverb and echoes can ring on after the last note.
  effects.process(left, right, reverb, delay, frames);
}
