// tavlo-player as people run it: what it writes while it starts, how each kind of
// failure ends it, a run without a display, SIGTERM, and the sound of a game
// that fails at once.

#include <stb/stb_image.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"
#include "test-support/zip_writer.h"

namespace {

constexpr const char* kUsageLine = "usage: tavlo-player [GAME.tavlo] [--ticks N] [--screenshot FILE]";
constexpr const char* kNoDisplayLine = "No display: use --ticks N with --screenshot FILE to run without a window";
constexpr int kFatalPackageStatus = 255;

const std::pair<std::string, std::string> kScriptSettings = {"settings.tavloproj",
                                                             R"({"experimental": {"runtime": "tavlo-script"}})"};
// A game whose one module does not compile: it starts, then fails on its first tick.
const std::pair<std::string, std::string> kBrokenModule = {"main.py", "def update(:\n    pass\n"};
// A game that compiles and runs quietly.
const std::pair<std::string, std::string> kQuietModule = {"main.py", "def update():\n    pass\n"};

bool hasLineStarting(const std::string& text, const std::string& prefix) {
  const std::vector<std::string> lines = linesOf(text);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(prefix); });
}

class PlayerProgramRefusal;

struct Refusal {
  const char* name;
  std::function<void(PlayerProgramRefusal&)> prepare;
  std::vector<std::string> arguments;
  int status;
  bool onStdout;      // where the line goes: stdout, else stderr
  std::string line;   // "{folder}" stands for the scratch folder
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class PlayerProgramRefusal : public PlayerProgram, public ::testing::WithParamInterface<Refusal> {
 public:
  using PlayerProgram::environment;
  using PlayerProgram::withoutDisplay;
  using PlayerProgram::writeFile;
  using PlayerProgram::writeGame;
};

TEST_P(PlayerProgramRefusal, EndsWithItsStatusAndLine) {
  const Refusal& refusal = GetParam();
  refusal.prepare(*this);
  const PlayerRun run = this->run(refusal.arguments);
  std::string line = refusal.line;
  if (const std::size_t at = line.find("{folder}"); at != std::string::npos) line.replace(at, 8, folder());

  EXPECT_EQ(run.status, refusal.status) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(refusal.onStdout ? run.out : run.err);
  EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << run.out << run.err;
  // None of them gets as far as running a game.
  EXPECT_FALSE(hasLineStarting(run.out, "Engine::start")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PlayerProgramRefusal,
    ::testing::Values(
        Refusal{"TickCountZero", [](PlayerProgramRefusal& t) { t.writeGame({kScriptSettings, kBrokenModule}); },
                {"--ticks", "0"}, 2, false, kUsageLine},
        Refusal{"UnknownOption", [](PlayerProgramRefusal& t) { t.writeGame({kScriptSettings, kBrokenModule}); },
                {"--window", "small"}, 2, false, kUsageLine},
        Refusal{"MissingPackage", [](PlayerProgramRefusal&) {}, {"--ticks", "3"}, 1, false,
                "Cannot open: {folder}game.tavlo"},
        Refusal{"EmptyPackage", [](PlayerProgramRefusal& t) { t.writeFile("game.tavlo", {}); }, {"--ticks", "3"}, 1,
                false, "Cannot open: {folder}game.tavlo"},
        Refusal{"NotAZipArchive",
                [](PlayerProgramRefusal& t) { t.writeFile("game.tavlo", tavlo_test::bytesOf("a game, honestly")); },
                {"--ticks", "3"}, kFatalPackageStatus, true, "Invalid ZIP archive"},
        Refusal{"NoDisplay",
                [](PlayerProgramRefusal& t) {
                  t.writeGame({kScriptSettings, kBrokenModule});
                  t.withoutDisplay();
                },
                {}, 1, false, kNoDisplayLine}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(PlayerProgram, StartUpLinesComeInLoadingOrder) {
  writeGame({{"settings.tavloproj",
              R"({"sceneSize": {"width": 640, "height": 360}, "experimental": {"runtime": "tavlo-script"}})"},
             kBrokenModule});
  const PlayerRun run = this->run({"--ticks", "2"});
  // The game failed, which a counted run answers with status 1.
  ASSERT_EQ(run.status, 1) << run.out << run.err;

  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_GE(lines.size(), 7u) << run.out;
  EXPECT_EQ(lines[0], "Initializing SDL");
  EXPECT_EQ(lines[1], "FBOs created: scene 320x180, bloom 160x90");
  EXPECT_EQ(lines[2], "Scene size: 640x360");
  EXPECT_EQ(lines[3], "Runtime: tavlo-script");
  EXPECT_TRUE(lines[4].starts_with("[Tavlo Script] ")) << lines[4];
  const auto start = std::find(lines.begin(), lines.end(), "Engine::start");
  ASSERT_NE(start, lines.end()) << run.out;
  // The scripts that do not compile run on Python, whose boot prints seven lines.
  ASSERT_GE(lines.end() - start, 9) << run.out;
  EXPECT_EQ(start[1], "MPY_VERSION = 6");
  EXPECT_EQ(start[7], "tv_input_start");
  EXPECT_EQ(start[8], "FBOs created: scene 640x360, bloom 320x180");
  // The compile failure stops the game on its first tick, reported once on each stream;
  // the player still ends in order.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("Error occured: SyntaxError : "); }),
            1)
      << run.out;
  EXPECT_TRUE(hasLineStarting(run.err, "[Tavlo] SyntaxError: ")) << run.err;
}

TEST_F(PlayerProgram, WithoutADisplayTicksGiveAScreenshotInstead) {
  writeGame({kScriptSettings, kBrokenModule});
  withoutDisplay();
  const PlayerRun run = this->run({"--ticks", "3", "--screenshot", path("shot.png")});
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_FALSE(hasLineStarting(run.err, kNoDisplayLine));

  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path("shot.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(channels, 3);
  // The bars above and beside the letterboxed 320 x 180 scene.
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{40, 300}, std::pair{795, 595}}) {
    const stbi_uc* pixel = pixels + (static_cast<std::size_t>(y) * 800 + x) * 3;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], 13, 1) << x << "," << y;
  }
  stbi_image_free(pixels);
}

