// Headless runs of script projects that play sounds and music, heard through the
// float WAV file that --audio writes: where each sound starts and stops, what the
// scripts read of sounds and music, and the errors scripts get for missing assets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio_format.h"
#include "engine/float_wav.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"
#include "tools/tavlo-run/tests/command_run.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run {
namespace {

using tavlo_run_test::ScratchFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// Bytes before the samples of the file --audio writes: RIFF, a 16-byte "fmt " chunk, the "data" header.
constexpr std::uint32_t kTickFrames = kAudioBlockFrames;
// A 16-bit sample of 16384 (0.5) at volume 1 and pan 0 adds this to each side.
constexpr float kHalfCentred = 0.35355338f;

class AudioRun : public ::testing::Test {
 protected:
  // Runs the project for the ticks with --audio; the exit status, with stdout, stderr and the frames heard kept.
  int run(int ticks) {
    const std::vector<std::string> words = {(root / "game").string(), "--ticks", std::to_string(ticks), "--audio",
                                            audioFile.string()};
    const tavlo_run_test::CommandRun run = tavlo_run_test::runCommand(words, hooks);
    printed = run.printed;
    messages = run.messages;
    left.clear();
    right.clear();
    const std::vector<float> samples = tavlo_run_test::floatWavSamples(audioFile);
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
      left.push_back(samples[i]);
      right.push_back(samples[i + 1]);
    }
    return run.status;
  }

  void write(const std::string& name, std::string_view text) { root.write("game/" + name, text); }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) { root.write("game/" + name, bytes); }
  // The first frame from `from` on that is not silent on either side; the frame count when there is none.
  std::size_t first_sound(std::size_t from = 0) const {
    while (from < left.size() && left[from] == 0.0f && right[from] == 0.0f) ++from;
    return from;
  }
  std::size_t first_silence(std::size_t from) const {
    while (from < left.size() && (left[from] != 0.0f || right[from] != 0.0f)) ++from;
    return from;
  }

  ScratchFolder root;
  std::filesystem::path audioFile = root / "heard.wav";
  RunnerHooks hooks = scriptRunnerHooks();
  std::string printed;
  std::string messages;
  std::vector<float> left;
  std::vector<float> right;
};

// A mono 16-bit sound of the constant 0.5 lasting `frames` frames at `rate`.
std::vector<std::uint8_t> beep(std::uint32_t frames, std::uint32_t rate = kAudioSampleRate) {
  tavlo_test::WavOptions options;
  options.sampleRate = rate;
  return tavlo_test::writeWavInts(std::vector<std::int64_t>(frames, 16384), options);
}

TEST_F(AudioRun, ASoundSpawnedAtStartIsHeardFromTheFirstFrame) {
  write("beep.wav", beep(kAudioSampleRate));
  write("main.py",
        "def start():\n    world.spawn(name='b', sound=Sound('beep'))\n"
        "def update():\n    if time.frame == 1:\n        print(world.get('b').sound.time)\n");
  ASSERT_EQ(run(3), 0) << messages;
  ASSERT_EQ(left.size(), 3u * kTickFrames);
  EXPECT_EQ(left[0], kHalfCentred);
  EXPECT_EQ(right[0], kHalfCentred);
  EXPECT_EQ(first_silence(0), left.size());
  EXPECT_EQ(printed, "Engine::start\n0.03333333333333333\n");
}

// The sound is written as the run goes; the file is still one whole WAV file, put in
// place when the run ends, also after a script error stops it.
TEST_F(AudioRun, TheSoundHeardUpToTheEndIsOneWholeFile) {
  write("beep.wav", beep(kAudioSampleRate));
  write("main.py",
        "def start():\n    world.spawn(sound=Sound('beep', pan=-0.5))\n"
        "def update():\n    if time.frame == 3:\n        missing()\n");
  ASSERT_EQ(run(10), 1);
  ASSERT_EQ(left.size(), 4u * kTickFrames);
  std::vector<float> interleaved;
  for (std::size_t i = 0; i < left.size(); ++i) interleaved.insert(interleaved.end(), {left[i], right[i]});
  std::ifstream in(audioFile, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::optional(bytes), encodeFloatStereoWav(interleaved));
  EXPECT_NE(left[0], right[0]);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), std::filesystem::directory_iterator()), 2)
      << "only the game and the sound file";
}

