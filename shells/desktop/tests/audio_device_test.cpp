// The sound device: its format check, the callback's frame count, and the
// engine's mixed blocks reaching SDL's disk driver through the transport.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "shells/desktop/audio_device.h"
#include "shells/desktop/tests/support/disk_audio.h"
#include "test-support/wav_writer.h"

namespace {

TEST(AudioDevice, OnlyTheBlocksOwnFormatIsUsable) {
  SDL_AudioSpec spec{};
  spec.freq = 44100;
  spec.format = AUDIO_F32SYS;
  spec.channels = 2;
  spec.samples = 512;  // the buffer size is not compared
  EXPECT_TRUE(audioFormatUsable(spec));
  SDL_AudioSpec other = spec;
  other.freq = 48000;
  EXPECT_FALSE(audioFormatUsable(other));
  other = spec;
  other.format = AUDIO_S16SYS;
  EXPECT_FALSE(audioFormatUsable(other));
  other = spec;
  other.channels = 1;
  EXPECT_FALSE(audioFormatUsable(other));
}

TEST(AudioDevice, TheCallbackAsksForOneFramePerEightBytes) {
  auto blocks = std::make_unique<TvAudioBlocks>();
  auto queue = std::make_unique<TvAudioQueue>();
  AudioBlockWriter writer(*blocks, *queue);
  for (int tick = 0; tick < 2; ++tick) {
    float* block = writer.nextBlock();
    std::fill(block, block + kAudioBlockSamples, 0.25f);
    ASSERT_TRUE(writer.publish());
  }
  AudioTransport transport(blocks.get(), queue.get());
  std::vector<Uint8> stream(16384, 0xAB);
  audioCallback(&transport, stream.data(), 8192);
  EXPECT_EQ(transport.playhead(), 1024.0);
  const float* samples = reinterpret_cast<const float*>(stream.data());
  EXPECT_EQ(samples[2047], 0.25f);
  EXPECT_EQ(stream[8192], 0xAB);  // nothing written past the asked length
}

std::string scratchFile(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/player_sdl_" + name;
}

TEST(AudioDevice, MixedBlocksPlayOnceTwoAreQueued) {
  constexpr int kTicks = 20;
  constexpr auto kDeviceTimeout = std::chrono::seconds(60);
  constexpr Uint32 kPollMs = 10;
  // The tone at half amplitude in the middle: each side at cos(pi / 4) of it.
  const float kToneLevel = 0.5f * std::cos(static_cast<float>(M_PI) / 4);
  constexpr float kToneTolerance = 1e-6f;
  const std::string output = scratchFile("disk_audio.raw");
  std::remove(output.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();

  // A looping constant half-amplitude mono sound in the middle.
  TestDelegate host;
  FakeScriptRuntime runtime;
  Engine engine(&host);
  engine.setScriptRuntime(&runtime);
  engine.start();
  host.files["tone.wav"] = tavlo_test::writeWavInts(std::vector<std::int64_t>(4410, 16384));
  engine.world.sounds[engine.world.spawn(0)] = {
      .sound = static_cast<std::uint32_t>(runtime.internString("tone")), .loop = 1, .volume = 1.0f, .pan = 0.0f};

  auto blocks = std::make_unique<TvAudioBlocks>();
  auto queue = std::make_unique<TvAudioQueue>();
  AudioTransport transport;
  SDL_AudioDeviceID device = openPlayerAudio(transport, *blocks, *queue);
  ASSERT_NE(device, 0u) << SDL_GetError();
  startPlayerAudio(device);
  const auto writtenFrames = [&output] {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(output, error);
    return error ? 0 : size / kAudioFrameBytes;
  };
  const auto deadline = std::chrono::steady_clock::now() + kDeviceTimeout;
  // Nothing is queued until the device has written at least one callback's worth.
  while (writtenFrames() < 2u * kAudioDeviceFrames && std::chrono::steady_clock::now() < deadline) {
    SDL_Delay(kPollMs);
  }
  ASSERT_GE(writtenFrames(), 2u * kAudioDeviceFrames) << "the device wrote nothing";

  // Each tick's block is published once the queue has room for it, as fast as
  // the device takes them; then the device plays until every block is heard.
  AudioBlockWriter writer(*blocks, *queue);
  const auto queueHasRoom = [&queue] {
    return queuedEntries(queue->writeIndex.load(), queue->readIndex.load()) < AudioBlockWriter::kMaxWaitingEntries;
  };
  for (int tick = 0; tick < kTicks; ++tick) {
    while (!queueHasRoom() && std::chrono::steady_clock::now() < deadline) SDL_Delay(kPollMs);
    engine.update(TvInputData{}, writer.nextBlock());
    ASSERT_TRUE(writer.publish()) << "tick " << tick << " found the queue full";
  }
  const auto heardFrames = [&] {
    return findSteadyTone(readDiskAudio(output), kToneLevel, kToneTolerance).framesAtLevel;
  };
  while (heardFrames() < kTicks * kAudioBlockFrames && std::chrono::steady_clock::now() < deadline) {
    SDL_Delay(kPollMs);
  }
  closePlayerAudio(device);
  EXPECT_EQ(device, 0u);
  engine.stop();
  SDL_Quit();

  const std::vector<float> samples = readDiskAudio(output);
  ASSERT_GT(samples.size(), 2u * kAudioDeviceFrames);
  const SteadyTone tone = findSteadyTone(samples, kToneLevel, kToneTolerance);
  EXPECT_GE(tone.firstSound, 2u * kAudioDeviceFrames) << "the first callback plays silence";
  ASSERT_LT(tone.firstSound, samples.size()) << "the queued blocks were played";
  EXPECT_FALSE(tone.offLevel) << "sample " << *tone.offLevel << " is " << samples[*tone.offLevel];
  // Every published block once: none lost, none played twice.
  EXPECT_EQ(tone.framesAtLevel, kTicks * kAudioBlockFrames);
}

}  // namespace