TEST_F(PlayerProgram, ScreenshotThatCannotBeWrittenEndsWithStatusOne) {
  writeGame({kScriptSettings, kQuietModule});
  const PlayerRun run = this->run({"--ticks", "2", "--screenshot", path("no-such-folder/shot.png")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(hasLineStarting(run.err, "Cannot write screenshot: " + path("no-such-folder/shot.png"))) << run.err;
}

TEST_F(PlayerProgram, SigtermEndsInOrderAndKeepsTheStorage) {
  writeGame({{"settings.tavloproj",
              R"({"sceneSize": {"width": 640, "height": 360}, "experimental": {"runtime": "tavlo-script"}})"},
             kBrokenModule});
  const std::string saved = R"({"best":{"t":"i","v":7}})";
  writeFile("game.sav", tavlo_test::bytesOf(saved));
  const pid_t player = start({});
  ASSERT_GT(player, 0);
  ASSERT_TRUE(waitForLine(player, "FBOs created: scene 640x360, bloom 320x180")) << readFile("stderr.txt");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  const PlayerRun run = finish(player);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(readFile("game.sav"), saved);
}

TEST_F(PlayerProgram, AGameThatFailsOnItsFirstTickIsSilent) {
  writeGame({kScriptSettings, kBrokenModule});
  environment("SDL_AUDIODRIVER", "disk");
  environment("SDL_DISKAUDIOFILE", path("sound.raw"));
  const PlayerRun run = this->run({"--ticks", "20"});
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  const std::string sound = readFile("sound.raw");
  // The device played (in its float stereo frames), and played nothing but silence.
  ASSERT_GT(sound.size(), 0u);
  EXPECT_EQ(sound.size() % 8, 0u);
  EXPECT_EQ(std::count(sound.begin(), sound.end(), '\0'), static_cast<std::ptrdiff_t>(sound.size()));
}


// A machine without a sound card: the game runs silent, one line says so, and
// the sound library's own complaints stay off standard error.
TEST_F(PlayerProgram, WithoutASoundDeviceOneLineSaysSoAndTheSoundLibrarySaysNothing) {
  writeGame({kScriptSettings, kQuietModule});
  environment("SDL_AUDIODRIVER", "alsa");
  // ALSA's whole configuration: its default device is a card that is not there.
  writeFile("alsa.conf", tavlo_test::bytesOf("pcm.!default { type hw card \"NoSuchCard\" }\n"));
  environment("ALSA_CONFIG_PATH", path("alsa.conf"));
  const PlayerRun run = this->run({"--ticks", "3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(hasLineStarting(run.err, "ALSA lib")) << run.err;
  const std::vector<std::string> lines = linesOf(run.err);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("Tavlo: no sound: "); }),
            1)
      << run.err;
}

TEST_F(PlayerProgram, ARunningGameWritesItsStartUpLinesAndSigtermEndsIt) {
  writeGame({kScriptSettings, kQuietModule});
  const pid_t player = start({});
  ASSERT_GT(player, 0);
  ASSERT_TRUE(waitForLine(player, "FBOs created: scene 320x180, bloom 160x90", 2))
      << readFile("stdout.txt") << readFile("stderr.txt");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  const PlayerRun run = finish(player);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {"Initializing SDL",
                                             "FBOs created: scene 320x180, bloom 160x90",
                                             "Runtime: tavlo-script",
                                             "[Tavlo Script] 1 modules, no MicroPython heap",
                                             "Engine::start",
                                             "FBOs created: scene 320x180, bloom 160x90"};
  EXPECT_EQ(linesOf(run.out), expected);
  EXPECT_FALSE(hasLineStarting(run.err, "[Tavlo]")) << run.err;
}

TEST_F(PlayerProgram, KeysAndThePointerReachTheGameInSceneUnits) {
  writeGame({kScriptSettings,
             {"main.py",
              "ready = False\n"
              "def update():\n"
              "    global ready\n"
              "    if not ready:\n"
              "        ready = True\n"
              "        print(\"ready\")\n"
              "    if input.keyboard.right.pressed:\n"
              "        print(\"right\")\n"
              "    if input.mouse.left.pressed:\n"
              "        print(\"left at\", input.mouse.pos.x, input.mouse.pos.y)\n"}});
  const pid_t player = start({});
  ASSERT_GT(player, 0);
  // The first tick loads the game and calls no update: a key that went down
  // before it would be pressed on that tick alone, and held ever after.
  ASSERT_TRUE(waitForLine(player, "ready")) << readFile("stderr.txt");
  // The window's (80, 120) is the scene's top-left corner in the 800 x 600 window.
  ASSERT_TRUE(xdotool(playerWindow(player) + " windowfocus --sync %1 mousemove --sync --window %1 80 120 "
                      "keydown Right mousedown 1"));
  EXPECT_TRUE(waitForLine(player, "right")) << readFile("stdout.txt");
  EXPECT_TRUE(waitForLine(player, "left at 0.0 0.0")) << readFile("stdout.txt");
  xdotool("keyup Right mouseup 1");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  EXPECT_EQ(finish(player).status, 0);
}

TEST_F(PlayerProgram, PythonGamesReadHeldKeysAndClicksAndNeverAKeyThePlayerDoesNotFill) {
  writeGame({{"main.py",
              "from tavlo import *\n"
              "ready = False\n"
              "def update():\n"
              "    global ready\n"
              "    if not ready:\n"
              "        ready = True\n"
              "        print('ready')\n"
              "    right = input.keyboard.right\n"
              "    if right.pressed:\n"
              "        print('right pressed', right.down, right.frames)\n"
              "    if right.down and right.frames == 3:\n"
              "        print('right held 3')\n"
              "    if input.keyboard.f1.down:\n"
              "        print('f1 down')\n"
              "    if input.mouse.left.pressed:\n"
              "        print('left pressed')\n"}});
  const pid_t player = start({});
  ASSERT_GT(player, 0);
  // The first tick imports the game and calls no update: input goes in once updates run.
  ASSERT_TRUE(waitForLine(player, "ready")) << readFile("stderr.txt");
  ASSERT_TRUE(xdotool(playerWindow(player) + " windowfocus --sync %1 mousemove --sync --window %1 80 120 "
                      "keydown F1 keydown Right mousedown 1"));
  EXPECT_TRUE(waitForLine(player, "right pressed True 0")) << readFile("stdout.txt");
  EXPECT_TRUE(waitForLine(player, "left pressed")) << readFile("stdout.txt");
  // F1 went down before Right, which has been held for three ticks since.
  EXPECT_TRUE(waitForLine(player, "right held 3")) << readFile("stdout.txt");
  xdotool("keyup Right keyup F1 mouseup 1");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  const PlayerRun run = finish(player);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find("f1 down"), std::string::npos) << run.out;
}

// A game asking for a name reads what is typed, as it does in the editor's preview.
TEST_F(PlayerProgram, APythonGameReadsTheTextTyped) {
  writeGame({{"main.py",
              "from tavlo import *\n"
              "name = None\n"
              "def update():\n"
              "    global name\n"
              "    if name is None:\n"
              "        name = ''\n"
              "        print('ready')\n"
              "    name += input.keyboard.text\n"
              "    if name == 'Bo Jo!':\n"
              "        print('named ' + name)\n"}});
  const pid_t player = start({});
  ASSERT_GT(player, 0);
  ASSERT_TRUE(waitForLine(player, "ready")) << readFile("stderr.txt");
  ASSERT_TRUE(xdotool(playerWindow(player) + " windowfocus --sync %1 type --delay 0 'Bo'"));
  ASSERT_TRUE(xdotool("type --delay 0 ' Jo!'"));
  EXPECT_TRUE(waitForLine(player, "named Bo Jo!")) << readFile("stdout.txt");
  ASSERT_EQ(kill(player, SIGTERM), 0);
  EXPECT_EQ(finish(player).status, 0);
}

}  // namespace
