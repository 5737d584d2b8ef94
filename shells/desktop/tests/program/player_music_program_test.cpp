// tavlo-player playing the sample game, whose synth song the build writes: what
// reaches SDL's disk sound driver is music, every sample finite and in range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"
#include "test-support/test_paths.h"

namespace {

// The sample game the build packs beside the program.
std::vector<std::uint8_t> samplePackage() {
  const std::filesystem::path package = std::filesystem::path(TAVLO_PLAYER_PROGRAM).parent_path() / "game.tavlo";
  std::ifstream file(package, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(PlayerProgram, TheSampleGamesSynthSongReachesTheSoundDevice) {
  const std::vector<std::uint8_t> package = samplePackage();
  ASSERT_FALSE(package.empty());
  writeFile("game.tavlo", package);
  environment("SDL_AUDIODRIVER", "disk");
  environment("SDL_DISKAUDIOFILE", path("sound.raw"));
  const PlayerRun run = this->run({"--ticks", "120"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("plays silence"), std::string::npos) << run.out;

  // The device's float stereo frames.
  const std::string bytes = readFile("sound.raw");
  ASSERT_EQ(bytes.size() % (2 * sizeof(float)), 0u);
  std::vector<float> samples(bytes.size() / sizeof(float));
  ASSERT_FALSE(samples.empty());
  std::memcpy(samples.data(), bytes.data(), bytes.size());
  std::size_t sounding = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_TRUE(std::isfinite(samples[i])) << "sample " << i;
    ASSERT_LE(std::fabs(samples[i]), 1.0f) << "sample " << i;
    if (samples[i] != 0.0f) ++sounding;
  }
  // Silence until the first two blocks are queued, and wherever a machine busy
  // with other work lets the device run ahead of the game (it then writes
  // silence rather than wait); the song fills the rest.
  EXPECT_GT(sounding, samples.size() / 4);
}

}  // namespace
