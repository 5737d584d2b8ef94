// The MIDI music decoder: event scheduling at the song's tempo factor, the beat
// arithmetic over tempo segments, and seeking.

#include "engine/midi_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/music_numbers.h"

namespace {

// The voice limit of one synth that plays all the channels; with a synth for each channel, the
// smaller limit below holds for each of them.
constexpr int kMaxVoicesOneSynth = 128;
constexpr int kMaxVoicesPerChannel = 32;
constexpr float kPitchRangeSemitones = 24.0f;
constexpr float kUnityGainDb = 0.0f;
constexpr double kMicrosecondsPerSecond = 1000000.0;
// Taken off before rounding up, so that a value a hair above a whole number, such as 4.0000000001,
// gives 4 and not 5.
constexpr double kRoundingSlack = 0.000000001;
constexpr double kMicrosecondsPerMinute = 60000000.0;
constexpr std::uint8_t kStatusKindMask = 0xF0;
constexpr std::uint8_t kChannelMask = 0x0F;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kController = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kSystem = 0xF0;
constexpr float kMaxVelocity = 127.0f;
constexpr int kPitchWheelMask = 0x3FFF;

// Song samples that `ticks` last at a fixed tempo. 480 ticks at division 480 and 500000
// microseconds a quarter are half a second, so half of kSampleRate.
double samplesFor(double ticks, double microsecondsPerQuarter, double division) {
  return microsecondsPerQuarter * (ticks / division) / kMicrosecondsPerSecond * TvMidiDecoder::kSampleRate;
}

// A channel message holds its kind in the high four bits and its channel in the low four: 0x93 is
// a note-on for channel 3.
std::uint8_t channelOf(std::uint8_t status) { return status & kChannelMask; }
std::uint8_t kindOf(std::uint8_t status) { return status & kStatusKindMask; }

}  // namespace

// One synth plays all the channels. It is prepared before build, which already sends it the events
// at time 0. Without a synth the timing is still built and playback is silent.
TvMidiDecoder::TvMidiDecoder(std::unique_ptr<TvSoundFontSynth> synth, const TvMidiFile& midi)
    : synth_(std::move(synth)) {
  if (synth_) prepare(*synth_);
  build(midi);
}

// Each channel gets its own copy of the synth for its program. The instances in the map do not
// play themselves; they stay as sources for the copies that later program changes need.
TvMidiDecoder::TvMidiDecoder(TvProgramSynths programSynths, const TvMidiFile& midi)
    : programSynths_(std::move(programSynths)), perChannel_(true) {
  for (auto& [key, instance] : programSynths_) {
    if (instance) prepare(*instance);
  }
  std::array<std::uint8_t, kChannels> lastProgram{};
  // A later change overwrites an earlier one, so a channel starts from the last program the song
  // gives it, or 0 without any. Program changes sent during playback then replace that copy.
  for (const TvMidiEvent& event : midi.events) {
    if (kindOf(event.status) == kProgramChange) lastProgram[channelOf(event.status)] = event.data1;
  }
  for (int channel = 0; channel < kChannels; ++channel) {
    const std::uint8_t key = channel == kDrumChannel ? kDrumKitKey : lastProgram[channel];
    const auto found = programSynths_.find(key);
    // A channel whose program has no synth stays null, and its notes are skipped.
    if (found != programSynths_.end() && found->second) channelSynths_[channel] = preparedCopy(*found->second);
  }
  build(midi);
}

TvMidiDecoder::~TvMidiDecoder() = default;

// Brings an instance to the decoder's settings; run on the given synths, on every copy and after
// every reset. `perChannel_` must be set before, as it picks the voice limit.
void TvMidiDecoder::prepare(TvSoundFontSynth& instance) const {
  instance.setOutput(kSampleRate, kUnityGainDb);
  instance.setMaxVoices(perChannel_ ? kMaxVoicesPerChannel : kMaxVoicesOneSynth);
  for (int channel = 0; channel < kChannels; ++channel) instance.channelSetPitchRange(channel, kPitchRangeSemitones);
  instance.channelSetPresetNumber(kDrumChannel, 0, true);
}

