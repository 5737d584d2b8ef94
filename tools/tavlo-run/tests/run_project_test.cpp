// Whole headless runs over a fake script runtime: the frames, the messages, the
// exit statuses, the sound and the storage.
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/run_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/utf8_cut.h"
#include "script/bridge/input_names.h"
#include "test-support/png_writer.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run {
namespace {

using tavlo_run_test::readText;
using tavlo_run_test::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// Drives whole command lines of the runner in-process over a throwaway project and a fake script
// runtime, then checks what came out. A test writes project files, sets a frame callback or a
// compile result, and calls run(), which passes them through the compile hook to the tick loop.
// Results come back as the exit status, captured standard output, the diagnostics stream, and
// files in a second folder. Captured output is replaced by each run, while diagnostics and the
// compile count add up until a test clears them. The frames file is one JSON line per tick, hence
// the splitting into lines here.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TvException errorWithFrame(std::string_view type, std::string_view message, std::string_view file,
                           std::string_view function, int line) {
  TvException error = makeTestException(type, message);
  error.frameCount = 1;
  tvCopyUtf8Cut(error.frames[0].file, file);
  tvCopyUtf8Cut(error.frames[0].function, function);
  error.frames[0].line = line;
  return error;
}

// The hook returns a copy of compiled as it stands when a run calls it, so a test may still change
// that result after the fixture is built. By default it holds the fake runtime and so counts as a
// successful compile.
class RunProject : public ::testing::Test {
 protected:
  RunProject() {
    project.write("main.py", "def update(): pass\n");
    hooks.compile = [this](const std::map<std::string, std::string>& sources, std::string_view settings) {
      ++compiles;
      sourcesSeen = sources;
      settingsSeen = std::string(settings);
      return compiled;
    };
    compiled.runtime = runtime;
  }

  // Runs the tool's command line after the project folder; the exit status.
  int run(std::vector<std::string> options) {
    std::vector<std::string> words = {project.path().string()};
    words.insert(words.end(), options.begin(), options.end());
    // These views point into the strings of words, so words must be complete before this line and
    // outlive the call below.
    std::vector<std::string_view> arguments(words.begin(), words.end());
    ::testing::internal::CaptureStdout();
    const int status = runCommandLine(arguments, hooks, diagnostics);
    // The capture has to be ended before returning, since GoogleTest allows one standard output
    // capture at a time.
    printed = ::testing::internal::GetCapturedStdout();
    return status;
  }

  // A game like `world.spawn(name="hero", sprite=Sprite("hero"), x=10, y=20)` on its
  // first frame and `hero.x += 2` on every later one.
  void heroGame() {
    // The picture must be in the project before run() is called, so a test calls heroGame() first.
    project.write("hero.png", tavlo_test::solidPng(16, 16));
    runtime->onFrame = [this](std::uint32_t frame) -> std::optional<TvException> {
      World& world = tv_current_engine->world;
      if (frame == 0) {
        // The id is kept in the fixture because the later frames move this same entity.
        hero = world.spawn(0);
        world.transforms[hero.index] = {10, 20, 1, 1, 0};
        TvSpriteData& sprite = world.sprites[hero.index];
        // Clearing first leaves the fields not set below at their defaults rather than at whatever
        // the slot held.
        sprite = {};
        sprite.image = tv_current_engine->delegate->getTexture("hero").handle;
        sprite.sourceWidth = sprite.sourceHeight = 16;
        sprite.r = sprite.g = sprite.b = sprite.a = 1;
      } else {
        // Frame n therefore shows x = 10 + 2n, which gives 30 on frame 10.
        world.transforms[hero.index].x += 2;
      }
      return std::nullopt;
    };
  }

  ScratchFolder project;
  // Outputs go to a folder of their own, so that what a run writes does not turn up among the
  // project's files.
  ScratchFolder out;
  // Shared with the compile result, so the list of calls can still be read here after the run has
  // ended.
  std::shared_ptr<FakeScriptRuntime> runtime = std::make_shared<FakeScriptRuntime>();
  CompiledScripts compiled;
  RunnerHooks hooks;
  int compiles = 0;
  std::map<std::string, std::string> sourcesSeen;
  std::string settingsSeen;
  std::ostringstream diagnostics;
  std::string printed;
  TvEntityId hero;
};

