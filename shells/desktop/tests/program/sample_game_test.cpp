// The sample game that the build packages beside tavlo-player, run as people run
// it: its script draws the gem, the title in the built-in font's colour and the
// hint, and the space bar makes the gem chime.

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"
#include "shells/desktop/tests/program/screenshot_picture.h"
#include "test-support/test_paths.h"

namespace {

// A second of 44100 Hz stereo 32-bit floats from the disk driver.
constexpr std::size_t kQuietBytes = 44100 * 2 * sizeof(float);

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SampleGame : public PlayerProgram {
 protected:
  void SetUp() override {
    PlayerProgram::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<std::uint8_t> package = readBytes(TAVLO_SAMPLE_GAME);
    ASSERT_FALSE(package.empty()) << TAVLO_SAMPLE_GAME;
    writeFile("game.tavlo", package);
  }
};

// Whatever the game or its scripts report goes to these streams.
void expectNoErrorReport(const PlayerRun& run) {
  EXPECT_EQ(run.out.find("Error occured"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("[Tavlo]"), std::string::npos) << run.err;
}

TEST_F(SampleGame, ItsScriptDrawsTheGemAndBothTexts) {
  const PlayerRun run = this->run({"--ticks", "5", "--screenshot", path("shot.png")});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  expectNoErrorReport(run);
  const std::vector<std::string> lines = linesOf(run.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Engine::start"), lines.end()) << run.out;

  const Picture picture(path("shot.png"));
  ASSERT_TRUE(picture.loaded());
  ASSERT_EQ(picture.width(), kWindowWidth);
  ASSERT_EQ(picture.height(), kWindowHeight);

  // The gem's pale core lies at the centre of the scene, and so of the window.
  const Rgb core = picture.atScene(160, 90);
  EXPECT_GT(core.r, 200);
  EXPECT_GT(core.g, 170);
  EXPECT_GT(core.b, 120);
  // Its rim is orange: red over green over blue.
  const int orange =
      picture.countInScene(148, 78, 24, 24, [](Rgb c) { return c.r > 150 && c.r > c.g + 30 && c.g > c.b + 30; });
  EXPECT_GT(orange, 100);
  // Beside it, only the dark background.
  const Rgb empty = picture.atScene(100, 120);
  EXPECT_LT(empty.r + empty.g + empty.b, 60);

  // The title "Tavlo" in its warm yellow at the top left, the hint in light grey at the bottom.
  const int title = picture.countInScene(8, 8, 40, 12, [](Rgb c) { return c.r > 150 && c.b < c.r - 60; });
  EXPECT_GT(title, 80);
  const int hint = picture.countInScene(8, 166, 160, 12, [](Rgb c) { return c.r > 120 && c.g > 120 && c.b > 120; });
  EXPECT_GT(hint, 300);
  // No text in the middle row between them.
  EXPECT_EQ(picture.countInScene(8, 40, 100, 30, [](Rgb c) { return c.r > 120 || c.g > 120 || c.b > 120; }), 0);
}

// The sample's files as the build packs them, with its script's last line
// turning the song's volume to zero: the music then mixes in as silence, so any
// sound is the chime.
std::vector<std::pair<std::string, std::string>> quietSampleEntries() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const char* folder : {TAVLO_SAMPLE_GAME_SOURCE, TAVLO_SAMPLE_GAME_MADE}) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
      if (!file.is_regular_file()) continue;
      const std::vector<std::uint8_t> bytes = readBytes(file.path().string());
      entries.emplace_back(file.path().lexically_relative(folder).generic_string(),
                           std::string(bytes.begin(), bytes.end()));
    }
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The bytes the disk driver has written so far.
std::size_t writtenBytes(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::size_t>(size);
}

// True when the sound file holds a sample that is not silence.
bool hasSound(const std::string& path) {
  const std::vector<std::uint8_t> bytes = readBytes(path);
  return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte != 0; });
}

TEST_F(SampleGame, TheSpaceBarMakesTheGemChime) {
  std::vector<std::pair<std::string, std::string>> entries = quietSampleEntries();
  const auto script = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "main.py"; });
  ASSERT_NE(script, entries.end());
  ASSERT_NE(script->second.find("\nMUSIC_VOLUME = "), std::string::npos) << "the song's volume is no longer a setting";
  script->second += "\nMUSIC_VOLUME = 0.0\n";
  writeGame(entries);

  environment("SDL_AUDIODRIVER", "disk");
  environment("SDL_DISKAUDIOFILE", path("sound.raw"));
  const pid_t player = start({});
  ASSERT_GT(player, 0);
  ASSERT_TRUE(waitForLine(player, "Engine::start")) << readFile("stderr.txt");
  // Before the key, a second of the game's sound is silence.
  ASSERT_TRUE(waitFor(player, [&] { return writtenBytes(path("sound.raw")) >= kQuietBytes; }))
      << "the disk driver wrote " << writtenBytes(path("sound.raw")) << " bytes";
  EXPECT_FALSE(hasSound(path("sound.raw")));

  // Held until it chimes: the player reads the keyboard once a tick, so a tap
  // between two ticks would never reach the game.
  ASSERT_TRUE(xdotool(playerWindow(player) + " windowfocus --sync %1 keydown space"));
  EXPECT_TRUE(waitFor(player, [&] { return hasSound(path("sound.raw")); })) << "no chime after space";
  xdotool("keyup space");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  const PlayerRun run = finish(player);
  EXPECT_EQ(run.status, 0) << run.err;
  expectNoErrorReport(run);
}

}  // namespace