TEST_F(AudioRun, ADelayedSoundStartsOnTheTickItsSecondsReach) {
  write("beep.wav", beep(kTickFrames));
  write("main.py", "def start():\n    world.spawn(sound=Sound('beep', delay=0.5))\n");
  ASSERT_EQ(run(17), 0) << messages;
  EXPECT_EQ(first_sound(), 15u * kTickFrames);
  EXPECT_EQ(first_silence(15u * kTickFrames), 16u * kTickFrames);
}

TEST_F(AudioRun, ASoundAtAnotherRateLastsAsLongAsInItsFile) {
  write("slow.wav", beep(11025, 22050));  // half a second
  write("main.py", "def start():\n    world.spawn(sound=Sound('slow'))\n");
  ASSERT_EQ(run(20), 0) << messages;
  const std::size_t end = first_silence(0);
  EXPECT_NEAR(static_cast<double>(end), 22050.0, 8.0);
  EXPECT_EQ(first_sound(end + 64), left.size());
}

TEST_F(AudioRun, SettingTheTimeReplaysAFinishedSound) {
  write("beep.wav", beep(100));
  write("main.py",
        "def start():\n    world.spawn(name='b', sound=Sound('beep'))\n"
        "def update():\n"
        "    s = world.get('b').sound\n"
        "    if time.frame == 2:\n        print(s.finished)\n        s.time = 0\n");
  ASSERT_EQ(run(4), 0) << messages;
  EXPECT_EQ(first_silence(0), 100u);
  EXPECT_EQ(first_sound(100), 2u * kTickFrames);
  EXPECT_EQ(first_silence(2u * kTickFrames), 2u * kTickFrames + 100);
  EXPECT_EQ(printed, "Engine::start\nTrue\n");
}

TEST_F(AudioRun, ScriptsReadAndSetASoundsMembers) {
  write("beep.wav", beep(kAudioSampleRate));
  write("main.py",
        "def start():\n    world.spawn(name='b', sound=Sound('beep'))\n"
        "def update():\n"
        "    s = world.get('b').sound\n"
        "    if time.frame == 1:\n"
        "        s.pitch = 10\n        print(s.pitch)\n        s.pitch = 0\n        print(s.pitch)\n"
        "        print(s.duration)\n"
        "    if time.frame == 2:\n        s.duration = 3\n");
  // The length is not a setting: the assignment is refused before it reaches the sound.
  EXPECT_EQ(run(3), 1);
  EXPECT_EQ(printed, "Engine::start\n4.0\n0.25\n1.0\n");
  EXPECT_THAT(messages, HasSubstr("error at tick 2: AttributeError: sound.duration is read-only\n"));
}

TEST_F(AudioRun, SoundRefusalsRaiseTheirErrors) {
  tavlo_test::WavOptions eight_bit;
  eight_bit.bitsPerSample = 8;
  write("beep8.wav", tavlo_test::writeWav({0.5, 0.5}, eight_bit));
  write("beep.wav", beep(10));
  write("main.py", "def update():\n    if time.frame == 1:\n        Sound('beep8')\n");
  // A file that is there is not called missing; why it does not decode goes to standard error.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(3), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "beep8.wav: Unsupported PCM bit depth (8)\n");
  EXPECT_EQ(printed, "Engine::start\n");
  EXPECT_THAT(messages, HasSubstr("error at tick 1: ValueError: Sound 'beep8' cannot be decoded: beep8.wav is not a "
                                  "WAV file Tavlo can play.\n"));

  write("main.py", "def update():\n    Sound('beep', speed=2)\n");
  EXPECT_EQ(run(3), 1);
  EXPECT_THAT(messages, HasSubstr("TypeError: extra keyword arguments given\n"));

  write("main.py", "def update():\n    Music('nope')\n");
  EXPECT_EQ(run(3), 1);
  EXPECT_THAT(messages, HasSubstr("ValueError: Music 'nope' not found. Use the asset name without its extension "
                                  "(.ogg, .mid, .mod, .xm, .it, .s3m).\n"));
}

TEST_F(AudioRun, AMidiNoteAtOneSecondSoundsThroughTheGeneralMidiFont) {
  write("GeneralUser_GS.sf2", tavlo_test::writeSf2({}));
  tavlo_test::SmfTrack track;
  track.noteOn(960, 0, 60, 100).noteOff(480, 0, 60).endOfTrack();
  write("theme.mid", tavlo_test::writeSmf(480, {track}));
  write("main.py", "def start():\n    world.spawn(music=Music('theme'))\n");
  ASSERT_EQ(run(32), 0) << messages;
  // Events act at the synthesizer's next 64-frame step.
  EXPECT_GE(first_sound(), kAudioSampleRate);
  EXPECT_LT(first_sound(), kAudioSampleRate + 64u);
  EXPECT_EQ(first_silence(first_sound()), left.size());
}

