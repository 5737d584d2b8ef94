// tavlo-pack-sounds SPEC OUTDIR: makes the sounds of a shipped asset pack from
// the lines of its text SPEC, so that the pack's audio is made by Tavlo's own
// code at build time and never stored:
//   sfx NAME PRESET SEED        a sound effect of the synthesiser's preset
//                               (0 pickup … 6 blip) drawn with SEED: NAME.wav
//   song NAME BPM CHORD...      a synth song of bass, arpeggio, kick and hats
//                               over one chord a bar: NAME.music.mid and
//                               NAME.music.json naming its patches
//   module NAME CHORD...        the same progression as a four-channel
//                               tracker module: NAME.mod
// A chord is a root from C to B, "#" for sharp, and "m" for minor ("Am", "F#").
// Blank lines and lines that begin with "#" are skipped.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/sound/sfx_params.h"
#include "platform/files/atomic_file.h"
#include "test-support/smf_writer.h"
#include "test-support/tracker_writer.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 1;
constexpr unsigned kPresets = 7;

constexpr std::uint16_t kTicksPerBeat = 480;
constexpr int kBeatsPerBar = 4;
constexpr int kEighth = kTicksPerBeat / 2;
constexpr int kVelocity = 100;
constexpr int kQuietVelocity = 70;
constexpr int kBassChannel = 0;
constexpr int kLeadChannel = 1;
constexpr int kKickChannel = 2;
constexpr int kHatChannel = 3;
constexpr int kKickKey = 36;
constexpr int kHatKey = 42;
// Amiga periods of the octave from C-2; a module's notes are periods.
constexpr std::uint16_t kPeriods[12] = {428, 404, 381, 360, 340, 320, 302, 285, 269, 254, 240, 226};

struct Chord {
  int root = 0;  // semitones above C
  bool minor = false;
};

bool readChord(const std::string& word, Chord* chord) {
  static const std::string kNames = "C D EF G A B";
  const size_t at = word.empty() ? std::string::npos : kNames.find(word[0]);
  if (at == std::string::npos || word[0] == ' ') return false;
  chord->root = static_cast<int>(at);
  size_t i = 1;
  if (i < word.size() && word[i] == '#') {
    chord->root = (chord->root + 1) % 12;
    ++i;
  }
  chord->minor = i < word.size() && word[i] == 'm';
  if (chord->minor) ++i;
  return i == word.size();
}

// The chord's notes from its root: root, third, fifth, octave.
std::vector<int> tones(const Chord& chord) {
  return {0, chord.minor ? 3 : 4, 7, 12};
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (tavlo_files::replaceFileAtomically(path.c_str(), bytes)) return true;
  std::fprintf(stderr, "tavlo-pack-sounds: cannot write %s\n", path.c_str());
  return false;
}

std::vector<std::uint8_t> song(int bpm, const std::vector<Chord>& chords) {
  struct Event {
    int tick;
    bool on;
    int channel;
    int key;
    int velocity;
  };
  std::vector<Event> events;
  const auto note = [&events](int tick, int channel, int key, int velocity, int length) {
    events.push_back({tick, true, channel, key, velocity});
    events.push_back({tick + length, false, channel, key, 0});
  };
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const int start = static_cast<int>(bar) * kBeatsPerBar * kTicksPerBeat;
    const int bass = 36 + chords[bar].root;
    const std::vector<int> arpeggio = tones(chords[bar]);
    note(start, kBassChannel, bass, kVelocity, 2 * kTicksPerBeat);
    note(start + 2 * kTicksPerBeat, kBassChannel, bass, kVelocity, 2 * kTicksPerBeat);
    for (int step = 0; step < 2 * kBeatsPerBar; ++step) {
      const int tick = start + step * kEighth;
      note(tick, kLeadChannel, 60 + chords[bar].root + arpeggio[step % 4], step % 2 == 0 ? kVelocity : kQuietVelocity,
           kEighth);
      if (step % 2 == 1) note(tick, kHatChannel, kHatKey, kQuietVelocity, kEighth / 2);
    }
    for (int beat = 0; beat < kBeatsPerBar; beat += 2) note(start + beat * kTicksPerBeat, kKickChannel, kKickKey, kVelocity, kEighth);
  }
  // In time order, a note's end before the next note's start at the same tick.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
  });
  tavlo_test::SmfTrack track;
  track.tempo(0, static_cast<std::uint32_t>(60000000 / bpm)).timeSignature(0, kBeatsPerBar, 2);
  for (int channel : {kBassChannel, kLeadChannel, kKickChannel, kHatChannel}) track.programChange(0, channel, channel);
  int now = 0;
  for (const Event& event : events) {
    const auto delta = static_cast<std::uint32_t>(event.tick - now);
    if (event.on) track.noteOn(delta, event.channel, event.key, event.velocity);
    else track.noteOff(delta, event.channel, event.key);
    now = event.tick;
  }
  track.endOfTrack();
  return tavlo_test::writeSmf(kTicksPerBeat, {track}, 0);
}

