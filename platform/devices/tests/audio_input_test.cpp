// The sound input on SDL's disk driver, which records from a file: the
// blocks reach the callback as float samples in the asked format.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/devices/audio_input.h"
#include "platform/devices/audio_output.h"

namespace {

// Feeds a recording of constant 0.25 samples through the capture device and checks that the same
// values arrive. The callback `hear` runs on SDL's audio thread and appends to a `Heard`, whose
// mutex it shares with the test's polling. The device has to be closed before the samples are
// compared, as that comparison takes no lock.
struct Heard {
  std::mutex lock;
  std::vector<float> samples;
};

void hear(void* userdata, Uint8* stream, int length) {
  auto* heard = static_cast<Heard*>(userdata);
  const auto* samples = reinterpret_cast<const float*>(stream);
  std::lock_guard<std::mutex> hold(heard->lock);
  // SDL counts `length` in bytes, so 4096 bytes append 1024 floats.
  heard->samples.insert(heard->samples.end(), samples, samples + length / static_cast<int>(sizeof(float)));
}

TEST(AudioInput, TheDefaultCaptureDeviceDeliversFloatBlocks) {
  const char* scratch = std::getenv("TEST_TMPDIR");
  const std::string recording = std::string(scratch != nullptr ? scratch : "/tmp") + "/devices_input.raw";
  {
    const std::vector<float> quarter(8 * tavlo_devices::kInputFrames, 0.25f);
    // The unnamed stream closes at the end of this statement, which puts the samples in the file
    // before the driver opens it.
    std::ofstream(recording, std::ios::binary)
        .write(reinterpret_cast<const char*>(quarter.data()), static_cast<std::streamsize>(quarter.size() * 4));
  }
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILEIN", recording.c_str(), 1);
  std::string error;
  ASSERT_TRUE(tavlo_devices::startAudioSubsystem(error)) << error;
  EXPECT_TRUE(tavlo_devices::hasAudioInput());

  Heard heard;
  const tavlo_devices::OpenedInput input = tavlo_devices::openAudioInput(44100, 1, hear, &heard);
  ASSERT_NE(input.id, 0u) << SDL_GetError();
  EXPECT_EQ(input.rate, 44100);
  EXPECT_EQ(input.channels, 1);
  // SDL opens a device paused; until this call no callback runs and `heard` stays empty.
  SDL_PauseAudioDevice(input.id, 0);
  // Bounds the wait, so a device that delivers nothing fails the size check below instead of
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto blocks = [&heard] {
    std::lock_guard<std::mutex> hold(heard.lock);
    return heard.samples.size() / tavlo_devices::kInputFrames;
  };
  while (blocks() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  SDL_CloseAudioDevice(input.id);
  tavlo_devices::stopAudioSubsystem();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILEIN");

  ASSERT_GE(heard.samples.size(), 2u * tavlo_devices::kInputFrames);
  for (std::size_t i = 0; i < 2u * tavlo_devices::kInputFrames; ++i) ASSERT_EQ(heard.samples[i], 0.25f) << i;
}

}  // namespace
