// Event dispatch, looping, seeking and the beat clock of a synth song.

#include "shells/player/synth/synth_sequencer.h"

#include <algorithm>
#include <cmath>

#include "shells/player/synth/synth_midi.h"
#include "shells/player/synth/synth_saturate.h"

namespace {

// Plays a song's MIDI events into the voice bank and keeps a musical clock beside it. start()
// turns event ticks into frames at speed 1 and works out the loop length. render() then moves one
// playhead over those frames, dispatching each event it has reached before it asks the voices for
// the next stretch of samples. Tempo only changes how far the playhead moves per output frame, so
// the beat queries, which read the playhead and the loop count, need no correction for speed.
// Seeking moves the same playhead and replays the channel settings that come before it.
constexpr std::uint8_t kControllerVolume = 7;
constexpr std::uint8_t kControllerPan = 10;
constexpr float kPanCentre = 63.5f;
constexpr float kMidiMaxValue = 127.0f;
constexpr int kBendCentre = 8192;
constexpr int kBendDataScale = 128;
constexpr float kBendRangeSemitones = 12.0f;
constexpr double kSecondsPerMicrosecond = 1e-6;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMicrosecondsPerMinute = 60000000.0;
constexpr std::int32_t kUnsetBpm = 120;
constexpr std::int32_t kNoNote = -1;
constexpr std::int32_t kNoProgram = -1;

}  // namespace

SynthSequencer::SynthSequencer(const TvSynthSong& s, TvSynthVoices& v, float rate)
    : song(s), voices(v), sampleRate(rate) {
  start();
}

double SynthSequencer::ticksPerBeat() const { return midiEffectiveDivision(song.division); }

std::int32_t SynthSequencer::beatsPerBar() const {
  // Zero means the song gives no bar length; the fallback also keeps bar() from dividing by zero.
  return song.beatsPerBar == 0 ? kMidiDefaultBeatsPerBar : song.beatsPerBar;
}

double SynthSequencer::secondsAtTick(double tick) const {
  const double perBeat = ticksPerBeat();
  double seconds = 0.0;
  double segmentTick = 0.0;
  double microseconds = kMidiDefaultTempo;
  for (const TvMidiTempo& t : song.tempos) {
    // Stopping here relies on the tempo list being in tick order.
    if (t.tick > tick) break;
    seconds += (t.tick - segmentTick) / perBeat * microseconds * kSecondsPerMicrosecond;
    segmentTick = t.tick;
    microseconds = t.microsecondsPerQuarter;
  }
  return seconds + (tick - segmentTick) / perBeat * microseconds * kSecondsPerMicrosecond;
}

// The inverse of secondsAtTick(), in beats: it takes whole segments off the time until the rest
// fits in one. In the example there, 1.6 seconds loses 1.0, and the remaining 0.6 is 480 ticks
// past tick 960, so beat 3.
double SynthSequencer::beatsAtSeconds(double seconds) const {
  const double perBeat = ticksPerBeat();
  double segmentTick = 0.0;
  double microseconds = kMidiDefaultTempo;
  for (const TvMidiTempo& t : song.tempos) {
    const double length = (t.tick - segmentTick) / perBeat * microseconds * kSecondsPerMicrosecond;
    if (seconds < length) break;
    seconds -= length;
    segmentTick = t.tick;
    microseconds = t.microsecondsPerQuarter;
  }
  // A tempo of 0 microseconds a beat lasts no time: the clock stands at its start.
  const double ticks = microseconds > 0.0 ? seconds / (microseconds * kSecondsPerMicrosecond) * perBeat : 0.0;
  return (segmentTick + ticks) / perBeat;
}