std::string songPatches(int bpm, size_t bars) {
  return "{\n  \"programs\": {\n"
         "    \"0\": {\"name\": \"bass\", \"patch\": \"sub_bass\"},\n"
         "    \"1\": {\"name\": \"arpeggio\", \"patch\": \"pluck\"},\n"
         "    \"2\": {\"name\": \"kick\", \"patch\": \"kick\"},\n"
         "    \"3\": {\"name\": \"hats\", \"patch\": \"hat\"}\n"
         "  },\n  \"grid\": {\"written_bpm\": " + std::to_string(bpm) + ", \"bars\": " + std::to_string(bars) + "}\n}\n";
}

// One pattern a chord: the root on channel 0 each half bar, the arpeggio on
// channel 1 every other row, a high accent on channel 2 each beat.
std::vector<std::uint8_t> module(const std::vector<Chord>& chords) {
  tavlo_test::ModFixture fixture;
  fixture.orders.clear();
  fixture.patterns.clear();
  for (size_t p = 0; p < chords.size(); ++p) {
    tavlo_test::ModPattern pattern;
    const std::vector<int> arpeggio = tones(chords[p]);
    for (int row = 0; row < tavlo_test::kModRows; ++row) {
      if (row % 32 == 0) pattern.cells[row][0] = {static_cast<std::uint16_t>(kPeriods[chords[p].root] * 2), 1, 0, 0};
      if (row % 4 == 0) {
        const int tone = chords[p].root + arpeggio[(row / 4) % 4];
        pattern.cells[row][1] = {static_cast<std::uint16_t>(kPeriods[tone % 12] / (tone >= 12 ? 2 : 1)), 1, 0, 0};
      }
      if (row % 16 == 8) pattern.cells[row][2] = {kPeriods[0] / 2, 1, 0x0C, 24};
    }
    fixture.patterns.push_back(pattern);
    fixture.orders.push_back(static_cast<std::uint8_t>(p));
  }
  return tavlo_test::writeMod(fixture);
}

bool chordsOf(std::istringstream& words, std::vector<Chord>* chords) {
  std::string word;
  while (words >> word) {
    Chord chord;
    if (!readChord(word, &chord)) return false;
    chords->push_back(chord);
  }
  return !chords->empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavlo-pack-sounds SPEC OUTDIR\n");
    return kUsageExit;
  }
  std::ifstream spec(argv[1]);
  if (!spec) {
    std::fprintf(stderr, "tavlo-pack-sounds: cannot read %s\n", argv[1]);
    return kFailureExit;
  }
  const std::string out = argv[2];
  std::string line;
  int number = 0;
  while (std::getline(spec, line)) {
    ++number;
    std::istringstream words(line);
    std::string kind;
    std::string name;
    if (!(words >> kind) || kind[0] == '#') continue;
    bool good = static_cast<bool>(words >> name);
    if (good && kind == "sfx") {
      unsigned preset = 0;
      unsigned long long seed = 0;
      good = (words >> preset >> seed) && preset < kPresets;
      if (good) {
        tvu::sound::Dice dice(seed);
        const tvu::sound::SfxParams params = tvu::sound::makePreset(preset, dice);
        if (!write(out + "/" + name + ".wav", tvu::sound::generateWav(params, seed))) return kFailureExit;
      }
    } else if (good && kind == "song") {
      int bpm = 0;
      std::vector<Chord> chords;
      good = (words >> bpm) && bpm >= 40 && bpm <= 300 && chordsOf(words, &chords);
      if (good) {
        const std::string patches = songPatches(bpm, chords.size());
        if (!write(out + "/" + name + ".music.mid", song(bpm, chords)) ||
            !write(out + "/" + name + ".music.json", std::vector<std::uint8_t>(patches.begin(), patches.end()))) {
          return kFailureExit;
        }
      }
    } else if (good && kind == "module") {
      std::vector<Chord> chords;
      good = chordsOf(words, &chords);
      if (good && !write(out + "/" + name + ".mod", module(chords))) return kFailureExit;
    } else {
      good = false;
    }
    if (!good) {
      std::fprintf(stderr, "tavlo-pack-sounds: %s:%d: cannot read the line\n", argv[1], number);
      return kFailureExit;
    }
  }
  return 0;
}
