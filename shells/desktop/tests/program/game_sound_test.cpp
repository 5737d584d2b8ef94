// A game's sound through the whole program: the script starts a looping sound, the
// Engine mixes it tick by tick, and SDL's disk driver records what the device played.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio_format.h"
#include "shells/desktop/audio_device.h"
#include "shells/desktop/tests/program/program_fixture.h"
#include "shells/desktop/tests/support/disk_audio.h"
#include "test-support/wav_writer.h"

namespace {

constexpr std::int64_t kHalfOfFullScale = 16384;  // of a 16-bit sample
constexpr std::size_t kToneFrames = 4410;

TEST_F(PlayerProgram, ALoopingHalfScaleToneInTheMiddlePlaysAtEqualPowerOnBothSides) {
  const std::vector<std::uint8_t> toneWav =
      tavlo_test::writeWavInts(std::vector<std::int64_t>(kToneFrames, kHalfOfFullScale));
  // writeGame takes texts: the WAV's bytes go in as one.
  writeGame({{"settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})"},
             {"main.py",
              "def start():\n"
              "    tone = world.spawn(name=\"tone\")\n"
              "    tone.sound = Sound(\"tone\", loop=True)\n"
              "\n"
              "def update():\n"
              "    pass\n"},
             {"tone.wav", std::string(toneWav.begin(), toneWav.end())}});
  environment("SDL_AUDIODRIVER", "disk");
  environment("SDL_DISKAUDIOFILE", path("sound.raw"));
  const PlayerRun run = this->run({"--ticks", "30"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Error occured"), std::string::npos) << run.out;

  const std::vector<float> samples = readDiskAudio(path("sound.raw"));
  ASSERT_GT(samples.size(), 2u * kAudioDeviceFrames) << "the device played";
  const SteadyTone tone = findSteadyTone(samples, 0.5f * std::cos(static_cast<float>(M_PI) / 4), 1e-6f);
  ASSERT_LT(tone.firstSound, samples.size()) << "the game's sound was played";
  EXPECT_FALSE(tone.offLevel) << "sample " << *tone.offLevel << " is " << samples[*tone.offLevel];
  // Most of the thirty ticks' blocks reached the device.
  EXPECT_GE(tone.framesAtLevel, 10u * kAudioBlockFrames);
}

}  // namespace