// Tempo and looping keep their values here, while volumes set by the game go back to 1.
void SynthSequencer::start() {
  loops = 0;
  nextEvent = 0;
  playhead = 0.0;
  for (int c = 0; c < kSynthChannels; ++c) {
    // Until a pan controller arrives, a voice takes its pan from its patch and note.
    pan[c] = kSynthNoPan;
    bend[c] = 0.0f;
    controllerVolume[c] = 1.0f;
    gameVolume[c] = 1.0f;
    lastNote[c] = kNoNote;
    program[c] = kNoProgram;
    voices.setChannelVolume(c, 1.0f);
  }
  // Built once: the bank keeps pointers into this list.
  if (patches.empty()) {
    for (const TvSynthProgram& p : song.programs) patches.push_back(synthPatch(p.patch));
    if (patches.empty()) patches.push_back(synthPatch(kSynthDefaultPatch));
  }
  eventFrames.resize(song.events.size());
  for (std::size_t i = 0; i < song.events.size(); ++i) {
    // Runs parallel to song.events, index for index; fractions of a frame are cut off.
    eventFrames[i] = saturateTo<std::uint64_t>(framesAtTick(song.events[i].tick));
  }
  endFrame = eventFrames.empty() ? 0 : eventFrames.back();

  const double ticksPerBar = static_cast<double>(beatsPerBar()) * ticksPerBeat();
  if (song.hasGrid && song.bars > 0) {
    loopFrames = framesAtTick(static_cast<double>(song.bars) * ticksPerBar);
  } else if (endFrame > 0 && ticksPerBar > 0.0) {
    const double lastTick = song.events.back().tick;
    // The added tick keeps the last event inside the loop. With 1920 ticks a bar, a last event at
    // tick 7679 gives 4 bars, but one at 7680, right on the bar line, gives 5.
    loopFrames = framesAtTick(std::ceil((lastTick + 1.0) / ticksPerBar) * ticksPerBar);
  } else {
    loopFrames = static_cast<double>(endFrame);
  }
  // Stays 0 when there is no loop, which turns off the wrapping in seekBeats().
  loopBeats = loopFrames > 0.0 ? beatsAtSeconds(loopFrames / sampleRate) : 0.0;
}

bool SynthSequencer::channelPlaysDrums(int channel) const {
  const std::int32_t p = program[channel];
  // The size check matters even for an accepted program: patches may hold a default entry that
  // song.programs lacks.
  return p >= 0 && static_cast<std::size_t>(p) < song.programs.size() &&
         synthIsDrumPatch(song.programs[static_cast<std::size_t>(p)].patch);
}

void SynthSequencer::noteOn(int channel, int note, int velocity) {
  const float pitch = static_cast<float>(note) + bend[channel];
  // The bank takes a whole note number, and the exact pitch follows below: note 60 bent by 0.4
  // starts as 60 and is then set to 60.4.
  const auto rounded = static_cast<std::int32_t>(std::lround(pitch));
  const float level = static_cast<float>(velocity) / kMidiMaxValue;
  if (!song.monoChannels[channel] || channelPlaysDrums(channel)) {
    voices.noteOn(channel, rounded, level, pan[channel]);
  } else {
    voices.noteOnMono(channel, rounded, level, pan[channel]);
  }
  if (TvSynthVoice* held = voices.heldVoice(channel)) held->setPitch(pitch);
  // Remembered without the bend, so that a later bend replaces the earlier one instead of adding
  // to it.
  lastNote[channel] = note;
}

// A note-on of the same channel at the same frame lets the note run on into it.
bool SynthSequencer::releaseWaits(std::size_t index, int channel) const {
  const std::uint64_t frame = eventFrames[index];
  for (std::size_t j = index + 1; j < song.events.size() && eventFrames[j] == frame; ++j) {
    const TvMidiEvent& e = song.events[j];
    if (synthMidiChannel(e) != channel) continue;
    if (synthStartsNote(e)) return true;
    // A program change ahead of the next note means the old note must not run on into it.
    if (synthMidiKind(e) == kSynthMidiProgramChange) return false;
  }
  return false;
}

void SynthSequencer::noteOff(std::size_t index, int channel, int note) {
  // A waiting release is dropped, not postponed: the note-on at the same frame takes over. Drums
  // are released regardless.
  if (channelPlaysDrums(channel) || !releaseWaits(index, channel)) voices.noteOff(channel, note);
  // Only the latest note is forgotten; the end of an older one leaves bends working on the newer.
  if (lastNote[channel] == note) lastNote[channel] = kNoNote;
}