// A game that carries no General MIDI font plays its song through the one
// installed with the application, as the editor and the exports do.
TEST_F(AudioRun, AMidiSongWithoutAFontOfItsOwnPlaysThroughTheInstalledOne) {
  tavlo_test::SmfTrack track;
  track.noteOn(0, 0, 60, 100).noteOff(480, 0, 60).endOfTrack();
  write("theme.mid", tavlo_test::writeSmf(480, {track}));
  write("main.py", "def start():\n    world.spawn(music=Music('theme'))\n");
  const std::vector<std::uint8_t> installed = tavlo_test::writeSf2({});
  int asked = 0;
  hooks.generalMidiFont = [&installed, &asked] {
    ++asked;
    return &installed;
  };
  ASSERT_EQ(run(10), 0) << messages;
  EXPECT_LT(first_sound(), 64u) << printed;
  EXPECT_THAT(printed + messages, Not(HasSubstr("silence")));
  EXPECT_GT(asked, 0);

  // Without one the song says why it is silent.
  hooks.generalMidiFont = [] { return static_cast<const std::vector<std::uint8_t>*>(nullptr); };
  ASSERT_EQ(run(10), 0) << messages;
  EXPECT_EQ(first_sound(), left.size());
  EXPECT_THAT(printed, HasSubstr("no SoundFont was found"));

  // A game with no song never has the installed font read.
  asked = 0;
  hooks.generalMidiFont = [&installed, &asked] {
    ++asked;
    return &installed;
  };
  write("main.py", "def update():\n    pass\n");
  ASSERT_EQ(run(3), 0) << messages;
  EXPECT_EQ(asked, 0);
}

// A sound bank's sounds play by the bank's name and the sound's, from a project
// folder and from a packaged game alike; a sound whose entry is missing is not
// there, and a file of the project under a sound's name stays the project's.
TEST_F(AudioRun, ASoundBanksSoundsPlayByBankAndSoundName) {
  const std::vector<std::uint8_t> tone = beep(4410);
  const std::string toneText(tone.begin(), tone.end());
  write("effects.soundbank",
        tavlo_test::ZipWriter()
            .add("tone.wav", toneText)
            .add("manifest.json", R"({"name":"Effects","sounds":[{"name":"tone","file":"tone.wav"},)"
                                  R"({"name":"gone","file":"gone.wav"},{"name":"../out","file":"tone.wav"}]})")
            .finish());
  write("main.py",
        "def start():\n    world.spawn(sound=Sound('effects/tone'))\n"
        "def update():\n    if time.frame == 2:\n        Sound('effects/gone')\n");
  EXPECT_EQ(run(3), 1);
  EXPECT_EQ(first_sound(), 0u);
  EXPECT_THAT(messages, HasSubstr("error at tick 2: ValueError: Sound 'effects/gone' not found."));

  // Packaged, as tavlo-run plays a ".tavlo" file.
  std::filesystem::remove(root / "game/main.py");
  tavlo_test::ZipWriter package;
  package.add("main.py", "def start():\n    world.spawn(sound=Sound('effects/tone'))\n");
  package.add("effects.soundbank", tavlo_run_test::readText(root / "game/effects.soundbank"));
  root.write("game.tavlo", package.finish());
  const tavlo_run_test::CommandRun packaged = tavlo_run_test::runCommand(
      {(root / "game.tavlo").string(), "--ticks", "3", "--audio", audioFile.string()}, hooks);
  EXPECT_EQ(packaged.status, 0) << packaged.messages;
  EXPECT_EQ(tavlo_run_test::floatWavSamples(audioFile).at(0), kHalfCentred);

  // The project's own file under the sound's name is what plays.
  write("main.py", "def start():\n    world.spawn(sound=Sound('effects/tone'))\n");
  write("effects/tone.wav", beep(10));
  ASSERT_EQ(run(3), 0) << messages;
  EXPECT_EQ(first_silence(0), 10u);
}

