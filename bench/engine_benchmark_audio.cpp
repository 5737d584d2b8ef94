// Audio per tick block, from games that start their sounds and music in script:
// many looping sounds on the exact path and resampled at pitch 1.5; a General MIDI
// song holding 16 channels of 8-note chords (128 voices, checked every measured tick)
// over Debian's TimGM6mb font served as the project's General MIDI font, alone and
// under 64 sounds; a 32-channel tracker module; a stereo Ogg Vorbis stream; and the
// cost of creating a MIDI music's decoder over that font and over 16 instrument fonts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "bench/engine_scenario.h"
#include "engine/engine.h"
#include "engine/midi_decoder.h"
#include "engine/music_assets.h"
#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"
#include "platform/files/bounded_read.h"

namespace {

constexpr const char* kGeneralMidiFontFile = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr std::uint64_t kLargestFont = std::uint64_t{64} << 20;
constexpr int kRate = 44100;
constexpr int kSoundSeconds = 1;
constexpr double kToneHz = 440.0;
constexpr double kToneLevel = 0.25;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kPercent = 100;
constexpr std::string_view kPlaySong = "def start():\n    world.spawn(music=Music('song', loop=True))\n";

// The song: 16 channels, each an 8-note chord every beat, 120 beats at 120 bpm.
constexpr int kMidiChannels = 16;
constexpr int kDrumChannel = 9;
constexpr int kChordNotes = 8;
constexpr int kExpectedVoices = kMidiChannels * kChordNotes;
constexpr int kDivision = 480;
constexpr int kSongBeats = 120;
constexpr int kVelocity = 90;
constexpr int kLowestRoot = 40;
constexpr int kRootSpan = 24;
constexpr int kChordStep = 3;
// TimGM6mb programs whose notes hold one voice each for as long as they are held.
constexpr int kHeldPrograms[kMidiChannels - 1] = {16, 17, 22, 29, 30, 33, 40, 41, 42, 56, 57, 61, 65, 71, 73};
// The kit's longest-ringing hits, cymbals mostly.
constexpr int kDrumKeys[kChordNotes] = {46, 49, 51, 52, 53, 57, 58, 59};

constexpr int kTrackerChannels = 32;
constexpr int kTrackerRows = 64;
constexpr int kTrackerLowestNote = 25;  // C-2
constexpr int kTrackerNoteSpan = 48;
constexpr int kOggSeconds = 4;
constexpr int kDrumBank = 128;
constexpr std::size_t kFontNameBuffer = 32;

const std::vector<std::uint8_t>& generalMidiFont() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> read;
    if (tavlo_files::readFileBounded(kGeneralMidiFontFile, kLargestFont, read) != tavlo_files::ReadOutcome::Read) read.clear();
    return read;
  }();
  return bytes;
}

// One second of a mono 16-bit tone at the engine's rate.
std::vector<std::uint8_t> toneWav() {
  std::vector<double> samples(kRate * kSoundSeconds);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = kToneLevel * std::sin(kTwoPi * kToneHz * i / kRate);
  return tavlo_test::writeWav(samples);
}

int chordKey(int channel, int beat, int note) {
  if (channel == kDrumChannel) return kDrumKeys[note];
  return kLowestRoot + (channel * 5 + beat * 7) % kRootSpan + note * kChordStep;
}

// Each beat every channel releases its chord and strikes the next, so at least 128
// voices are always wanted and the decoder's limit of 128 holds the count there;
// chords held throughout would not do, as drum hits die away within seconds.
std::vector<std::uint8_t> chordSong() {
  std::vector<tavlo_test::SmfTrack> tracks(kMidiChannels);
  for (int channel = 0, program = 0; channel < kMidiChannels; ++channel) {
    tavlo_test::SmfTrack& track = tracks[channel];
    if (channel != kDrumChannel) track.programChange(0, channel, kHeldPrograms[program++]);
    for (int beat = 0; beat < kSongBeats; ++beat) {
      for (int note = 0; note < kChordNotes; ++note) {
        if (beat > 0) track.noteOff(note == 0 ? kDivision : 0, channel, chordKey(channel, beat - 1, note));
      }
      for (int note = 0; note < kChordNotes; ++note) track.noteOn(0, channel, chordKey(channel, beat, note), kVelocity);
    }
    track.endOfTrack(kDivision);
  }
  return tavlo_test::writeSmf(kDivision, tracks);
}

std::string spawnSounds(int count, int pitchPercent) {
  return "    for i in range(" + std::to_string(count) + "):\n        world.spawn(sound=Sound('tone', loop=True, pitch=" +
         std::to_string(pitchPercent / static_cast<double>(kPercent)) + "))\n";
}