void SynthSequencer::dispatch(std::size_t index) {
  const TvMidiEvent& e = song.events[index];
  if (e.status >= kSynthMidiSystem) return;
  const int channel = synthMidiChannel(e);
  if (synthStartsNote(e)) {
    noteOn(channel, e.data1, e.data2);
    return;
  }
  if (synthEndsNote(e)) {
    noteOff(index, channel, e.data1);
    return;
  }
  switch (synthMidiKind(e)) {
    case kSynthMidiController:
      if (e.data1 == kControllerPan) {
        // Maps 0 to -1 and 127 to 1.
        pan[channel] = (static_cast<float>(e.data2) - kPanCentre) / kPanCentre;
      } else if (e.data1 == kControllerVolume) {
        controllerVolume[channel] = static_cast<float>(e.data2) / kMidiMaxValue;
        // Song and game volume are stored apart and multiplied, so changing one never loses the
        // other.
        voices.setChannelVolume(channel, controllerVolume[channel] * gameVolume[channel]);
      }
      break;
    case kSynthMidiProgramChange:
      // A program without a patch is ignored, and the channel keeps its previous one.
      if (e.data1 < patches.size()) {
        program[channel] = e.data1;
        voices.setChannelPatch(channel, &patches[e.data1]);
      }
      break;
    case kSynthMidiPitchBend: {
      // Joins two 7-bit halves, high part in data2. With data2 96 and data1 0 this is 12288, which
      // is 4096 above centre, or 6 semitones up.
      const int value = e.data2 * kBendDataScale + e.data1;
      bend[channel] = static_cast<float>(value - kBendCentre) / kBendCentre * kBendRangeSemitones;
      TvSynthVoice* held = voices.heldVoice(channel);
      if (held != nullptr && lastNote[channel] >= 0) {
        held->setPitch(static_cast<float>(lastNote[channel]) + bend[channel]);
      }
      break;
    }
    default:
      break;  // aftertouch, channel pressure
  }
}

bool SynthSequencer::render(float* left, float* right, std::int32_t frames) {
  const std::size_t eventCount = song.events.size();
  std::int32_t done = 0;
  while (done < frames) {
    const bool wraps = looping && loopFrames > 0.0;
    if (wraps && playhead >= loopFrames) {
      // Subtracting, rather than setting 0, carries any overshoot into the next pass so the loop
      // keeps time.
      playhead -= loopFrames;
      nextEvent = 0;
      if (loops < INT32_MAX) ++loops;
    }
    while (nextEvent < eventCount && static_cast<double>(eventFrames[nextEvent]) <= playhead) {
      dispatch(nextEvent++);
    }
    const std::int32_t left_to_do = frames - done;
    double chunk = left_to_do;
    if (wraps) chunk = std::min(chunk, (loopFrames - playhead) / tempo);
    if (nextEvent < eventCount) chunk = std::min(chunk, (static_cast<double>(eventFrames[nextEvent]) - playhead) / tempo);
    // At least one frame, or the loop could stall. At tempo 2 an event 101 frames ahead gives 50
    // frames, then 0.5 raised to 1, so the event comes one song frame late.
    const std::int32_t count = std::clamp(saturateTo<std::int32_t>(std::trunc(chunk)), 1, left_to_do);
    voices.render(left + done, right + done, count);
    playhead += static_cast<double>(tempo) * count;
    done += count;
  }
  if (looping || nextEvent < eventCount || playhead < static_cast<double>(endFrame)) return true;
  return voices.activeVoices() > 0;
}

bool SynthSequencer::finished() const {
  if (looping) return false;
  return nextEvent >= song.events.size() && playhead >= static_cast<double>(endFrame) && voices.activeVoices() == 0;
}

