// Loading a game: the console lines of each settings choice, the script setup
// through the compiler seam, and how the first tick reports a game that cannot run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "formats/project_limits.h"
#include "engine/testing/test_delegate.h"
#include "engine/utf8_cut.h"
#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

using tavlo_test::ZipWriter;

// Each test writes a small package to disk, loads it into a Player and compares the printed lines,
// the engine's state and the failure record with what is expected. The scripts are not really
// compiled: the fixture's `compiler` stands in at the seam, so a test sets its warnings, failure
// or frame callback before loading and reads the sources and runtime calls it recorded afterwards.
// Loading picks the settings and boots the scripts, and the first tick is where a game that has no
// runtime says so.
const TvInputData kNoInput{};

// The package has no settings file, so the defaults are on show: the Python runtime, a 320x180
// scene with bloom at half of it, 16 music voices and no render effects.
TEST_F(PlayerTest, APlayerWithoutThePythonRuntimeReportsItOnTheFirstTick) {
  writePackage(ZipWriter().add("main.py", "def update():\n    pass\n"));
  std::unique_ptr<Player> player = makePlayer();
  EXPECT_EQ(load(*player), "Runtime: micropython\nEngine::start\n");
  EXPECT_EQ(player->sceneSize(), (TvVector2i{320, 180}));
  EXPECT_EQ(player->bloomSize(), (TvVector2i{160, 90}));
  EXPECT_EQ(player->musicVoices(), 16);
  EXPECT_EQ(player->engine()->renderFX, TvRenderFX{});
  // The compiler is asked only when the settings choose tavlo-script, so no sources were handed
  // over here.
  EXPECT_FALSE(compiler.sources.has_value());

  const std::string message = "this player was built without the Python runtime";
  const TickOutput first = tick(*player);
  EXPECT_EQ(first.out, "Error occured: RuntimeError : " + message + "\n");
  EXPECT_EQ(first.err, "[Tavlo] RuntimeError: " + message + "\n");
  // The error is reported once: a stopped game stays quiet on later ticks instead of filling the
  // console at every frame.
  const TickOutput second = tick(*player);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "");
}

TEST_F(PlayerTest, TavloScriptGamesCompileTheirTopLevelModules) {
  // Two of the four .py entries count as modules. lib/helper.py is left out because it sits in a
  // folder, and .py because nothing is left for a module name once the extension is gone. The
  // deflated util.py shows that the compiler gets the unpacked text.
  writePackage(ZipWriter()
                   .add("settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"},
                        "render": {"enabled": true}, "music": {"voices": 8}})")
                   .add("util.py", "X = 1\n", tavlo_test::ZipMethod::deflate)
                   .add("main.py", "import util\n")
                   .add("lib/helper.py", "Y = 2\n")
                   .add(".py", "too short a name\n")
                   .add("notes.txt", "not a module\n"));
  compiler.warnings = {"input name not mapped: jump"};
  std::unique_ptr<Player> player = makePlayer();
  EXPECT_EQ(load(*player),
            "Runtime: tavlo-script\n"
            "[Tavlo Script] input name not mapped: jump\n"
            "[Tavlo Script] 2 modules, no MicroPython heap\n"
            "Render effects: configured\n"
            "Music voices: 8\n"
            "Engine::start\n");
  ASSERT_TRUE(compiler.sources.has_value());
  EXPECT_EQ(*compiler.sources, (ScriptSources{{"main", "import util\n"}, {"util", "X = 1\n"}}));
  EXPECT_EQ(player->musicVoices(), 8);
  EXPECT_EQ(player->engine()->scriptRuntime(), &compiler.runtime);
  // Boot belongs to loading, so it is the sole call before the first tick. That tick then adds the
  // call at index 1, for module main at frame 0.
  EXPECT_EQ(compiler.runtime.calls, std::vector<std::string>{"boot"});

  const TickOutput first = tick(*player);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(compiler.runtime.calls.at(1), "runFrame main 0");
}

