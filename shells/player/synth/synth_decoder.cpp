// The synth music decoder's slots over its sequencer and voice bank.

#include "shells/player/synth/synth_decoder.h"

#include <algorithm>

#include "shells/player/synth/synth_midi.h"

namespace {

std::unique_ptr<TvSynthVoices> newVoices(std::uint32_t rate, std::int32_t limit) {
  auto voices = std::make_unique<TvSynthVoices>();
  voices->init(static_cast<float>(rate), kSynthDefaultBlockFrames);
  voices->setVoiceLimit(limit);
  return voices;
}

// A request for 0 or fewer voices becomes 1, and one for 100 becomes 64.
std::int32_t clampVoices(int count) { return std::clamp(count, 1, kSynthDecoderMostVoices); }

}  // namespace

// Members are initialised in the order the class declares them, so the song and the voices exist
// before the sequencer takes references to them. `voiceLimit_` is declared later and is not yet
// set when the voices are made, which is why the count is clamped twice.
TvSynthDecoder::TvSynthDecoder(TvSynthSong song, std::uint32_t rate, int voiceCount)
    : song_(std::make_unique<TvSynthSong>(std::move(song))),
      voices_(newVoices(rate, clampVoices(voiceCount))),
      sequencer_(*song_, *voices_, static_cast<float>(rate)),
      sampleRate_(rate),
      voiceLimit_(clampVoices(voiceCount)) {}

// Sets the existing object up again and does not replace it, because the sequencer holds a
// reference to it.
void TvSynthDecoder::setUpVoices() {
  voices_->init(static_cast<float>(sampleRate_), kSynthDefaultBlockFrames);
  voices_->setVoiceLimit(voiceLimit_);
}

// Writes `2 * frames` floats to `out`, left and right alternating. The block in which the song
// ends still counts as full; the next call returns 0 and leaves `out` untouched.
int TvSynthDecoder::render(float* out, int frames) {
  if (frames <= 0) return 0;
  const auto size = static_cast<std::size_t>(frames);
  // The buffers only grow, so repeated calls of the same size allocate once.
  if (left_.size() < size) {
    left_.resize(size);
    right_.resize(size);
  }
  if (finished_ || sequencer_.finished()) {
    finished_ = true;
    return 0;
  }
  const bool playing = sequencer_.render(left_.data(), right_.data(), frames);
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = left_[i];
    out[2 * i + 1] = right_[i];
  }
  if (!playing) finished_ = true;
  return frames;
}

// Clearing `finished_` is what lets `render` produce sound again after the song has ended.
void TvSynthDecoder::seekStart() {
  setUpVoices();
  sequencer_.start();
  finished_ = false;
}

int TvSynthDecoder::sampleRate() { return static_cast<int>(sampleRate_); }
float TvSynthDecoder::duration() { return song_->duration; }
void TvSynthDecoder::setLoop(bool loop) { sequencer_.looping = loop; }

// This is the highest channel that starts a note plus one, not the number of channels in use:
// notes on channels 0 and 9 alone give 10. A song without notes gives 0.
int TvSynthDecoder::channelCount() {
  int count = 0;
  for (const TvMidiEvent& e : song_->events) {
    if (synthStartsNote(e)) count = std::max(count, synthMidiChannel(e) + 1);
  }
  return count;
}

float TvSynthDecoder::channelVolume(int channel) {
  if (channel < 0 || channel >= kSynthChannels) return 0.0f;
  return sequencer_.gameVolume[channel];
}

void TvSynthDecoder::setChannelVolume(int channel, float volume) { sequencer_.setGameVolume(channel, volume); }
int TvSynthDecoder::beat() { return sequencer_.beat(); }
int TvSynthDecoder::bar() { return sequencer_.bar(); }
int TvSynthDecoder::beatsPerBar() { return sequencer_.beatsPerBar(); }
float TvSynthDecoder::phase() { return sequencer_.phase(); }
int TvSynthDecoder::framesToBeat(int ticksPerSecond) { return sequencer_.framesToBeat(ticksPerSecond); }
void TvSynthDecoder::seekBeat(int beat) { sequencer_.seekBeats(std::max(0, beat)); }

// Converts to beats with the sequencer's present bar length: bar 3 at four beats a bar is beat 12.
// Negative bars go to 0, and the product is taken in double so a large bar cannot overflow an int.
void TvSynthDecoder::seekBar(int bar) {
  sequencer_.seekBeats(static_cast<double>(sequencer_.beatsPerBar()) * std::max(0, bar));
}

float TvSynthDecoder::tempo() { return sequencer_.tempo; }
void TvSynthDecoder::setTempo(float factor) { sequencer_.setTempo(factor); }
int TvSynthDecoder::bpm() { return sequencer_.bpm(); }