TEST_F(RunProject, TheHeroGameDrawsItsSpriteEveryTick) {
  heroGame();
  const std::string frames = (out / "frames.jsonl").string();
  EXPECT_EQ(run({"--ticks", "11", "--frames", frames}), kExitCompleted);
  EXPECT_EQ(printed, "Engine::start\n");
  EXPECT_EQ(diagnostics.str(), "");
  // The hook gets sources under their module names: the file main.py arrives as "main".
  EXPECT_THAT(sourcesSeen, ElementsAre(Pair("main", "def update(): pass\n")));

  const std::vector<std::string> lines = linesOf(readText(frames));
  ASSERT_EQ(lines.size(), 11u);
  // The projection scales by 2/320 = 0.00625 and -2/180 = -0.011111111 for the default 320 x 180
  // scene. The quad's corners run from (10,20) to (26,36), the 16 pixel sprite at its spawn
  // position, with texture coordinates from 0 to 1.
  EXPECT_EQ(lines[0],
            "{\"tick\":0,\"frame\":0,\"view\":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"
            "\"projection\":[0.00625,0,0,0,0,-0.011111111,0,0,0,0,-1,0,-1,1,0,1],"
            "\"fx\":{\"enabled\":1,\"bloom\":[0,0.5],\"scanlines\":[0,0.5],\"curvature\":[0,0.5],"
            "\"vignette\":[0,0.5],\"aberration\":[0,0.5]},\"flash\":[0,0,0,0],\"batches\":[[1,0,1]],"
            "\"quads\":[[[10,20,0,0,1,1,1,1],[26,20,1,0,1,1,1,1],[26,36,1,1,1,1,1,1],[10,36,0,1,1,1,1,1]]],"
            "\"log\":[]}");
  // Eleven ticks are numbered 0 to 10, so the last line has had ten moves of 2: the left edge is
  // at 10 + 20 = 30 and the right one at 46.
  EXPECT_THAT(lines[10], HasSubstr("{\"tick\":10,\"frame\":10,"));
  EXPECT_THAT(lines[10], HasSubstr("\"quads\":[[[30,20,0,0,1,1,1,1],[46,20,1,0,1,1,1,1],"
                                   "[46,36,1,1,1,1,1,1],[30,36,0,1,1,1,1,1]]]"));
  EXPECT_EQ(runtime->calls.front(), "boot");
  EXPECT_EQ(runtime->calls.back(), "shutdown");
}

TEST_F(RunProject, TheSceneSizeComesFromTheSettings) {
  const std::string settings = "{\"sceneSize\": {\"width\": 640, \"height\": 360}}";
  project.write("settings.tavloproj", settings);
  const std::string frames = (out / "frames.jsonl").string();
  EXPECT_EQ(run({"--ticks", "1", "--frames", frames}), kExitCompleted);
  // The compile hook gets the text of the settings file unchanged, not a parsed or rewritten form
  // of it.
  EXPECT_EQ(settingsSeen, settings);
  // 2/640 = 0.003125 and 2/360 = 0.0055555557 in float, so both sides of the scene are seen to
  // come from the file.
  EXPECT_THAT(readText(frames), HasSubstr("\"projection\":[0.003125,0,0,0,0,-0.0055555557,"));
}