std::unique_ptr<TvSoundFontSynth> TvMidiDecoder::preparedCopy(const TvSoundFontSynth& instance) const {
  std::unique_ptr<TvSoundFontSynth> copy = instance.copy();
  if (copy) prepare(*copy);
  return copy;
}

// Works out the timing once: a sample time for each event, and the tempo segments that turn
// samples into beats and back. The volumes come first because the events sent at the end already
// use them.
void TvMidiDecoder::build(const TvMidiFile& midi) {
  channelVolume_.fill(1.0f);
  division_ = midiEffectiveDivision(midi.division);
  // A bar of 0 beats would be a divisor in the bar arithmetic, so it is replaced here.
  beatsPerBar_ = midi.beatsPerBar == 0 ? kMidiDefaultBeatsPerBar : midi.beatsPerBar;
  const double division = division_;

  duration_ = midiFileDuration(midi);
  // Adds one second after the song's duration, at normal tempo.
  totalSamples_ = tvToUint32(static_cast<double>(duration_ * static_cast<float>(kSampleRate)) + kSampleRate);

  events_.reserve(midi.events.size());
  std::size_t tempoIndex = 0;
  double tempo = kMidiDefaultTempo;
  std::uint32_t tempoTick = 0;
  double accumulated = 0.0;
  for (const TvMidiEvent& event : midi.events) {
    // One pass over both lists, which relies on events and tempos being in tick order. A tempo
    // change on the event's own tick is applied before it.
    while (tempoIndex < midi.tempos.size() && midi.tempos[tempoIndex].tick <= event.tick) {
      const TvMidiTempo& change = midi.tempos[tempoIndex++];
      // Closes the stretch played at the old tempo. With division 480, a change from 500000 to
      // 250000 at tick 960 adds 1 second, and an event at tick 1440 falls at 1.25 seconds.
      accumulated += samplesFor(change.tick - tempoTick, tempo, division);
      tempoTick = change.tick;
      tempo = change.microsecondsPerQuarter;
    }
    const double sample = samplesFor(event.tick - tempoTick, tempo, division) + accumulated;
    events_.push_back({tvToUint32(sample), event.status, event.data1, event.data2});
  }

  // The first segment starts at tick 0, so the list is not empty after build and every later
  // position has a segment.
  segments_.push_back({0, 0.0, kMidiDefaultTempo});
  for (const TvMidiTempo& change : midi.tempos) {
    // beatsAt divides by this value, so a 0 must not get into the segments.
    if (change.microsecondsPerQuarter == 0) continue;
    TempoSegment& last = segments_.back();
    if (change.tick > last.tick) {
      const double start = last.startSample + samplesFor(change.tick - last.tick, last.microsecondsPerQuarter, division);
      segments_.push_back({change.tick, start, change.microsecondsPerQuarter});
    } else {
      // A change on the same tick replaces the tempo instead of adding an empty segment, which
      // keeps ticks and start samples rising for the binary searches.
      last.microsecondsPerQuarter = change.microsecondsPerQuarter;
    }
  }

  // Events at time 0 are sent once, here; the first render goes on after them.
  sendEventsUpTo(0);
}

// Lists the melodic programs a song needs, each once, in the order they first come up.
std::vector<std::uint8_t> TvMidiDecoder::collectPrograms(const TvMidiFile& midi) {
  std::vector<std::uint8_t> programs;
  const auto add = [&programs](std::uint8_t program) {
    if (std::find(programs.begin(), programs.end(), program) == programs.end()) programs.push_back(program);
  };
  // General MIDI starts every channel on program 0: a channel that sounds a note
  // before any program change needs that instrument, or it plays silence.
  std::array<bool, kChannels> programSet{};
  for (const TvMidiEvent& event : midi.events) {
    const std::uint8_t channel = channelOf(event.status);
    if (kindOf(event.status) == kProgramChange) {
      programSet[channel] = true;
      // The drum channel's program changes choose a drum kit, which plays from the kit's own font.
      if (channel != kDrumChannel) add(event.data1);
    } else if (kindOf(event.status) == kNoteOn && event.data2 != 0 && channel != kDrumChannel &&
               !programSet[channel]) {
      // Marks the channel so that its later notes do not ask for program 0 again.
      programSet[channel] = true;
      add(0);
    }
  }
  return programs;
}