// Scripts that do not compile run on the Python runtime, here the fake runtime.
TEST_F(PlayerTest, ACompileErrorIsPrintedThenTheGameRunsOnPython) {
  writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "def f(\n"));
  // What the compiler gives for a syntax error: every error as a line, and the first as a record.
  CompiledScripts failure;
  failure.errorText = "main.py line 1, column 7: unexpected end of the line";
  // Zeroing the whole record first leaves every text and frame that is not filled in below empty,
  // so no leftover bytes can be read as part of the error.
  std::memset(&failure.error, 0, sizeof failure.error);
  tvCopyUtf8Cut(failure.error.type, "SyntaxError");
  tvCopyUtf8Cut(failure.error.message, "unexpected end of the line");
  failure.error.frameCount = 1;
  tvCopyUtf8Cut(failure.error.frames[0].file, "main.py");
  tvCopyUtf8Cut(failure.error.frames[0].function, "<module>");
  failure.error.frames[0].line = 1;
  compiler.failure = std::move(failure);

  FakeScriptRuntime python;
  auto player = std::make_unique<Player>(base, uploader, compiler.function(), [&python] {
    // This shared_ptr shares an empty owner, so it points at `python` without owning it and never
    // deletes the local object. `python` is declared before the player and so outlives it; keep
    // that order.
    return std::shared_ptr<ScriptRuntime>(std::shared_ptr<void>(), &python);
  });
  EXPECT_EQ(load(*player),
            "Runtime: tavlo-script\n"
            "[Tavlo Script] main.py line 1, column 7: unexpected end of the line\n"
            "Engine::start\n");
  EXPECT_EQ(player->engine()->scriptRuntime(), &python);
  const TickOutput first = tick(*player);
  // The compile error was already printed while loading. With a fallback runtime in place it must
  // not also stop the engine, so the first tick reports nothing.
  EXPECT_EQ(first.err, "");
  EXPECT_FALSE(player->engine()->hasError);
}