TEST_F(RunProject, LogLinesGoToTheFramesAndWarningsAndErrorsToStandardError) {
  // Log lines take their place from the runtime's stack frame. The frames file shows it as "main",
  // without the ".py" given here.
  runtime->stackFrame = {runtime->internString("main.py"), runtime->internString("update"), 3};
  runtime->onFrame = [](std::uint32_t frame) -> std::optional<TvException> {
    if (frame != 1) return std::nullopt;
    World& world = tv_current_engine->world;
    // A plain script line goes to the frames file alone. Its quotes have to be escaped there to
    // keep the line valid JSON.
    world.log(kTvLogScript, "hi \"there\"", {});
    world.log(kTvLogWarning, "careful\n  in update, line 3", {});
    // 0xFF cannot occur in UTF-8. The diagnostics pass the byte through as it is, while the JSON
    // line gets U+FFFD, the bytes EF BF BD, in its place.
    world.log(kTvLogError, "bad \xFF byte", {4, 2});
    return std::nullopt;
  };
  const std::string frames = (out / "frames.jsonl").string();
  EXPECT_EQ(run({"--ticks", "3", "--frames", frames}), kExitCompleted);
  EXPECT_EQ(diagnostics.str(), "tick 1: warning: careful\n  in update, line 3\ntick 1: error: bad \xFF byte\n");
  const std::vector<std::string> lines = linesOf(readText(frames));
  ASSERT_EQ(lines.size(), 3u);
  // Ticks 0 and 2 logged nothing, so their empty lists show that a line holds the messages of its
  // own tick and does not repeat earlier ones.
  EXPECT_THAT(lines[0], HasSubstr("\"log\":[]}"));
  EXPECT_THAT(lines[1],
              HasSubstr("\"log\":[{\"n\":0,\"level\":0,\"entity\":[0,0],\"file\":\"main\",\"function\":\"update\","
                        "\"line\":3,\"message\":\"hi \\\"there\\\"\"},"
                        "{\"n\":1,\"level\":2,\"entity\":[0,0],\"file\":\"main\",\"function\":\"update\",\"line\":3,"
                        "\"message\":\"careful\\n  in update, line 3\"},"
                        "{\"n\":2,\"level\":3,\"entity\":[4,2],\"file\":\"main\",\"function\":\"update\",\"line\":3,"
                        "\"message\":\"bad \xEF\xBF\xBD byte\"}]}"));
  EXPECT_THAT(lines[2], HasSubstr("\"log\":[]}"));
}

TEST_F(RunProject, AScriptErrorEndsTheRunAfterItsTickAndTheEngineStillStops) {
  runtime->onFrame = [](std::uint32_t frame) -> std::optional<TvException> {
    // A save before the error reaches the storage file: the Engine stops all the same.
    if (frame == 2) tv_current_engine->world.storageSave("best", {TvStoredKind::Int, 5, 0, "", false}, nullptr);
    // The error comes one frame after the save, so the save is already in the world's storage when
    // the run is cut short.
    if (frame == 3) return errorWithFrame("NameError", "name 'foo' is not defined", "main", "update", 2);
    return std::nullopt;
  };
  const std::string frames = (out / "frames.jsonl").string();
  // No --ticks is given here: it is the error that ends the run.
  EXPECT_EQ(run({"--frames", frames, "--storage", out.path().string()}), kExitScriptError);
  EXPECT_EQ(diagnostics.str(), "error at tick 3: NameError: name 'foo' is not defined\n  in update (main, line 2)\n");
  const std::vector<std::string> lines = linesOf(readText(frames));
  // Ticks 0 to 3 make four lines, because the tick that failed is still written out before the
  // loop stops.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[3], HasSubstr("{\"tick\":3,\"frame\":3,"));
  EXPECT_EQ(runtime->calls.back(), "shutdown");
  EXPECT_EQ(readText(out / "storage.json"), "{\"best\":{\"t\":\"i\",\"v\":5}}");
}

