// The recording panel's take heard for real: SDL's disk audio driver pulls the
// game session's sound from its own thread, as the host's output device does,
// while the panel plays the take; what reached the file is read back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/project/game_session.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/tests/sound_pane_fixture.h"
#include "editor/sound/sound_bank.h"
#include "editor/voice/tests/session_device.h"
#include "shells/desktop/tests/support/disk_audio.h"

namespace tvu::sound {
namespace {

// A take of one constant level is fed straight into the bank, played with Space and looked for in
// the file that the disk driver writes. The constant level makes gaps, repeats and changes in
// loudness easy to find. The environment is set before SDL starts, and the device is closed before
// the session goes away, since its thread pulls from it.
constexpr float kLevel = 0.25f;
// Half a second at 44100 Hz.
constexpr unsigned kTakeFrames = 22050;

TEST(TakeListening, APlayedTakeReachesTheOutputDevice) {
  const char* dir = std::getenv("TEST_TMPDIR");
  const std::string output = std::string(dir != nullptr ? dir : "/tmp") + "/bank_take_disk_audio.raw";
  // A file left by an earlier run would otherwise be counted as sound from this one.
  std::remove(output.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();

  game::Session session;
  SoundBank bank;
  BankView pane;
  testing::setUp(pane, TVU_VIEW_BANK);
  pane.attachGame(&session);
  pane.attachBank(&bank);
  pane.openRecord();
  pane.toggleRecord();
  const std::vector<float> block(kTakeFrames, kLevel);
  // The take accepts samples between the two toggles, so no recorder is needed.
  ASSERT_TRUE(bank.take.feed(block.data(), kTakeFrames, 1, 44100));
  pane.toggleRecord();
  ASSERT_TRUE(pane.hasTake());

  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = testing::openSessionDevice(&session, &obtained);
  ASSERT_NE(device, 0u) << SDL_GetError();

  TVUEvent space{};
  space.kind = TVU_EVENT_KEY_DOWN;
  space.key = TVU_KEY_SPACE;
  pane.handleEvent(space);
  ASSERT_TRUE(pane.takePlaying());
  // Both waits share this deadline, so together they stay within one timeout.
  const auto deadline = std::chrono::steady_clock::now() + testing::kDeviceTimeout;
  testing::waitUntil(deadline, [&] { return !session.audition.playing(); });
  EXPECT_FALSE(session.audition.playing()) << "the device never played the take to its end";
  const auto heard = [&output] { return findSteadyTone(readDiskAudio(output), kLevel, 1e-4f).framesAtLevel; };
  // The voice can end before its last frames are written, so the file is polled until it holds
  // them all.
  testing::waitUntil(deadline, [&] { return heard() >= kTakeFrames; });
  SDL_CloseAudioDevice(device);
  SDL_Quit();
  pane.attachGame(nullptr);

  const std::vector<float> samples = readDiskAudio(output);
  const SteadyTone tone = findSteadyTone(samples, kLevel, 1e-4f);
  ASSERT_LT(tone.firstSound, samples.size()) << "nothing but silence reached the file";
  EXPECT_FALSE(tone.offLevel) << "sample " << *tone.offLevel << " is " << samples[*tone.offLevel];
  // The count is exact: fewer frames mean lost audio, more mean that some was repeated.
  EXPECT_EQ(tone.framesAtLevel, kTakeFrames);
}

}  // namespace
}  // namespace tvu::sound
