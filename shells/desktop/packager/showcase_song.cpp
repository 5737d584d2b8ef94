// tavlo-showcase-song OUT: writes the sample game's music, "theme.music.mid": four
// bars at 120 bpm of bass, a plucked arpeggio, kick and hats, one program per
// channel (0 to 3), which the game's "theme.music.json" maps to synth patches.
// The build runs it so that the song is made from this code, never stored.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/files/atomic_file.h"
#include "test-support/smf_writer.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 1;

constexpr std::uint16_t kTicksPerBeat = 480;
constexpr std::uint32_t kQuarterAt120Bpm = 500000;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 4;
constexpr int kEighth = kTicksPerBeat / 2;
constexpr int kQuietVelocity = 70;
constexpr int kVelocity = 100;

constexpr int kBassChannel = 0;
constexpr int kLeadChannel = 1;
constexpr int kKickChannel = 2;
constexpr int kHatChannel = 3;
constexpr int kKickKey = 36;
constexpr int kHatKey = 42;

// One chord a bar (C, A minor, F, G): its bass note and the arpeggio above it.
struct Chord {
  int bass;
  int arpeggio[4];
};
constexpr Chord kChords[kBars] = {
    {36, {60, 64, 67, 72}},
    {33, {57, 60, 64, 69}},
    {29, {53, 57, 60, 65}},
    {31, {55, 59, 62, 67}},
};

struct Note {
  int tick;
  int channel;
  int key;
  int velocity;
  int length;
};

struct Event {
  int tick;
  bool on;
  int channel;
  int key;
  int velocity;
};

std::vector<Note> composeNotes() {
  std::vector<Note> notes;
  for (int bar = 0; bar < kBars; ++bar) {
    const int barStart = bar * kBeatsPerBar * kTicksPerBeat;
    const Chord& chord = kChords[bar];
    notes.push_back({barStart, kBassChannel, chord.bass, kVelocity, 2 * kTicksPerBeat});
    notes.push_back({barStart + 2 * kTicksPerBeat, kBassChannel, chord.bass, kVelocity, 2 * kTicksPerBeat});
    for (int step = 0; step < 2 * kBeatsPerBar; ++step) {
      const int tick = barStart + step * kEighth;
      notes.push_back({tick, kLeadChannel, chord.arpeggio[step % 4], step % 2 == 0 ? kVelocity : kQuietVelocity,
                       kEighth});
      if (step % 2 == 1) notes.push_back({tick, kHatChannel, kHatKey, kQuietVelocity, kEighth / 2});
    }
    for (int beat = 0; beat < kBeatsPerBar; beat += 2) {
      notes.push_back({barStart + beat * kTicksPerBeat, kKickChannel, kKickKey, kVelocity, kEighth});
    }
  }
  return notes;
}

std::vector<std::uint8_t> writeSong() {
  std::vector<Event> events;
  for (const Note& note : composeNotes()) {
    events.push_back({note.tick, true, note.channel, note.key, note.velocity});
    events.push_back({note.tick + note.length, false, note.channel, note.key, 0});
  }
  // In time order, a note's end before the next note's start at the same tick.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
  });

  tavlo_test::SmfTrack track;
  track.tempo(0, kQuarterAt120Bpm).timeSignature(0, kBeatsPerBar, 2);
  for (int channel : {kBassChannel, kLeadChannel, kKickChannel, kHatChannel}) track.programChange(0, channel, channel);
  int now = 0;
  for (const Event& event : events) {
    const auto delta = static_cast<std::uint32_t>(event.tick - now);
    if (event.on) track.noteOn(delta, event.channel, event.key, event.velocity);
    else track.noteOff(delta, event.channel, event.key);
    now = event.tick;
  }
  track.endOfTrack(static_cast<std::uint32_t>(std::max(0, kBars * kBeatsPerBar * kTicksPerBeat - now)));
  return tavlo_test::writeSmf(kTicksPerBeat, {track}, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavlo-showcase-song OUT\n");
    return kUsageExit;
  }
  const std::vector<std::uint8_t> song = writeSong();
  if (!tavlo_files::replaceFileAtomically(argv[1], song)) {
    std::fprintf(stderr, "tavlo-showcase-song: cannot write %s\n", argv[1]);
    return kFailureExit;
  }
  return 0;
}