TEST_F(PlayerTest, SettingsLinesFollowWhatTheSettingsSay) {
  struct Case {
    const char* settings;
    const char* lines;
  };
  // A line is printed only for a setting that takes effect and differs from the default. The
  // 2000-wide scene is refused without a word, and 16 voices is the default, so neither adds a
  // line. With the effects switched off as a whole, an enabled bloom still gives "disabled".
  const Case cases[] = {
      {R"({"sceneSize": {"width": 640, "height": 360}})", "Scene size: 640x360\nRuntime: micropython\nEngine::start\n"},
      {R"({"sceneSize": {"width": 2000, "height": 100}})", "Runtime: micropython\nEngine::start\n"},
      {R"({"render": {"enabled": false, "bloom": {"enabled": true}}})",
       "Runtime: micropython\nRender effects: disabled\nEngine::start\n"},
      {R"({"music": {"voices": 16}})", "Runtime: micropython\nEngine::start\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    writePackage(ZipWriter().add("settings.tavloproj", c.settings));
    std::unique_ptr<Player> player = makePlayer();
    EXPECT_EQ(load(*player), c.lines);
  }
}

TEST_F(PlayerTest, TheSceneSizeReachesTheEngine) {
  writePackage(ZipWriter().add("settings.tavloproj", R"({"sceneSize": {"width": 640, "height": 360}})"));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  EXPECT_EQ(player->getConfig().sceneSize, (TvVector2i{640, 360}));
  EXPECT_EQ(player->bloomSize(), (TvVector2i{320, 180}));
  EXPECT_EQ(player->getConfig().mainModule, "main");
  EXPECT_TRUE(player->getConfig().keyboardMouse);
  // The device count is a callback that getConfig consults, so a touch device found after loading
  // still changes the answer: touch goes on and keyboardMouse goes off.
  player->setTouchDeviceCount([] { return 1; });
  EXPECT_TRUE(player->getConfig().touch);
  EXPECT_FALSE(player->getConfig().keyboardMouse);
}

TEST_F(PlayerTest, AMissingPackageMakesNoEngine) {
  std::unique_ptr<Player> player = makePlayer();
  testing::internal::CaptureStderr();
  // An empty path stands for game.tavlo in the base folder, as the printed path shows.
  EXPECT_FALSE(player->loadGame(""));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open: " + base + "game.tavlo\n");
  EXPECT_EQ(player->engine(), nullptr);
  player->updateFrame(kNoInput);  // nothing to tick
  EXPECT_EQ(uploader.uploads.size(), 0u);

  writeFile("empty.tavlo", {});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(makePlayer()->loadGame(base + "empty.tavlo"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open: " + base + "empty.tavlo\n");

  // A sparse file states its size without taking the room, and is refused unread.
  writeFile("huge.tavlo", {});
  // One byte over the limit, 1073741825 against the 1073741824 named in the message, is the
  // smallest size that must be refused.
  std::filesystem::resize_file(base + "huge.tavlo", tvu::kMaxProjectBytes + 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(makePlayer()->loadGame(base + "huge.tavlo"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open: " + base + "huge.tavlo: larger than 1073741824 bytes\n");
}

TEST_F(PlayerTest, ATickMakesThePlayersEngineCurrentAndPutsTheOuterOneBack) {
  writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  const Engine* currentInFrame = nullptr;
  // The callback runs in the middle of the player's frame, the one moment when the global must
  // point at the player's own engine. Before and after the tick it must be the outer one.
  compiler.runtime.onFrame = [&](std::uint32_t) -> std::optional<TvException> {
    currentInFrame = tv_current_engine;
    return std::nullopt;
  };
  std::unique_ptr<Player> player = makePlayer();
  TestDelegate outerHost;
  Engine outer(&outerHost);
  // The outer engine is made current before loading, so both load and updateFrame are checked for
  // putting it back.
  tv_current_engine = &outer;
  load(*player);
  EXPECT_EQ(tv_current_engine, &outer);
  player->updateFrame(kNoInput);
  EXPECT_EQ(currentInFrame, player->engine());
  EXPECT_EQ(tv_current_engine, &outer);
  // `outer` is a local, so the global must be cleared before it is destroyed, or later tests would
  // find a dangling pointer.
  tv_current_engine = nullptr;
}

// Each way a package fails its game comes back from loading as the Player's
// failure, with the status its program ends with and the sentence said, never as
// an end of the process from inside the Player.
TEST_F(PlayerTest, APackageTheGameCannotUseIsItsFailure) {
  const struct {
    const char* what;
    // The package is written by a function, not when the table is built, because all cases share
    // the name game.tavlo and each must be on disk just before its own load.
    std::function<void()> write;
    int status;
    std::string reason;
    std::string out;  // what standard output starts with
    std::string err;
  } cases[] = {
      {"missing", [] {}, kPlayerNoPackageStatus, "Cannot open: " + base + "game.tavlo", "",
       "Cannot open: " + base + "game.tavlo\n"},
      {"not an archive",
       [&] { writeFile("game.tavlo", tavlo_test::bytesOf("just some text, not a ZIP archive\n")); },
       kPlayerFailureStatus, "Invalid ZIP archive: " + base + "game.tavlo", "Invalid ZIP archive\n",
       "Invalid ZIP archive: " + base + "game.tavlo\n"},
      {"an unreadable script",
       [&] {
         // The stated CRC-32 does not match the data, so the archive opens and lists main.py but
         // the entry cannot be read. This failure goes to standard output, and standard error
         // stays empty.
         writePackage(ZipWriter()
                          .add("settings.tavloproj", kTavloScriptSettings)
                          .add({.name = "main.py", .data = tavlo_test::bytesOf("print(1)\n"), .crc32 = 0x12345678}));
       },
       kPlayerFailureStatus, "File not found in ZIP: main.py",
       "Runtime: tavlo-script\nFile not found in ZIP: main.py\n", ""},
      // The editor's file map would keep the other one: no reader picks.
      {"a name twice",
       [&] {
         writePackage(ZipWriter()
                          .add("settings.tavloproj", kTavloScriptSettings)
                          .add("main.py", "print(1)\n")
                          .add("main.py", "print(2)\n"));
       },
       kPlayerFailureStatus, base + "game.tavlo: it holds two files named \u201Cmain.py\u201D", "",
       base + "game.tavlo: it holds two files named \u201Cmain.py\u201D\n"},
  };
  for (const auto& c : cases) {
    // The package of the case before must go first; otherwise the "missing" case could find one
    // left on disk.
    std::filesystem::remove(folder / "game.tavlo");
    c.write();
    std::unique_ptr<Player> player = makePlayer();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player->loadGame("")) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(player->failure().status, c.status) << c.what;
    EXPECT_EQ(player->failure().reason, c.reason) << c.what;
    // Only the start of the output is compared, so an empty `out` accepts whatever was printed,
    // while standard error must match exactly.
    EXPECT_TRUE(out.starts_with(c.out)) << c.what << ": " << out;
    EXPECT_EQ(err, c.err) << c.what;
  }
}

}  // namespace
}  // namespace player_test