void SynthSequencer::seekBeats(double beats) {
  double x = beats;
  if (loopBeats > 0.0) {
    // With a loop of 16 beats, beat 37 becomes pass 2, beat 5, and beat -3 becomes pass -1, beat
    // 13.
    const double passes = std::floor(x / loopBeats);
    loops = saturateTo<std::int32_t>(passes);
    x -= passes * loopBeats;
    // An infinite or not-a-number request lands at the start of the loop.
    if (!std::isfinite(x)) x = 0.0;
  }
  const double tick = std::trunc(ticksPerBeat() * std::max(0.0, x));
  const double target = static_cast<double>(saturateTo<std::uint64_t>(std::ceil(framesAtTick(tick))));
  voices.releaseChannel(-1);
  for (int c = 0; c < kSynthChannels; ++c) {
    bend[c] = 0.0f;
    lastNote[c] = kNoNote;
  }
  playhead = target;
  nextEvent = 0;
  const std::size_t eventCount = song.events.size();
  while (nextEvent < eventCount && static_cast<double>(eventFrames[nextEvent]) < target) {
    const TvMidiEvent& e = song.events[nextEvent];
    const std::uint8_t kind = synthMidiKind(e);
    // Patches, pans and volumes have to match the new place, but skipped notes must not sound;
    // bends stay centred from the reset above.
    if (e.status < kSynthMidiSystem && (kind == kSynthMidiController || kind == kSynthMidiProgramChange)) {
      dispatch(nextEvent);
    }
    ++nextEvent;
  }
}

float SynthSequencer::setTempo(float factor) {
  // Zero, negative and not-a-number factors all store the slowest tempo, so render() never divides
  // by zero. A factor of 0 stores 0.01 yet returns 0.
  tempo = factor >= kSynthSlowestTempo ? std::min(factor, kSynthFastestTempo) : kSynthSlowestTempo;
  return std::min(factor, kSynthFastestTempo);
}

void SynthSequencer::setGameVolume(int channel, float volume) {
  if (channel < 0 || channel >= kSynthChannels) return;
  // Written so that a value that is not a number becomes silence too.
  gameVolume[channel] = volume > 0.0f ? volume : 0.0f;
  voices.setChannelVolume(channel, gameVolume[channel] * controllerVolume[channel]);
}

double SynthSequencer::beatPosition() const {
  // Counts on across loops: pass 2 of a 16-beat loop, 5 beats in, is beat 37.
  return static_cast<double>(loops) * loopBeats + beatsAtSeconds(playhead / sampleRate);
}

std::int32_t SynthSequencer::beat() const {
  const double position = beatPosition();
  return position < 0.0 ? 0 : saturateTo<std::int32_t>(std::floor(position));
}

std::int32_t SynthSequencer::bar() const { return beat() / beatsPerBar(); }

float SynthSequencer::phase() const {
  const double position = beatPosition();
  // The negated test also catches a position that is not a number.
  if (!(position >= 0.0) || !std::isfinite(position)) return 0.0f;
  return static_cast<float>(position - std::floor(position));
}

std::int32_t SynthSequencer::bpm() const {
  if (song.hasGrid) return song.writtenBpm;
  if (song.tempos.empty()) return kUnsetBpm;
  // Only the first tempo counts: 500000 gives 120. A tempo of 0 divides to infinity, which reads
  // as 0 and makes framesToBeat() return -1.
  return saturateTo<std::int32_t>(std::round(kMicrosecondsPerMinute / song.tempos.front().microsecondsPerQuarter));
}

std::int32_t SynthSequencer::framesToBeat(int frameRate) const {
  const double position = beatPosition();
  if (frameRate <= 0 || !(position >= 0.0)) return -1;
  const double perMinute = bpm();
  if (perMinute <= 0.0) return -1;
  // At the slowest tempo the countdown runs as if at normal speed.
  const double speed = tempo > kSynthSlowestTempo ? tempo : 1.0;
  const double fraction = std::isfinite(position) ? position - std::floor(position) : 0.0;
  // At 60 frames a second, 120 bpm and position 3.25, 0.75 of a beat is 22.5 frames, so 23.
  // Exactly on a beat the answer is a whole beat, 30.
  return saturateTo<std::int32_t>(
      std::ceil(frameRate * (1.0 - fraction) * kSecondsPerMinute / (perMinute * speed)));
}
