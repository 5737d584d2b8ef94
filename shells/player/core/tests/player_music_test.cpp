// Music in the player, over real packages and the real script compiler: which
// file and decoder a music name gets (the synthesised kind first), the voice
// count from the settings, the beats scripts read, and the same sound every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/midi_decoder.h"
#include "engine/vorbis_decoder.h"
#include "shells/player/core/script_compiler.h"
#include "shells/player/core/tests/player_fixture.h"
#include "shells/player/synth/synth_decoder.h"
#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"

namespace player_test {
namespace {

using tavlo_test::SmfTrack;
using tavlo_test::ZipWriter;

// Real packages holding generated songs are run through a Player with the real script compiler,
// and the decoder that results is examined. A test writes its game with writeGame, loads it with
// start and ticks it with run; only after a tick has run the script's start hook is there a
// decoder to look at. The `player` member is shared by these helpers, and the decoder pointers
// they give live no longer than it does. Song time follows the ticks at 30 a second, so at 120 bpm
// a beat lasts 15 frames.
constexpr int kDivision = 480;
// MIDI tempo is given in microseconds per quarter note: 60,000,000 / 500,000 = 120 beats a minute.
constexpr std::uint32_t kQuarterAt120Bpm = 500000;
// The patch numbers the synth decoder reports for program 0: 5 when the companion file asks for
// "sub_bass", 11 when nothing is said about the program.
constexpr std::uint8_t kSubBassPatch = 5;
constexpr std::uint8_t kDefaultPatch = 11;

const char* const kPlaysSong = "def start():\n    world.spawn(name='m', music=Music('song', loop=True))\n";

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Sixteen beats at 120 bpm: a note on every beat, program 0 on channel 0.
std::string song() {
  SmfTrack track;
  track.tempo(0, kQuarterAt120Bpm).programChange(0, 0, 0);
  // Times are deltas from the event before. Each note ends 480 ticks, one beat, after it starts,
  // and the next begins at once with delta 0. Pitches run from 48 to 59 and then start over.
  // Sixteen beats make 7680 ticks, or 8 seconds.
  for (int beat = 0; beat < 16; ++beat) track.noteOn(0, 0, 48 + beat % 12, 100).noteOff(kDivision, 0, 48 + beat % 12);
  return asText(tavlo_test::writeSmf(kDivision, {track.endOfTrack()}));
}

// 4410 mono samples at 44100 Hz make a tenth of a second, enough for tests that look only at which
// decoder was chosen.
std::string oggSong() {
  return asText(tavlo_test::writeOggVorbis(tavlo_test::sineSamples(4410, 1, 44100, 440.0, 0.5f), 1, 44100));
}

class PlayerMusic : public PlayerTest {
 protected:
  // A Tavlo Script game of these entries besides its settings.
  void writeGame(std::vector<std::pair<std::string, std::string>> entries,
                 const std::string& settings = kTavloScriptSettings) {
    ZipWriter zip;
    zip.add("settings.tavloproj", settings);
    for (const auto& [name, bytes] : entries) zip.add(name, bytes);
    writePackage(zip);
  }

  // Loads the package into a player with the real compiler; what loading printed.
  std::string start() {
    player = std::make_unique<Player>(base, uploader, compileGameScripts);
    return load(*player);
  }

  // Runs `ticks` ticks; what they printed on standard output.
  std::string run(int ticks) {
    testing::internal::CaptureStdout();
    for (int i = 0; i < ticks; ++i) player->updateFrame(TvInputData{});
    return testing::internal::GetCapturedStdout();
  }

  // The one music decoder playing, or null.
  TvMusicDecoder* decoder() {
    Engine& engine = *player->engine();
    // With several decoders there would be no single answer, so anything but exactly one gives
    // null and the caller's null check fails the test.
    if (engine.musicDecoderCount() != 1) return nullptr;
    for (const auto& [entity, music] : engine.world.musics) {
      if (TvMusicDecoder* playing = engine.getMusicDecoder(entity)) return playing;
    }
    return nullptr;
  }

  // The player was built on the fixture's folder and uploader. As a member it would otherwise live
  // on until the destructor, after the base class has torn down, so it is released first.
  void TearDown() override {
    player.reset();
    PlayerTest::TearDown();
  }