// Note-offs count too, but controllers or program changes alone do not make the drum channel used.
bool TvMidiDecoder::usesDrumChannel(const TvMidiFile& midi) {
  return std::any_of(midi.events.begin(), midi.events.end(), [](const TvMidiEvent& event) {
    return event.status == (kNoteOff | kDrumChannel) || event.status == (kNoteOn | kDrumChannel);
  });
}

void TvMidiDecoder::sendEvent(const PreparedEvent& event) {
  // System messages carry no channel; their low four bits would be mistaken for one.
  if (event.status >= kSystem) return;
  const std::uint8_t channel = channelOf(event.status);
  const std::uint8_t kind = kindOf(event.status);
  if (kind == kProgramChange) {
    programs_[channel] = event.data1;
    if (!perChannel_) {
      if (synth_) synth_->channelSetPresetNumber(channel, event.data1, channel == kDrumChannel);
      return;
    }
    const std::uint8_t key = channel == kDrumChannel ? kDrumKitKey : event.data1;
    const auto found = programSynths_.find(key);
    // Without a synth for the new program the channel keeps the one it has.
    if (found == programSynths_.end() || !found->second) return;
    // The old instance goes, together with the notes it was sounding.
    channelSynths_[channel] = preparedCopy(*found->second);
    return;
  }
  TvSoundFontSynth* instance = perChannel_ ? channelSynths_[channel].get() : synth_.get();
  if (!instance) return;
  // A channel's own synth is played on its channel 0, whichever song channel it serves.
  const int synthChannel = perChannel_ ? 0 : channel;
  if (kind == kNoteOn && event.data2 != 0) {
    if (channelVolume_[channel] > 0.0f) {
      // The volume is applied as the note starts, so a later change leaves sounding notes as they
      // are. Velocity 100 at volume 0.5 gives about 0.39.
      instance->channelNoteOn(synthChannel, event.data1, event.data2 / kMaxVelocity * channelVolume_[channel]);
    }
  } else if (kind == kNoteOn || kind == kNoteOff) {
    // A note-on with velocity 0 means note-off in MIDI, so both end up here.
    instance->channelNoteOff(synthChannel, event.data1);
  } else if (kind == kController) {
    instance->channelMidiControl(synthChannel, event.data1, event.data2);
  } else if (kind == kPitchBend) {
    // Two 7-bit halves, the high one in data2: 64 and 0 give 8192, the wheel's centre.
    instance->channelSetPitchWheel(synthChannel, ((event.data2 << 7) | (event.data1 & 0x7F)) & kPitchWheelMask);
  }
}

// Sends each event due at or before `sample` and moves `nextEvent_` past it, so a second call with
// the same sample sends nothing more.
void TvMidiDecoder::sendEventsUpTo(std::uint32_t sample) {
  while (nextEvent_ < events_.size() && events_[nextEvent_].sample <= sample) sendEvent(events_[nextEvent_++]);
}

// Renders in chunks that end where the next event is due, and returns the frames rendered: fewer
// than asked at the song's end, 0 after it.
int TvMidiDecoder::render(float* out, int frames) {
  if (frames <= 0 || positionInt_ >= totalSamples_) return 0;
  // Leaves silence where no synth plays and in the frames past the song's end.
  std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  const double factor = tempoFactor_;
  std::int64_t remaining = frames;
  while (remaining > 0) {
    sendEventsUpTo(positionInt_);
    std::int64_t chunk = remaining;
    if (nextEvent_ < events_.size()) {
      // Positions count song samples while chunks count output frames: an event 1000 samples ahead
      // is 500 frames away at factor 2.
      const double untilEvent = std::trunc((events_[nextEvent_].sample - static_cast<double>(positionInt_)) / factor);
      if (untilEvent > 0) chunk = std::min<std::int64_t>(remaining, static_cast<std::int64_t>(untilEvent));
    }
    if (position_ + chunk * factor > totalSamples_) {
      // Shortens the chunk to the frames that still fit before the end; when not even one fits,
      // rendering stops.
      chunk = static_cast<std::int64_t>(std::trunc((totalSamples_ - position_) / factor));
      if (chunk <= 0) break;
    }
    const int count = static_cast<int>(chunk);
    if (perChannel_) {
      for (auto& instance : channelSynths_) {
        if (instance) instance->renderFloat(out, count, true);
      }
    } else if (synth_) {
      synth_->renderFloat(out, count, false);
    }
    out += 2 * chunk;
    // The fraction is kept so that it adds up over chunks: 3 frames at factor 1.5 move from 0 to
    // 4.5, and events are compared with 4.
    position_ = std::min(position_ + chunk * factor, static_cast<double>(totalSamples_));
    positionInt_ = static_cast<std::uint32_t>(position_);
    remaining -= chunk;
  }
  return static_cast<int>(frames - remaining);
}