// Both in the code view's words, not the front end's.
TEST_F(RunProject, ACompileErrorIsShownThenReportedByTheFirstTick) {
  // A compile result without a runtime is a failed one. Its errorText is shown at once, and its
  // error is what the first tick reports.
  compiled.runtime = nullptr;
  // These are the front end's words. The expected output below has "A value is missing here."
  // instead, in both the diagnostic and the error report.
  compiled.errorText = "main.py line 1, column 12: expected an expression\n";
  compiled.error = errorWithFrame("SyntaxError", "expected an expression", "main.py", "<module>", 1);
  // The location adds the last line of the report, with the source text after it. Column 12 is the
  // colon in "def update(:", counting from one.
  compiled.error.hasLocation = 1;
  tvCopyUtf8Cut(compiled.error.file, "main.py");
  compiled.error.line = 1;
  compiled.error.column = 12;
  tvCopyUtf8Cut(compiled.error.sourceLine, "def update(:");
  project.write("main.py", "def update(:");

  const std::string frames = (out / "frames.jsonl").string();
  EXPECT_EQ(run({"--frames", frames}), kExitCompileError);
  EXPECT_EQ(printed, "Engine::start\n");
  EXPECT_EQ(diagnostics.str(),
            "main.py line 1, column 12: A value is missing here.\n"
            "error at tick 0: SyntaxError: A value is missing here.\n"
            "  in <module> (main.py, line 1)\n"
            "  main.py line 1, column 12: def update(:\n");
  // The failing tick 0 still leaves its frame line, and no second tick follows.
  EXPECT_EQ(linesOf(readText(frames)).size(), 1u);

  // Without a tick to report it the run still ends as a compile error.
  diagnostics.str("");
  EXPECT_EQ(run({"--ticks", "0"}), kExitCompileError);
  EXPECT_EQ(diagnostics.str(), "main.py line 1, column 12: A value is missing here.\n");

  // An error without a diagnostic (no modules at all) keeps its own words.
  diagnostics.str("");
  compiled.errorText = "the project has no script modules";
  EXPECT_EQ(run({"--ticks", "0"}), kExitCompileError);
  EXPECT_EQ(diagnostics.str(), "the project has no script modules\n");
}

// A game for the player's Python runtime is refused by name before anything is
// compiled: its Python would only come back as Tavlo Script syntax errors.
TEST_F(RunProject, APythonGameIsSentToThePlayer) {
  // Settings and main.py vary together because both decide: a runtime named in the settings wins
  // over the imports, and with none named an import of tavlo means Python. The module tavlogame
  // merely starts with the same letters and must not count.
  struct Case {
    const char* what;
    const char* settings;  // nullptr: no settings file
    const char* main;
    bool refused;
  };
  const Case cases[] = {
      {"the Python runtime named", R"({"experimental": {"runtime": "python"}})", "def update(): pass\n", true},
      {"no runtime, imports tavlo", nullptr, "from tavlo import *\n", true},
      {"no runtime, imports tavlo under a name", R"({"name": "x"})", "import tavlo as t\n", true},
      {"Tavlo Script named, imports tavlo", R"({"experimental": {"runtime": "tavlo-script"}})",
       "from tavlo import *\n", false},
      {"no runtime, imports nothing", nullptr, "def update(): pass\n", false},
      {"no runtime, imports a module of its own", nullptr, "import tavlogame\n", false},
  };
  for (const Case& c : cases) {
    // The file of the case before would otherwise still be there for a case that wants no
    // settings. Removing a file that does not exist is not an error.
    std::filesystem::remove(project / "settings.tavloproj");
    if (c.settings) project.write("settings.tavloproj", c.settings);
    project.write("main.py", c.main);
    diagnostics.str("");
    compiles = 0;
    const int status = run({"--ticks", "1"});
    if (c.refused) {
      EXPECT_EQ(status, kExitPythonGame) << c.what;
      EXPECT_EQ(diagnostics.str(),
                "tavlo-run: this game runs on the player's Python runtime; play it with tavlo-player\n")
          << c.what;
      // Refusal has to come before the compile hook, so the count must still be zero.
      EXPECT_EQ(compiles, 0) << c.what;
    } else {
      EXPECT_EQ(status, kExitCompleted) << c.what << ": " << diagnostics.str();
      EXPECT_EQ(compiles, 1) << c.what;
    }
  }
}

