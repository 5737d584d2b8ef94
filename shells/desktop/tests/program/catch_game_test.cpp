// The catch game that the build packs into samples/catch.tavlo, run as people run
// it: on the shared display, where the right arrow moves its basket and SIGTERM
// keeps the best score, and without one, on SDL's offscreen driver.

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"
#include "shells/desktop/tests/program/screenshot_picture.h"
#include "test-support/test_paths.h"

namespace {

// Where the basket starts and where the right arrow takes it: the 32 x 12 picture
// on the bottom row, centred, then against the right edge.
constexpr int kBasketStartX = 144;
constexpr int kBasketRightX = 288;
constexpr int kBasketY = 160;
constexpr int kBasketWidth = 32;
constexpr int kBasketHeight = 12;
// The score line at the top left.
constexpr int kScoreX = 8;
constexpr int kScoreY = 6;
constexpr int kScoreWidth = 100;
constexpr int kScoreHeight = 10;

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool basketGreen(Rgb c) { return c.g > 120 && c.g > c.r + 60 && c.g > c.b + 40; }
bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

int basketPixelsAt(const Picture& picture, int x) {
  return picture.countInScene(x, kBasketY, kBasketWidth, kBasketHeight, basketGreen);
}

void expectNoErrorReport(const PlayerRun& run) {
  EXPECT_EQ(run.out.find("Error occured"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("[Tavlo]"), std::string::npos) << run.err;
}

class CatchGame : public PlayerProgram {
 protected:
  void usePackage() {
    const std::vector<std::uint8_t> package = readBytes(TAVLO_CATCH_GAME);
    ASSERT_FALSE(package.empty()) << TAVLO_CATCH_GAME;
    writeFile("game.tavlo", package);
  }
};

// The game's own files, its script followed by `probe`.
std::vector<std::pair<std::string, std::string>> catchEntriesWithProbe(const std::string& probe) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& file : std::filesystem::directory_iterator(TAVLO_CATCH_GAME_DIR)) {
    const std::vector<std::uint8_t> bytes = readBytes(file.path().string());
    entries.emplace_back(file.path().filename().string(), std::string(bytes.begin(), bytes.end()));
    if (entries.back().first == "main.py") entries.back().second += probe;
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST_F(CatchGame, OnTheDisplayTheRightArrowMovesTheBasketAndSigtermKeepsTheBestScore) {
  // The game says nothing while it plays; this probe, run after each of its
  // updates, says when the basket has reached the right edge.
  const std::vector<std::pair<std::string, std::string>> entries = catchEntriesWithProbe(
      "\n_game_update = update\n"
      "_told = False\n"
      "def update():\n"
      "    global _told\n"
      "    _game_update()\n"
      "    if not _told and basket.x == WIDTH - BASKET_WIDTH:\n"
      "        _told = True\n"
      "        print('basket at the right edge')\n");
  ASSERT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.first == "basket.png"; }));
  writeGame(entries);

  const pid_t player = start({"--screenshot", path("shot.png")});
  ASSERT_GT(player, 0);
  ASSERT_TRUE(waitForLine(player, "tv_input_start")) << readFile("stdout.txt") << readFile("stderr.txt");
  ASSERT_TRUE(xdotool(playerWindow(player) + " windowfocus --sync %1 keydown Right"));
  EXPECT_TRUE(waitForLine(player, "basket at the right edge")) << readFile("stdout.txt");
  xdotool("keyup Right");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  const PlayerRun run = finish(player);
  ASSERT_EQ(run.status, 0) << run.err;
  expectNoErrorReport(run);

  // The start-up lines: a Python game, with its render effects from its settings.
  for (const char* line : {"Runtime: micropython", "Render effects: configured", "Engine::start", "tv_input_start"}) {
    EXPECT_TRUE(hasLine(run.out, line)) << line << "\n" << run.out;
  }

  const Picture picture(path("shot.png"));
  ASSERT_TRUE(picture.loaded());
  EXPECT_GT(basketPixelsAt(picture, kBasketRightX), 300);
  EXPECT_EQ(basketPixelsAt(picture, kBasketStartX), 0);

  const std::string saved = readFile("game.sav");
  EXPECT_NE(saved.find("\"best\""), std::string::npos) << saved;
}

TEST_F(CatchGame, WithoutADisplayTheOffscreenDriverShowsTheBasketAndTheScore) {
  usePackage();
  withoutDisplay();
  environment("SDL_VIDEODRIVER", "offscreen");
  const PlayerRun run = this->run({"--ticks", "90", "--screenshot", path("shot.png")});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  expectNoErrorReport(run);

  const Picture picture(path("shot.png"));
  ASSERT_TRUE(picture.loaded());
  ASSERT_EQ(picture.width(), kWindowWidth);
  ASSERT_EQ(picture.height(), kWindowHeight);
  // Nothing moved it: the basket is where it starts.
  EXPECT_GT(basketPixelsAt(picture, kBasketStartX), 300);
  EXPECT_EQ(basketPixelsAt(picture, kBasketRightX), 0);
  // The score line in the built-in font's white; a star crossing it would add a few pixels at most.
  EXPECT_GT(picture.countInScene(kScoreX, kScoreY, kScoreWidth, kScoreHeight, white), 150);
  // Below it, no line of text: only the stars' few white hearts.
  EXPECT_LT(picture.countInScene(kScoreX, kScoreY + 20, kScoreWidth, kScoreHeight, white), 40);
}

}  // namespace