int TvMidiDecoder::activeVoiceCount() const {
  int voices = synth_ ? synth_->activeVoiceCount() : 0;
  for (const auto& instance : channelSynths_) {
    if (instance) voices += instance->activeVoiceCount();
  }
  return voices;
}

void TvMidiDecoder::resetSynths() {
  programs_.fill(0);
  const auto resetOne = [this](std::unique_ptr<TvSoundFontSynth>& instance) {
    if (!instance) return;
    instance->reset();
    prepare(*instance);
  };
  resetOne(synth_);
  // The map's instances are reset as well, since later program changes copy them.
  for (auto& [key, instance] : programSynths_) resetOne(instance);
  for (auto& instance : channelSynths_) resetOne(instance);
}

void TvMidiDecoder::seekStart() {
  // Must be read before the position is cleared below.
  const double played = beatsAt(position_);
  // Adds the finished pass in whole bars, so the beat count goes on over a repeat and still starts
  // on a bar: 15.5 beats played, at 4 a bar, add 16.
  if (played > 0) beatBase_ += beatsPerBar_ * static_cast<std::int64_t>(std::ceil(played / beatsPerBar_ - kRoundingSlack));
  nextEvent_ = 0;
  position_ = 0.0;
  positionInt_ = 0;
  resetSynths();
  // The reset wiped what the events at time 0 had set, so they are sent again after it.
  sendEventsUpTo(0);
}

// Splits the beat into whole passes and a place within one, so beats past the song's end wrap
// round. With 16 beats a pass, beat 37 goes to beat 5 with a base of 32. Negative beats count as
// 0.
void TvMidiDecoder::seekBeat(int beat) {
  const std::int64_t wanted = std::max(beat, 0);
  const std::int64_t inPass = wanted % passBeats();
  beatBase_ = wanted - inPass;
  const double target = std::min(static_cast<double>(totalSamples_), sampleAtBeat(static_cast<double>(inPass)));
  resetSynths();
  // Controllers, programs and pitch bends before the target are made current; notes are not replayed.
  std::uint32_t index = 0;
  // Stops before events at the target itself; the next render sends those, notes included.
  for (; index < events_.size() && events_[index].sample < target; ++index) {
    const std::uint8_t kind = kindOf(events_[index].status);
    if (kind != kNoteOff && kind != kNoteOn) sendEvent(events_[index]);
  }
  nextEvent_ = index;
  position_ = target;
  positionInt_ = static_cast<std::uint32_t>(target);
}

void TvMidiDecoder::seekBar(int bar) {
  // Bars count from 0: bar 2 at 4 beats a bar is beat 8.
  seekBeat(bar < 1 ? 0 : tvToInt32Truncated(static_cast<double>(bar) * beatsPerBar_));
}

const TvMidiDecoder::TempoSegment& TvMidiDecoder::segmentAt(double sample) const {
  // Finds the first segment that starts after the sample; the one before it is in force. On a
  // boundary the later segment counts.
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), sample,
                                      [](double s, const TempoSegment& segment) { return s < segment.startSample; });
  return after == segments_.begin() ? segments_.front() : *(after - 1);
}