  std::unique_ptr<Player> player;
};

TEST_F(PlayerMusic, TheSynthesisedKindIsLookedForFirstWithItsCompanion) {
  const std::string subBass = R"({"programs": {"0": {"name": "low", "patch": "sub_bass"}}})";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::uint8_t patch;
  };
  // Both files of the first case hold the same song, so the decoder's type is what tells which one
  // was taken. An empty companion counts as none and leaves the default patch.
  const Case cases[] = {
      {"before a MIDI file of the same name", {{"song.music.mid", song()}, {"song.mid", song()}}, kDefaultPatch},
      {"with its companion", {{"song.music.mid", song()}, {"song.music.json", subBass}}, kSubBassPatch},
      {"the second extension", {{"song.music.midi", song()}, {"song.music.json", subBass}}, kSubBassPatch},
      {"an empty companion", {{"song.music.mid", song()}, {"song.music.json", ""}}, kDefaultPatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> files = c.files;
    files.push_back({"main.py", kPlaysSong});
    writeGame(files);
    start();
    // One tick is enough to run start and create the decoder. The empty output also shows that no
    // complaint about the song was printed.
    EXPECT_EQ(run(1), "");
    auto* synth = dynamic_cast<TvSynthDecoder*>(decoder());
    ASSERT_NE(synth, nullptr);
    ASSERT_FALSE(synth->song().programs.empty());
    EXPECT_EQ(synth->song().programs[0].patch, c.patch);
    // This also destroys the decoder that `synth` points at, so nothing may use it after this
    // line.
    player.reset();
  }
}

TEST_F(PlayerMusic, WithoutTheSynthesisedKindTheEnginesOwnOrderHolds) {
  // Both files could be played, and the Vorbis decoder shows that .ogg is preferred to a plain
  // .mid.
  writeGame({{"song.mid", song()}, {"song.ogg", oggSong()}, {"main.py", kPlaysSong}});
  start();
  EXPECT_EQ(run(1), "");
  EXPECT_NE(dynamic_cast<TvVorbisDecoder*>(decoder()), nullptr);
}

TEST_F(PlayerMusic, ASynthSongThatIsNoMidiFilePlaysSilenceAndSaysWhy) {
  // The Ogg file beside it is not tried: the first file found fixes the kind.
  writeGame({{"song.music.mid", "RIFF and nothing else"}, {"song.ogg", oggSong()}, {"main.py", kPlaysSong}});
  start();
  EXPECT_EQ(run(1), "Music 'song' plays silence: it is not a MIDI file Tavlo can read\n");
  EXPECT_EQ(player->engine()->musicDecoderCount(), 0u);
}

TEST_F(PlayerMusic, TheSettingsVoiceCountReachesTheDecoder) {
  struct Case {
    const char* settings;
    const char* line;
    int voices;
  };
  const Case cases[] = {
      {R"({"experimental": {"runtime": "tavlo-script"}, "music": {"voices": 8}})", "Music voices: 8\n", 8},
      {kTavloScriptSettings, "", kDefaultMusicVoices},
  };
  // The count is checked twice, in the line printed while loading and in the decoder's own limit.
  // The default count is used without a line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    writeGame({{"song.music.mid", song()}, {"main.py", kPlaysSong}}, c.settings);
    EXPECT_EQ(start(), std::string("Runtime: tavlo-script\n[Tavlo Script] 1 modules, no MicroPython heap\n") + c.line +
                           "Engine::start\n");
    run(1);
    auto* synth = dynamic_cast<TvSynthDecoder*>(decoder());
    ASSERT_NE(synth, nullptr);
    EXPECT_EQ(synth->voices().voiceLimit, c.voices);
    player.reset();
  }
}

TEST_F(PlayerMusic, ScriptsFollowTheBeatOfASynthSong) {
  writeGame({{"song.music.mid", song()},
             {"main.py",
              "def start():\n"
              "    m = world.spawn(name='m', music=Music('song', loop=True)).music\n"
              "    print('start', m.frames_to_beat, m.beat, m.bpm)\n"
              "def update():\n"
              "    if time.frame % 30 == 0:\n"
              "        print(time.frame, world.get('m').music.beat)\n"}});
  start();
  // The first tick is frame 0 and runs start but no update, so 91 ticks are needed to reach frame
  // 90. At 15 frames a beat, frames 30, 60 and 90 fall on beats 2, 4 and 6.
  EXPECT_EQ(run(91), "start 15 0 120\n30 2\n60 4\n90 6\n");
}

TEST_F(PlayerMusic, MidiMusicReportsTheBeatsItsDecoderComputes) {
  // A plain .mid song is played through a soundfont, so the package carries one beside it. The
  // song sets no time signature, which in MIDI means four beats to a bar, so beat 4 at frame 60
  // opens bar 1.
  writeGame({{"song.mid", song()},
             {"GeneralUser_GS.sf2", asText(tavlo_test::writeSf2({}))},
             {"main.py",
              "def start():\n"
              "    world.spawn(name='m', music=Music('song', loop=True))\n"
              "def update():\n"
              "    m = world.get('m').music\n"
              "    if time.frame % 30 == 0:\n"
              "        print(time.frame, m.beat, m.bar, m.bpm, m.frames_to_beat)\n"}});
  start();
  // Each update sees the blocks of the ticks before it: frame 30 one second, beat 2.
  EXPECT_EQ(run(61), "30 2 0 120 15\n60 4 1 120 15\n");
  auto* midi = dynamic_cast<TvMidiDecoder*>(decoder());
  ASSERT_NE(midi, nullptr);
  EXPECT_EQ(midi->beat(), 4);  // the 61st block is mixed after the last update
}

TEST_F(PlayerMusic, ASynthSongSoundsTheSameEveryRun) {
  writeGame({{"song.music.mid", song()}, {"main.py", kPlaysSong}});
  const auto blocks = [this] {
    start();
    HostAudio& audio = player->audio();
    AudioTransport reader(&audio.blocks(), &audio.queue());  // keeps up, so every tick is announced
    std::vector<float> device(kAudioBlockSamples);
    std::vector<float> heard;
    // 300 ticks are 10 seconds of an 8-second song, so the comparison also covers the return to
    // its beginning.
    for (int tick = 0; tick < 300; ++tick) {
      player->updateFrame(TvInputData{});
      // The blocks lie in a ring and are overwritten after kAudioRingBlocks ticks, so each one is
      // copied out in the tick that mixed it.
      const float* block = audio.blocks().samples[tick % kAudioRingBlocks];
      heard.insert(heard.end(), block, block + kAudioBlockSamples);
      reader.process(device.data(), kAudioBlockFrames);
    }
    player.reset();
    return heard;
  };
  const std::vector<float> first = blocks();
  // Two silent runs would also be equal, so at least one sample must be non-zero before the
  // comparison means anything.
  ASSERT_TRUE(std::any_of(first.begin(), first.end(), [](float s) { return s != 0.0f; }));
  // The samples must be identical, with no tolerance.
  EXPECT_TRUE(first == blocks());
}

}  // namespace
}  // namespace player_test