// The players' synthesised song kind (".music.mid" and its instruments), with no
// font: a game that plays one in the player runs here too, its note heard from its beat on.
TEST_F(AudioRun, ASynthesisedSongPlaysAsInThePlayer) {
  tavlo_test::SmfTrack track;
  track.programChange(0, 0, 0).noteOn(480, 0, 60, 100).noteOff(480, 0, 60).endOfTrack();
  write("theme.music.mid", tavlo_test::writeSmf(480, {track}));
  write("theme.music.json",
        R"({"programs": {"0": {"name": "lead", "patch": "pluck"}}, "grid": {"written_bpm": 120, "bars": 1}})");
  write("main.py", "def start():\n    world.spawn(music=Music('theme'))\n");
  ASSERT_EQ(run(30), 0) << messages;
  EXPECT_THAT(messages, Not(HasSubstr("not found"))) << printed;
  EXPECT_GE(first_sound(), kAudioSampleRate / 2);
  EXPECT_LT(first_sound(), left.size()) << messages << printed;
}

// A standard file may choose no program: its channel plays General MIDI's program 0,
// here from the game's own instrument font, and nothing is reported missing.
TEST_F(AudioRun, AMidiChannelWithoutAProgramChangePlaysProgramZero) {
  write("instruments/000.sf2", tavlo_test::writeSf2({0, 0}));
  tavlo_test::SmfTrack track;
  track.noteOn(0, 1, 60, 100).noteOff(480, 1, 60).endOfTrack();
  write("theme.mid", tavlo_test::writeSmf(480, {track}));
  write("main.py", "def start():\n    world.spawn(music=Music('theme'))\n");
  ASSERT_EQ(run(10), 0) << messages;
  EXPECT_LT(first_sound(), 64u);
  EXPECT_THAT(printed + messages, Not(HasSubstr("silence")));
}

TEST_F(AudioRun, ScriptsReadATrackerModulesTempoChannelsAndBeatsAndMuteItsChannels) {
  tavlo_test::ModFixture module;
  module.patterns[0].cells[0][0] = {tavlo_test::kModMiddleC, 1, 0, 0};
  write("song.mod", tavlo_test::writeMod(module));
  write("main.py",
        "def start():\n    world.spawn(name='m', music=Music('song'))\n"
        "def update():\n"
        "    m = world.get('m').music\n"
        "    if time.frame == 1:\n        print(m.bpm, len(m.channels), m.channels[3].index)\n"
        "    if 14 <= time.frame <= 15:\n        print(time.frame, m.beat)\n"
        "    if time.frame == 16:\n        m.channels[9]\n");
  EXPECT_EQ(run(20), 1);
  EXPECT_EQ(printed, "Engine::start\n125 4 3\n14 0\n15 1\n");
  EXPECT_THAT(messages, HasSubstr("error at tick 16: IndexError: channels has 4 entries; asked for 9\n"));

  write("main.py",
        "def start():\n    e = world.spawn(name='m', music=Music('song'))\n    e.music.tempo = 2\n"
        "def update():\n    if 7 <= time.frame <= 8:\n        print(time.frame, world.get('m').music.beat)\n");
  ASSERT_EQ(run(9), 0) << messages;
  EXPECT_EQ(printed, "Engine::start\n7 0\n8 1\n");

  // The module plays only on its first channel.
  ASSERT_EQ(run(2), 0) << messages;
  EXPECT_LT(first_sound(), left.size());
  write("main.py",
        "def start():\n    e = world.spawn(name='m', music=Music('song'))\n    e.music.channels[0].volume = 0\n"
        "def update():\n    print(world.get('m').music.channels[0].volume, world.get('m').music.channels[-1].index)\n");
  ASSERT_EQ(run(2), 0) << messages;
  EXPECT_EQ(printed, "Engine::start\n0.0 3\n");
  EXPECT_EQ(first_sound(), left.size());
}

TEST_F(AudioRun, AMusicThatCannotPlayIsSilentAndSaysWhy) {
  write("theme.mod", "this is text, not a module");
  write("main.py",
        "def start():\n    world.spawn(name='m', music=Music('theme'))\n"
        "def update():\n    if time.frame == 1:\n        print(world.get('m').music.beat)\n");
  ASSERT_EQ(run(2), 0) << messages;
  EXPECT_EQ(printed,
            "Engine::start\nMusic 'theme' plays silence: it is not a tracker module Tavlo can read\nNone\n");
  EXPECT_THAT(messages, HasSubstr("tick 1: warning: music does not exist or is not playing, so 'beat' is None"));
  EXPECT_EQ(first_sound(), left.size());
}

}  // namespace
}  // namespace tavlo_run