// The reverse of sampleAtBeat: samples to seconds, to ticks at the segment's tempo, to beats. One
// second into a segment at 500000 microseconds a quarter is 2 beats past its start.
double TvMidiDecoder::beatsAt(double sample) const {
  if (segments_.empty()) return 0.0;
  const TempoSegment& segment = segmentAt(sample);
  const double ticks = (sample - segment.startSample) / kSampleRate * kMicrosecondsPerSecond /
                           segment.microsecondsPerQuarter * division_ +
                       segment.tick;
  return ticks / division_;
}

double TvMidiDecoder::sampleAtBeat(double beat) const {
  const double tick = beat * division_;
  // Searches by tick, as the sample is not known yet. A beat after the last change is reckoned on
  // at the last tempo.
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                      [](double t, const TempoSegment& segment) { return t < segment.tick; });
  const TempoSegment& segment = after == segments_.begin() ? segments_.front() : *(after - 1);
  return segment.startSample + samplesFor(tick - segment.tick, segment.microsecondsPerQuarter, division_);
}

// The beats of one pass, its closing second included, rounded up to whole bars: 13.2 beats at 4 a
// bar give 16. At least one bar, as seekBeat takes a remainder by it.
std::int64_t TvMidiDecoder::passBeats() const {
  const double bars = std::ceil(beatsAt(totalSamples_) / beatsPerBar_ - kRoundingSlack);
  return static_cast<std::int64_t>(beatsPerBar_) * std::max<std::int64_t>(1, static_cast<std::int64_t>(bars));
}

// Counts on over repeats through `beatBase_`, which both seeks keep up to date.
int TvMidiDecoder::beat() { return tvToInt32Truncated(std::floor(beatsAt(position_) + static_cast<double>(beatBase_))); }

int TvMidiDecoder::bar() { return beat() / static_cast<int>(beatsPerBar_); }

float TvMidiDecoder::phase() {
  // At beat 6.25 the phase is 0.25.
  const double beats = beatsAt(position_) + static_cast<double>(beatBase_);
  return static_cast<float>(beats - std::floor(beats));
}

int TvMidiDecoder::framesToBeat(int ticksPerSecond) {
  if (ticksPerSecond <= 0) return -1;
  // A tempo at or below the floor would stretch the wait without bound, so the wait is reckoned at
  // normal tempo.
  const double factor = tempoFactor_ > kTvMusicTimingTempoFloor ? tempoFactor_ : 1.0;
  // Looks for the beat after the current one, so exactly on a beat the answer is a whole beat's
  // wait.
  const double nextBeat = sampleAtBeat(std::floor(beatsAt(position_)) + 1);
  // Half a second of song at factor 2 and 60 ticks a second is 15 ticks; a part of a tick counts
  // as a whole one.
  const double ticks = std::ceil(ticksPerSecond * ((nextBeat - position_) / kSampleRate / factor) - kRoundingSlack);
  return std::max(0, tvToInt32Truncated(ticks));
}

// The song's own tempo at this position, without the tempo factor: 500000 microseconds a quarter
// is 120.
int TvMidiDecoder::bpm() {
  if (segments_.empty()) return -1;
  const TempoSegment& segment = segmentAt(position_);
  if (segment.microsecondsPerQuarter == 0) return -1;
  return static_cast<int>(std::lround(kMicrosecondsPerMinute / segment.microsecondsPerQuarter));
}

float TvMidiDecoder::channelVolume(int channel) {
  return channel >= 0 && channel < kChannels ? channelVolume_[channel] : 0.0f;
}

void TvMidiDecoder::setChannelVolume(int channel, float volume) {
  if (channel < 0 || channel >= kChannels || std::isnan(volume)) return;
  channelVolume_[channel] = std::clamp(volume, 0.0f, 1.0f);
  // Volume 0 also stops the notes already sounding; any other volume only affects notes that start
  // later.
  if (channelVolume_[channel] > 0.0f) return;
  TvSoundFontSynth* instance = perChannel_ ? channelSynths_[channel].get() : synth_.get();
  if (instance) instance->channelNoteOffAll(perChannel_ ? 0 : channel);
}

void TvMidiDecoder::setTempo(float factor) {
  // `std::clamp` would let a NaN through, and it would then spoil the position in render.
  if (std::isnan(factor)) return;
  tempoFactor_ = std::clamp(factor, kTvMusicMinTempo, kTvMusicMaxTempo);
}
