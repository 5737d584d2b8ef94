// The game's sound on SDL's disk driver: one device however often it is
// started, a playing game heard in the file, two games sharing one device, a failed start that says why and
// is tried again, the callback's block limits, and the device closed before
// the core game goes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostGame;

class GameSoundTest : public tavlo_host_test::ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    output_ = path("disk.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ResourceScratch::TearDown();
  }
  std::vector<float> samples() const {
    const std::string raw = read(output_);
    std::vector<float> out(raw.size() / sizeof(float));
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(float));
    return out;
  }

  std::string output_;
};

TEST_F(GameSoundTest, StartingTwiceOpensOneDeviceAndAPlayingGameIsHeard) {
  const auto game = HostGame::fromProject(
      tavlo_test::ZipWriter()
          .add("main.py", "def start():\n    world.spawn(sound=Sound('tone', loop=True))\n")
          .add(tavlo_test::ZipWriterEntry{"tone.wav", tavlo_test::writeWavInts(std::vector<std::int64_t>(4410, 16384))})
          .finish());
  ASSERT_NE(game, nullptr);
  game->startAudio();
  ASSERT_TRUE(game->audioRunning());
  const SDL_AudioDeviceID first = game->audioDevice();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(first), SDL_AUDIO_PLAYING);
  game->startAudio();
  EXPECT_EQ(game->audioDevice(), first);
  // SDL gives a new device the next free id.
  EXPECT_EQ(SDL_GetAudioDeviceStatus(first + 1), SDL_AUDIO_STOPPED) << "a second device was opened";

  TVUGame* handle = game->game();
  tvu_game_run(handle);
  tvu_game_tick(handle, 0);
  const auto heard = [this] {
    for (const float sample : samples()) {
      if (sample != 0.0f) return true;
    }
    return false;
  };
  // The audio thread writes what it mixes to the disk driver's file; the
  // deadline only bounds the wait for the first sound in it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int tick = 1; !heard(); ++tick) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "nothing was heard";
    tvu_game_tick(handle, tick / 30.0);
    std::this_thread::yield();
  }
  game->stopAudio();
  game->stopAudio();
  EXPECT_FALSE(game->audioRunning());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio was left started";
}

// The disk driver, like some others, opens one output at a time: a second
// window's game plays into the first one's device, mixed with it, and the
// device stays until the last game stops.
TEST_F(GameSoundTest, TwoGamesPlayThroughOneDeviceThatClosesAfterTheLast) {
  const auto quiet = HostGame::fromProject(tavlo_test::ZipWriter().add("main.py", "x = 1\n").finish());
  const auto loud = HostGame::fromProject(
      tavlo_test::ZipWriter()
          .add("main.py", "def start():\n    world.spawn(sound=Sound('tone', loop=True))\n")
          .add(tavlo_test::ZipWriterEntry{"tone.wav", tavlo_test::writeWavInts(std::vector<std::int64_t>(4410, 16384))})
          .finish());
  ASSERT_NE(quiet, nullptr);
  ASSERT_NE(loud, nullptr);
  ::testing::internal::CaptureStderr();
  quiet->startAudio();
  loud->startAudio();
  // SDL's disk driver announces itself; Tavlo says nothing of a missing sound.
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Tavlo: no sound"), std::string::npos);
  ASSERT_TRUE(quiet->audioRunning());
  ASSERT_TRUE(loud->audioRunning()) << "the second game got no sound";
  EXPECT_EQ(loud->audioDevice(), quiet->audioDevice());

  // The second game is heard through the shared device.
  TVUGame* handle = loud->game();
  tvu_game_run(handle);
  tvu_game_tick(handle, 0);
  const auto heard = [this] {
    for (const float sample : samples()) {
      if (sample != 0.0f) return true;
    }
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int tick = 1; !heard(); ++tick) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "nothing was heard";
    tvu_game_tick(handle, tick / 30.0);
    std::this_thread::yield();
  }

  quiet->stopAudio();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(loud->audioDevice()), SDL_AUDIO_PLAYING) << "closed under the other game";
  loud->stopAudio();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio was left started";
}

TEST_F(GameSoundTest, AFailedStartSaysWhyAndALaterStartTriesAgain) {
  const auto game = HostGame::fromProject(tavlo_test::ZipWriter().add("main.py", "x = 1\n").finish());
  ASSERT_NE(game, nullptr);
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  game->startAudio();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("Tavlo: no sound: ")) << said;
  EXPECT_GT(said.size(), std::string("Tavlo: no sound: \n").size());
  EXPECT_FALSE(game->audioRunning());

  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  game->startAudio();
  EXPECT_TRUE(game->audioRunning());
}

// A pull that only counts.
std::vector<std::uint32_t> pulls;
void countingPull(TVUGame*, float* buffer, std::uint32_t frames) {
  pulls.push_back(frames);
  std::fill(buffer, buffer + 2 * std::size_t{frames}, 0.5f);
}

TEST(GameSoundCallback, BlocksUpTo8192FramesArePulledWholeLargerOnesGetSilence) {
  tavlo_host::SoundFeed feed{nullptr, countingPull};
  struct Case {
    std::uint32_t frames;
    std::vector<std::uint32_t> pulled;
    float written;  // every sample of the block
  };
  const Case cases[] = {{8192, {8192}, 0.5f}, {8193, {}, 0.0f}, {0, {}, 0.0f}, {2048, {2048}, 0.5f}};
  for (const Case& c : cases) {
    pulls.clear();
    std::vector<float> stream(2 * std::size_t{c.frames} + 2, 9.0f);  // SDL's stale bytes, and two past the end
    tavlo_host::gameSoundCallback(&feed, reinterpret_cast<Uint8*>(stream.data()),
                                  static_cast<int>(c.frames * 2 * sizeof(float)));
    EXPECT_EQ(pulls, c.pulled) << c.frames;
    for (std::size_t i = 0; i < 2 * std::size_t{c.frames}; ++i) {
      ASSERT_EQ(stream[i], c.written) << c.frames << " frames, sample " << i;
    }
    EXPECT_EQ(stream[2 * std::size_t{c.frames}], 9.0f) << "written past the block";
  }
}

TEST_F(GameSoundTest, TheDeviceClosesBeforeTheCoreGameGoes) {
  std::vector<std::string> steps;
  SDL_AudioDeviceID device = 0;
  HostGame::teardownObserver() = [&steps, &device](const char* step) {
    steps.push_back(std::string(step) + (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED ? ", closed" : ", open"));
  };
  {
    auto game = HostGame::fromProject(tavlo_test::ZipWriter().add("main.py", "x = 1\n").finish());
    ASSERT_NE(game, nullptr);
    game->startAudio();
    device = game->audioDevice();
    ASSERT_NE(device, 0u);
    tvu_game_run(game->game());
  }
  HostGame::teardownObserver() = nullptr;
  EXPECT_EQ(steps, (std::vector<std::string>{"sound stopped, closed", "game destroyed, closed"}));
}

}  // namespace