// The voices of the MIDI music playing, or a text saying why they are not 128.
std::string holds128Voices(const Engine& engine) {
  int voices = 0;
  for (const auto& [entity, music] : engine.world.musics) {
    if (const auto* midi = dynamic_cast<const TvMidiDecoder*>(engine.getMusicDecoder(entity))) {
      voices += midi->activeVoiceCount();
    }
  }
  if (voices == kExpectedVoices) return {};
  return "the MIDI music holds " + std::to_string(voices) + " voices, not " + std::to_string(kExpectedVoices);
}

bool needGeneralMidiFont(benchmark::State& state) {
  if (!generalMidiFont().empty()) return true;
  state.SkipWithError("TimGM6mb.sf2 is not installed (package timgm6mb-soundfont)");
  return false;
}

// S looping sounds at a pitch in percent (100 takes the exact path).
void BM_AudioSounds(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.files["tone.wav"] = toneWav();
  project.script("def start():\n" + spawnSounds(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_AudioSounds)
    ->ArgNames({"sounds", "pitch%"})
    ->ArgsProduct({{16, 64, 256}, {100, 150}})
    ->Apply(tavlo_bench::scenarioTicks);

// The 128-voice song over the General MIDI font, under S exact-path sounds.
void BM_AudioMidi128Voices(benchmark::State& state) {
  if (!needGeneralMidiFont(state)) return;
  tavlo_bench::ScenarioProject project;
  project.files[kTvGeneralMidiSoundFont] = generalMidiFont();
  project.files["song.mid"] = chordSong();
  project.files["tone.wav"] = toneWav();
  project.script(std::string(kPlaySong) + spawnSounds(static_cast<int>(state.range(0)), kPercent));
  project.checkTick = holds128Voices;
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_AudioMidi128Voices)->ArgName("sounds")->Arg(0)->Arg(64)->Apply(tavlo_bench::scenarioTicks);

// A 32-channel module, every channel playing a looped note on every row.
void BM_AudioTracker32Channels(benchmark::State& state) {
  tavlo_test::XmFixture module;
  module.channels = kTrackerChannels;
  tavlo_test::XmPattern& pattern = module.patterns[0];
  pattern.rows = kTrackerRows;
  pattern.cells.resize(static_cast<std::size_t>(kTrackerRows) * kTrackerChannels);
  for (int row = 0; row < kTrackerRows; ++row) {
    for (int channel = 0; channel < kTrackerChannels; ++channel) {
      const int note = kTrackerLowestNote + (row * 5 + channel * 7) % kTrackerNoteSpan;
      pattern.cells[static_cast<std::size_t>(row * kTrackerChannels + channel)] = {static_cast<std::uint8_t>(note), 1};
    }
  }
  tavlo_bench::ScenarioProject project;
  project.files["song.xm"] = tavlo_test::writeXm(module);
  project.script(kPlaySong);
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_AudioTracker32Channels)->Apply(tavlo_bench::scenarioTicks);

void BM_AudioOggStereo(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.files["song.ogg"] =
      tavlo_test::writeOggVorbis(tavlo_test::sineSamples(kRate * kOggSeconds, 2, kRate, kToneHz, static_cast<float>(kToneLevel)), 2, kRate);
  project.script(kPlaySong);
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_AudioOggStereo)->Apply(tavlo_bench::scenarioTicks);

// Every tick the script starts the song on a new entity and destroys it at once, so
// scriptUs is the cost of making its decoder: 0 over the General MIDI font (a copy of
// the font loaded once), 1 over one instrument font per program and the drum kit
// (each loaded, then copied for its channel).
void BM_MidiDecoderCreation(benchmark::State& state) {
  tavlo_bench::ScenarioProject project;
  project.files["song.mid"] = chordSong();
  if (state.range(0) == 0) {
    if (!needGeneralMidiFont(state)) return;
    project.files[kTvGeneralMidiSoundFont] = generalMidiFont();
  } else {
    const auto fontName = [](int program) {
      char name[kFontNameBuffer];
      std::snprintf(name, sizeof name, kTvInstrumentSoundFontFormat, program, ".sf2");
      return std::string(name);
    };
    for (int program : kHeldPrograms) project.files[fontName(program)] = tavlo_test::writeSf2({0, program});
    project.files[fontName(kTvDrumKitProgram)] = tavlo_test::writeSf2({kDrumBank, 0});
  }
  project.script("def update():\n    world.destroy(world.spawn(music=Music('song')))\n");
  tavlo_bench::runScenario(state, project);
}
BENCHMARK(BM_MidiDecoderCreation)->ArgName("instrumentFonts")->Arg(0)->Arg(1)->Apply(tavlo_bench::scenarioTicks);

}  // namespace
