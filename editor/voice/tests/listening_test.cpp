// The voice heard for real: SDL's disk audio driver calls the game session's
// sound pull from its own thread, as the host's output device does, and what it
// wrote to its file is read back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "editor/project/game_session.h"
#include "editor/voice/tests/session_device.h"
#include "shells/desktop/tests/support/disk_audio.h"

namespace tvu::sound {
namespace {

using testing::kDeviceTimeout;

constexpr size_t kClipFrames = 4410;
constexpr float kLevel = 0.25f;

std::string scratchFile(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/sound_voice_" + name;
}

TEST(AuditionListening, AClipPlayedWhileTheGameIsStoppedReachesTheDevice) {
  const std::string output = scratchFile("disk_audio.raw");
  std::remove(output.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();

  auto session = std::make_unique<game::Session>();
  ASSERT_EQ(session->state, game::kStopped);
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = testing::openSessionDevice(session.get(), &obtained);
  ASSERT_NE(device, 0u) << SDL_GetError();
  ASSERT_EQ(obtained.format, AUDIO_F32SYS);
  ASSERT_EQ(obtained.channels, 2);

  auto clip = std::make_shared<Clip>();
  clip->samples.assign(kClipFrames * 2, kLevel);
  ASSERT_NE(session->audition.play(std::move(clip), 0, 1), 0u);
  const auto deadline = std::chrono::steady_clock::now() + kDeviceTimeout;
  testing::waitUntil(deadline, [&] { return !session->audition.playing(); });
  EXPECT_FALSE(session->audition.playing()) << "the device never played the clip to its end";
  // The callback that ended the play may still be writing its block to the file.
  const auto heard = [&output] { return findSteadyTone(readDiskAudio(output), kLevel, 0).framesAtLevel; };
  testing::waitUntil(deadline, [&] { return heard() >= kClipFrames; });
  SDL_CloseAudioDevice(device);
  SDL_Quit();

  const std::vector<float> samples = readDiskAudio(output);
  const SteadyTone tone = findSteadyTone(samples, kLevel, 0);
  ASSERT_LT(tone.firstSound, samples.size()) << "nothing but silence reached the file";
  EXPECT_FALSE(tone.offLevel) << "sample " << *tone.offLevel << " is " << samples[*tone.offLevel];
  EXPECT_EQ(tone.framesAtLevel, kClipFrames);
}

}  // namespace
}  // namespace tvu::sound