TEST_F(RunProject, TheInputFileReachesTheScripts) {
  // The range includes both ends, so the key is down on ticks 3, 4 and 5, and the line starting
  // with # is skipped.
  out.write("input.txt", "# jump\n3-5 key space\n");
  std::vector<int> pressed;
  std::vector<int> held;
  runtime->onFrame = [&](std::uint32_t) -> std::optional<TvException> {
    const TvButtonState& space = tv_current_engine->input.keys[tavlo_script::key_code_for_name("space")];
    pressed.push_back(space.pressed);
    // A key pressed on this very tick has frames 0, so -1 stands for a key that is up to keep the
    // two apart.
    held.push_back(space.down ? space.frames : -1);
    return std::nullopt;
  };
  EXPECT_EQ(run({"--ticks", "7", "--input", (out / "input.txt").string()}), kExitCompleted);
  // pressed is set on tick 3 alone, although the key stays down for two more ticks.
  EXPECT_EQ(pressed, (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(held, (std::vector<int>{-1, -1, -1, 0, 1, 2, -1}));
}

TEST_F(RunProject, TheSoundOfEveryTickIsOneWavFile) {
  const std::filesystem::path wav = out / "sound.wav";
  EXPECT_EQ(run({"--ticks", "3", "--audio", wav.string()}), kExitCompleted);
  const std::string bytes = readText(wav);
  // The plain WAV layout: 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
  constexpr std::size_t kHeader = 44;
  // This is an ASSERT because the substr calls below throw on a file that is too short.
  ASSERT_EQ(bytes.size(), kHeader + 3 * kAudioBlockSamples * sizeof(float));
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // Bytes 4 to 7 are the RIFF size field, which lies between the two tags.
  EXPECT_EQ(bytes.substr(8, 4), "WAVE");
  // Nothing sounds in this game: every sample is silence.
  EXPECT_EQ(bytes.find_first_not_of('\0', kHeader), std::string::npos);
}

TEST_F(RunProject, StorageIsReadFromTheProjectUnlessAStorageFolderIsGiven) {
  std::vector<std::int64_t> bestSeen;
  runtime->onFrame = [&](std::uint32_t frame) -> std::optional<TvException> {
    if (frame != 0) return std::nullopt;
    World& world = tv_current_engine->world;
    const auto best = world.storage.find("best");
    // -1 marks storage without the key. The save below then writes one more than was read, so a
    // run's result shows which storage it started from.
    bestSeen.push_back(best == world.storage.end() ? -1 : best->second.intValue);
    world.storageSave("best", {TvStoredKind::Int, bestSeen.back() + 1, 0, "", false}, nullptr);
    return std::nullopt;
  };
  const std::string projectSave = "{\"best\":{\"t\":\"i\",\"v\":3}}";
  project.write("storage.json", projectSave);

  EXPECT_EQ(run({"--ticks", "1"}), kExitCompleted);
  // Without --storage the project's save is read but left byte for byte as it was, and the notice
  // below tells the player so.
  EXPECT_EQ(readText(project / "storage.json"), projectSave);
  EXPECT_EQ(diagnostics.str(), "tavlo-run: the game saved its storage; nothing was written (--storage DIR keeps it)\n");

  // A storage folder starts empty, then keeps what each run saved.
  diagnostics.str("");
  EXPECT_EQ(run({"--ticks", "1", "--storage", out.path().string()}), kExitCompleted);
  EXPECT_EQ(run({"--ticks", "1", "--storage", out.path().string()}), kExitCompleted);
  EXPECT_EQ(diagnostics.str(), "");
  // The first run reads the project's 3. The second starts from the empty folder, sees -1 and
  // saves 0, and the third reads that 0 and saves 1.
  EXPECT_EQ(bestSeen, (std::vector<std::int64_t>{3, -1, 0}));
  EXPECT_EQ(readText(out / "storage.json"), "{\"best\":{\"t\":\"i\",\"v\":1}}");
  EXPECT_EQ(readText(project / "storage.json"), projectSave);

  // A storage file that cannot be written makes the run fail.
  std::filesystem::create_directory(out / "blocked");
  // A folder with the name of the interim file keeps the save from opening it. This also fails for
  // root, whom a read-only folder would not stop.
  std::filesystem::create_directory(out / "blocked" / "storage.json.saving");
  EXPECT_EQ(run({"--ticks", "1", "--storage", (out / "blocked").string()}), kExitBadRun);
  EXPECT_THAT(diagnostics.str(), HasSubstr("storage.json: cannot be written"));
}

TEST_F(RunProject, NothingRunsWhenArgumentsInputOrOutputsAreBad) {
  // The first line is valid, so the ":2:" in the expected message has to come from counting lines.
  out.write("bad-input.txt", "0 key space\n2 key zz\n");
  // The parent folder does not exist, so one path serves as a missing input, an output that cannot
  // be created and a storage folder that is not there.
  const std::string missing = (out / "no-folder" / "x").string();
  const struct {
    std::vector<std::string> options;
    std::string said;
  } cases[] = {
      {{"--ticks", "many"}, "tavlo-run: --ticks needs a whole number from 0 to 4294967295, not 'many'\nusage: "},
      {{"--input", (out / "bad-input.txt").string()},
       "tavlo-run: " + (out / "bad-input.txt").string() + ":2: unknown key 'zz'\n"},
      {{"--input", missing}, "tavlo-run: " + missing + ": no such file\n"},
      {{"--frames", missing}, "tavlo-run: " + missing + ": cannot be written: no such file or directory\n"},
      {{"--audio", missing}, "tavlo-run: " + missing + ": cannot be written: no such file or directory\n"},
      {{"--storage", missing}, "tavlo-run: --storage " + missing + " is not a folder\n"},
      {{"--ticks", "400000", "--audio", (out / "long.wav").string()},
       "tavlo-run: --audio holds at most "},
  };
  for (const auto& c : cases) {
    diagnostics.str("");
    EXPECT_EQ(run(c.options), kExitBadRun) << c.said;
    // The table holds just the start of each message, as the usage text or a computed limit may
    // follow.
    EXPECT_THAT(diagnostics.str(), ::testing::StartsWith(c.said));
  }
  // The count adds up over the table, so a single zero covers every case.
  EXPECT_EQ(compiles, 0);
  EXPECT_EQ(printed, "");

  // run() puts the project folder first, so leaving it out takes a direct call.
  std::vector<std::string_view> noProject = {"--ticks", "3"};
  diagnostics.str("");
  EXPECT_EQ(runCommandLine(noProject, hooks, diagnostics), kExitBadRun);
  EXPECT_EQ(diagnostics.str(), std::string("tavlo-run: no project folder given\n") + std::string(kUsage) + "\n");
}

TEST_F(RunProject, FramesThatCannotBeWrittenFailTheRun) {
  // On Linux this device opens normally but fails writes with "no space left", so the run gets
  // past its checks and the error comes up while frames are written.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  heroGame();
  EXPECT_EQ(run({"--ticks", "40", "--frames", "/dev/full"}), kExitBadRun);
  EXPECT_EQ(diagnostics.str(), "tavlo-run: /dev/full: cannot be written: the disk is full\n");
  // The engine is still shut down in order after the failed output.
  EXPECT_EQ(runtime->calls.back(), "shutdown");
}

TEST_F(RunProject, ScriptsAreServedOnlyProjectFilesByExactName) {
  // A picture beside the project folder is not the project's, whatever path reaches it.
  ScratchFolder parent;
  project.write("inner/x.png", tavlo_test::solidPng(2, 2));
  // The two pictures differ in size, so a wrongly served one would show in the result.
  parent.write("x.png", tavlo_test::solidPng(4, 4));
  std::vector<TvTextureInfo> found;
  runtime->onFrame = [&](std::uint32_t) -> std::optional<TvException> {
    EngineDelegate& host = *tv_current_engine->delegate;
    // The path has no ".png" because getTexture adds it. From the project it leads to a real file,
    // so a refusal cannot come from the file being absent.
    const std::string outside = std::filesystem::relative(parent / "x", project.path()).generic_string();
    found = {host.getTexture(outside), host.getTexture("../x"), host.getTexture("inner/x"),
             host.getTexture("inner/../inner/x")};
    return std::nullopt;
  };
  EXPECT_EQ(run({"--ticks", "1"}), kExitCompleted);
  // Only the plain name is found. "inner/../inner/x" leads to the same file but is not its exact
  // name, and the refused lookups use up no handle, so the picture gets 1.
  EXPECT_EQ(found, (std::vector<TvTextureInfo>{{}, {}, {2, 2, 1}, {}}));
}

}  // namespace
}  // namespace tavlo_run
