// What the Python runtime's tests share: the player's test fixture with the real
// Python runtime in the Player, a package written from (name, text) pairs, and
// ticks that answer what they printed on each stream.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shells/player/core/tests/player_fixture.h"
#include "shells/player/python/python_runtime.h"

namespace python_test {

using Files = std::vector<std::pair<std::string, std::string>>;

// The lines every Python boot prints.
inline const std::string kBuildLines =
    "MPY_VERSION = 6\n"
    "MPY_FEATURE_ARCH = 0x00000000\n"
    "MICROPY_OBJ_REPR = 0\n"
    "MICROPY_LONGINT_IMPL = 0\n"
    "MICROPY_FLOAT_IMPL = 1\n"
    "MP_SMALL_INT_BITS = 63\n"
    "tv_input_start\n";

// The bytes as a string (a file's contents in a package).
inline std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Whether the World logged `message` at `level`.
inline bool logged(const World& world, TVLogLevel level, const std::string& message) {
  return std::any_of(world.logLines().begin(), world.logLines().end(), [&](const TvLogLine& line) {
    return line.level == level && line.message == message;
  });
}

struct TickOutput {
  std::string out;
  std::string err;
};

class PythonPlayerTest : public player_test::PlayerTest {
 protected:
  void writeGame(const Files& files) const {
    tavlo_test::ZipWriter zip;
    for (const auto& [name, text] : files) zip.add(name, text);
    writePackage(zip);
  }
  std::unique_ptr<Player> makePythonPlayer() {
    return std::make_unique<Player>(base, uploader, compiler.function(), makePythonRuntime);
  }
  // A player of the game, loaded; its loading output is checked to be the Python boot's.
  std::unique_ptr<Player> startGame(const Files& files) {
    writeGame(files);
    std::unique_ptr<Player> player = makePythonPlayer();
    EXPECT_EQ(load(*player), "Runtime: micropython\nEngine::start\n" + kBuildLines);
    return player;
  }
  static TickOutput tick(Player& player) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    player.updateFrame(TvInputData{});
    const std::string err = testing::internal::GetCapturedStderr();
    return {testing::internal::GetCapturedStdout(), err};
  }
};

}  // namespace python_test
