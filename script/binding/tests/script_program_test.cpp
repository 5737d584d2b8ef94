// Compiling projects into programs, and their runtimes driven by a real Engine:
// the error record, module bodies that fail, hooks, printed lines and text ids.
#include "script/binding/script_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_store.h"
#include "engine/drawn_frame.h"
#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "script/binding/engine_services_for_engine.h"

namespace tavlo_script {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A project's program on an Engine over the test delegate; each tick's World log is kept.
class RunningGame {
 public:
  // The project of one module, main.
  explicit RunningGame(const std::string& main, std::string_view settings = {}) {
    std::string text;
    // The module is called main, the name that later shows up in error records and with printed
    // lines.
    program = ScriptProgram::compile({{"main", main}}, &text, nullptr, settings);
    EXPECT_NE(program, nullptr) << text;
    // A project that does not compile fails the test with its error text, and the engine is
    // neither given a runtime nor started.
    if (!program) return;
    // The engine gets a bare pointer; the program keeps the runtime, which has to be in place
    // before start.
    engine.setScriptRuntime(&program->runtime());
    engine.start();
  }
  // Stopped here, while the runtime and the delegate the engine points to still exist.
  ~RunningGame() { engine.stop(); }

  TavloScriptRuntime& runtime() { return program->runtime(); }

  // One tick; the messages of its log lines at the given level.
  std::vector<std::string> tick(TVLogLevel level = kTvLogScript) {
    TvInputData input{};
    // Set on each tick, because a test may hold more than one game and the global must point at
    // the one being run.
    tv_current_engine = &engine;
    engine.update(input, nullptr);
    std::vector<std::string> messages;
    // The log holds the lines of this tick alone: in the reload test below two ticks in a row give
    // "1" and then "2".
    for (const TvLogLine& line : engine.world.logLines()) {
      if (line.level == level) messages.push_back(line.message);
    }
    return messages;
  }

  TestDelegate delegate;
  std::unique_ptr<ScriptProgram> program;
  // Declared last so that it is destroyed first: it holds pointers to the delegate and to the
  // program's runtime.
  Engine engine{&delegate};
};

// The sources are a map from module name to text, so they are held in the order of their names,
// whichever way a case lists them.
struct CompileCase {
  const char* label;
  std::map<std::string, std::string> sources;
  std::string text;      // every error
  CompileError first;    // the first error
};

// A file's first syntax error alone is listed: the ones after it follow from it.
TEST(ScriptProgramCompile, FailuresListTheFirstSyntaxErrorOfEachFileAndKeepTheFirst) {
  // Lines and columns count from 1: in "def update(:" the open bracket is character 11. A missing
  // colon is placed one past the end, so the 12 characters of "def update()" give column 13. A
  // project without modules has no place to point at and keeps 0 for both.
  const CompileCase cases[] = {
      {"no modules", {}, "the project has no script modules", {"", 0, 0, "the project has no script modules", ""}},
      {"one line without a final line feed",
       {{"main", "def update(:"}},
       "main.py line 1, column 11: bracket is never closed\n",
       {"main.py", 1, 11, "bracket is never closed", "def update(:"}},
      {"errors of two modules, earlier name first, carriage return dropped",
       {{"b", "x = 1\ndef f(:\n"}, {"a", "y = 2\r\nz = )\r\n"}},
       "a.py line 2, column 5: closing bracket with no opening bracket\n"
       "b.py line 2, column 6: bracket is never closed\n",
       {"a.py", 2, 5, "closing bracket with no opening bracket", "z = )"}},
      {"a missing colon and what follows it",
       {{"main", "def update()\n    x = 1\n"}},
       "main.py line 1, column 13: expected ':' - :\n",
       {"main.py", 1, 13, "expected ':' - :", "def update()"}},
  };
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string text;
    // Filled with stale values, so a field that compile leaves alone shows up in the comparison.
    CompileError error{"stale", 9, 9, "stale", "stale"};
    EXPECT_EQ(ScriptProgram::compile(c.sources, &text, &error, ""), nullptr);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(error.file, c.first.file);
    EXPECT_EQ(error.line, c.first.line);
    EXPECT_EQ(error.column, c.first.column);
    EXPECT_EQ(error.message, c.first.message);
    EXPECT_EQ(error.text, c.first.text);
  }
}

TEST(ScriptProgramCompile, SuccessLeavesTheErrorTextAndHandsOverTheMechanics) {
  std::string text = "earlier";
  CompileError error{"stale", 1, 1, "stale", "stale"};
  // Two mechanics are listed but one is kept: main is turned down with a warning, jump is
  // accepted.
  const std::string settings = R"({"mechanics":[{"module":"main"},{"module":"jump","hooks":{"start":true}}]})";
  auto program = ScriptProgram::compile({{"main", "def update(): pass\n"}, {"jump", "def start(): log('jumped')\n"}},
                                        &text, &error, settings);
  ASSERT_NE(program, nullptr);
  // On success the text is left as it was while the error record is emptied, so the returned
  // program, not the text, tells whether compiling worked.
  EXPECT_EQ(text, "earlier");
  EXPECT_EQ(error.message, "");
  EXPECT_THAT(program->warnings, ElementsAre("main.py can't be a mechanic: the engine already calls its hooks."));
  EXPECT_EQ(program->runtime().hooks().mechanics.size(), 1u);
}

TEST(ScriptProgramCompile, CompileErrorsBecomeTheEngineRecord) {
  TvException record;
  // An error without a file gets no frame and no location, which is how the record says that there
  // is no line to show.
  compile_error_to_exception(CompileError{"", 0, 0, "the project has no script modules", ""}, &record);
  EXPECT_STREQ(record.type, "SyntaxError");
  EXPECT_STREQ(record.message, "the project has no script modules");
  EXPECT_EQ(record.frameCount, 0);
  EXPECT_EQ(record.hasLocation, 0);

  compile_error_to_exception(CompileError{"main.py", 3, 7, "expected a name", std::string(300, 'x')}, &record);
  EXPECT_EQ(record.frameCount, 1);
  EXPECT_STREQ(record.frames[0].file, "main.py");
  // A compile error happens in no function, so its one frame carries the name Python gives to
  // module level code.
  EXPECT_STREQ(record.frames[0].function, "<module>");
  EXPECT_EQ(record.frames[0].line, 3);
  EXPECT_EQ(record.hasLocation, 1);
  EXPECT_EQ(record.column, 7);
  // The source line has 300 characters and the record keeps the first 255.
  EXPECT_EQ(std::string(record.sourceLine), std::string(255, 'x'));
  compile_error_to_exception(CompileError{}, nullptr);  // no record, nothing written
}

TEST(ScriptRuntime, FailingModuleBodiesRunAgainOnTheNextFrame) {
  // The body logs before it fails, so one log line a frame proves that it ran again from its top.
  RunningGame game("log('body')\nmissing()\n");
  TavloScriptRuntime& runtime = game.runtime();
  for (std::uint32_t frame = 0; frame < 2; ++frame) {
    // runFrame is called here without the engine's update, so the log has to be emptied by hand
    // between the frames.
    game.engine.world.clearLog();
    EXPECT_FALSE(runtime.runFrame("main", frame));
    // Staying not started is what makes the next frame run the module bodies again.
    EXPECT_FALSE(runtime.started());
    EXPECT_STREQ(runtime.exception().type, "NameError");
    ASSERT_EQ(runtime.engine()->world.logLines().size(), 1u);
    EXPECT_EQ(runtime.engine()->world.logLines()[0].message, "body");
  }
}

TEST(ScriptRuntime, AFailingStartLeavesTheGameStartedAndUpdatesFollow) {
  RunningGame game("def start():\n    missing()\ndef update():\n    log(time.frame)\n");
  TavloScriptRuntime& runtime = game.runtime();
  EXPECT_FALSE(runtime.runFrame("main", 0));
  // Unlike a failing module body, a failing start is not tried again: the game counts as started
  // and the next frame goes on to update.
  EXPECT_TRUE(runtime.started());
  const TvException& error = runtime.exception();
  EXPECT_STREQ(error.message, "'main.missing' is not defined");
  ASSERT_EQ(error.frameCount, 1);
  EXPECT_STREQ(error.frames[0].file, "main");
  EXPECT_STREQ(error.frames[0].function, "start");
  EXPECT_EQ(error.frames[0].line, 2);
  // The runtime's own error keeps the column too: the call stands behind four spaces, so it begins
  // at column 5.
  EXPECT_EQ(runtime.last_error.frames.at(0).column, 5u);
  game.engine.world.clearLog();
  EXPECT_TRUE(runtime.runFrame("main", 1));
  // time.frame is the number handed to runFrame.
  EXPECT_EQ(game.engine.world.logLines().at(0).message, "1");
}

TEST(ScriptRuntime, TheErrorRecordKeepsSixteenInnermostFramesAndCutsTexts) {
  RunningGame game("pass\n");
  RunResult result;
  result.error.kind = RuntimeErrorKind::value_error;
  std::string long_message;
  for (int i = 0; i < 200; ++i) long_message += "\xC3\xA9";  // 400 bytes of two-byte characters
  result.error.message = long_message;
  for (int i = 0; i < 20; ++i) result.error.frames.push_back({"f" + std::to_string(i), "m", std::uint32_t(i + 1), 1, {}});
  // The error is made by hand and handed over directly, so no script has to fail twenty calls
  // deep.
  game.runtime().capture_error(result);
  const TvException& error = game.runtime().exception();
  EXPECT_STREQ(error.type, "ValueError");
  // Cut at 254 bytes and not 255, because byte 255 is the first half of a character; 254 bytes are
  // 127 whole ones.
  EXPECT_EQ(std::string(error.message), long_message.substr(0, 254));
  ASSERT_EQ(error.frameCount, 16);
  EXPECT_STREQ(error.frames[0].function, "f0");
  EXPECT_STREQ(error.frames[15].function, "f15");
  EXPECT_STREQ(error.frames[15].file, "m");
  EXPECT_EQ(error.frames[15].line, 16);
  EXPECT_TRUE(game.runtime().hasError());
  game.runtime().clearError();
  EXPECT_FALSE(game.runtime().hasError());
  EXPECT_EQ(game.runtime().exception().frameCount, 0);
}

TEST(ScriptRuntime, TextIdsAndComponentKeys) {
  RunningGame game("pass\n");
  TavloScriptRuntime& runtime = game.runtime();
  const std::uint64_t first = runtime.internString("hero");
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(runtime.internString("hero"), first);
  // A text that is the beginning of a known one still gets an id of its own.
  EXPECT_EQ(runtime.internString("her"), 2u);
  EXPECT_STREQ(runtime.resolveString(first), "hero");
  // 0 and an id never given out both resolve to an empty text and not to a null pointer, so the
  // result can be read as a string either way.
  EXPECT_STREQ(runtime.resolveString(0), "");
  EXPECT_STREQ(runtime.resolveString(99), "");
  // A default string_view has no data pointer; it gets 0, the id that means no text, and real ids
  // start at 1.
  EXPECT_EQ(runtime.internString(std::string_view()), 0u);
  EXPECT_EQ(runtime.componentKey(""), 0x14650fb0739d0383u);
  EXPECT_EQ(runtime.componentKey(std::string_view()), 0u);
  // Scripts and the engine must derive the same key from a name, or they would not find each
  // other's components.
  EXPECT_EQ(runtime.componentKey("Health"), tvComponentKey("Health"));
}

TEST(ScriptRuntime, PrintedLinesGoToThePrintHookWithTheirPlace) {
  RunningGame game("def update():\n    print('a')\n    print('b', end='')\n");
  struct Line {
    std::string text, module;
    std::uint32_t number;
  };
  std::vector<Line> lines;
  // The hook gets this pointer back on each call, so the list has to outlive the ticks below.
  game.runtime().output_user = &lines;
  game.runtime().output = [](void* user, std::string_view text, std::string_view module, std::uint32_t number) {
    // The views are copied into strings, so the kept lines do not depend on how long the runtime
    // holds its text.
    static_cast<std::vector<Line>*>(user)->push_back({std::string(text), std::string(module), number});
  };
  game.tick();
  // Two ticks print one pair of lines, because the first tick starts the game and update runs from
  // the second on. The 'b' printed without a line end still arrives as a line.
  game.tick();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "a");
  EXPECT_EQ(lines[0].module, "main");
  EXPECT_EQ(lines[0].number, 2u);
  EXPECT_EQ(lines[1].text, "b");
  EXPECT_EQ(lines[1].number, 3u);
}

TEST(ScriptRuntime, UnregisteredComponentFieldsAreLoggedOnTheFirstFrameAfterMechanicsMessages) {
  RunningGame game("component Inv:\n    items: list[int]\n",
                   R"({"mechanics":[{"module":"gone"}]})");
  EXPECT_THAT(game.tick(kTvLogWarning),
              ElementsAre("The project lists the mechanic gone, but has no gone.py.",
                          "component field unsupported: Inv.items : list"));
  // The warnings belong to the first frame and are not repeated.
  EXPECT_THAT(game.tick(kTvLogWarning), ElementsAre());
}

TEST(ScriptRuntime, ReloadStartsTheModulesAfresh) {
  RunningGame game("count = 0\ndef update():\n    global count\n    count += 1\n    log(count)\n");
  game.tick();
  EXPECT_THAT(game.tick(), ElementsAre("1"));
  EXPECT_THAT(game.tick(), ElementsAre("2"));
  game.engine.reload();
  game.tick();
  // The module body ran again and set count back to 0; had the old value lived on, this would be
  // 3.
  EXPECT_THAT(game.tick(), ElementsAre("1"));
}

TEST(ScriptRuntime, CollisionHooksRunOnlyWhenAHookWantsTheHits) {
  // No hook for hits is defined here, so passing one in must succeed and do nothing.
  RunningGame quiet("def update():\n    print('u')\n");
  quiet.tick();
  GridMapCollisions hits;
  const TvEntityId body = quiet.engine.world.spawn(0);
  hits.tileHits.push_back(TvTileHit{body, 2, 3, 4});
  EXPECT_TRUE(quiet.runtime().runCollisions(hits));

  RunningGame game("def on_hit_tile(e, hit):\n    log((e == me(), hit.row, hit.column, hit.tag))\n"
                   "def on_hit_body(a, b):\n    log('body')\n"
                   "def me():\n    return world.get('me')\n");
  // A tick runs the module body first, which is what defines the hooks and me().
  game.tick();
  const TvEntityId me = game.engine.world.spawn(0);
  game.engine.world.setEntityName(me, "me");
  // The entity is compared with one looked up by name, which shows that the hook got the right
  // one; 2, 3 and 4 must come back as row, column and tag. Tile hits are handed out before body
  // hits.
  hits.tileHits = {TvTileHit{me, 2, 3, 4}};
  hits.bodyHits = {TvBodyHit{me, me}};
  game.engine.world.clearLog();
  EXPECT_TRUE(game.runtime().runCollisions(hits));
  std::vector<std::string> logged;
  for (const TvLogLine& line : game.engine.world.logLines()) logged.push_back(line.message);
  EXPECT_THAT(logged, ElementsAre("(True, 2, 3, 4)", "body"));

  // A tick whose scripts spent its memory has no room left for the hit.
  Heap& heap = game.runtime().vm()->heap();
  // Leaves not one byte to spare, so the first allocation made for the hit fails.
  heap.set_frame_budget(heap.frame_bytes_in_use());
  game.engine.world.clearLog();
  EXPECT_FALSE(game.runtime().runCollisions(hits));
  // The traceback has no frame lines, because memory ran out before a hook was entered; the empty
  // log confirms that none ran.
  EXPECT_EQ(game.runtime().last_error.format(), "Traceback (most recent call last):\nMemoryError: frame budget exhausted\n");
  EXPECT_TRUE(game.engine.world.logLines().empty());
}

// What a tick's scripts drew is recorded beside the World so that the tick can be
// drawn again; the line's quad is the engine's, so only the rectangle is spelled out.
TEST(ScriptRuntime, ScriptDrawingIsRecordedCompactlyAndRedrawnExactly) {
  // Drawing on odd frames alone gives an empty tick, a drawn one and another empty one in a row.
  RunningGame game("def update():\n"
                   "    if time.frame % 2 == 1:\n"
                   "        draw.rect(0, 0, 10, 5, fill=Color(1, 0, 0))\n"
                   "        draw.line(0, 0, 5, 5)\n");
  TvDrawnFrame drawn;
  game.tick();
  game.engine.drawnThisFrame(drawn);
  EXPECT_TRUE(drawn.compact.empty());
  EXPECT_TRUE(drawn.full.empty());

  game.tick();
  ASSERT_EQ(game.engine.queuedQuads().size(), 2u);
  const TvRenderFrame frame = game.engine.render();
  // Copied out of the engine's frame, so it can still be compared after later ticks and renders.
  const std::vector<TvQuad> live(frame.quads, frame.quads + frame.quadCount);
  ASSERT_EQ(live.size(), 2u);
  game.engine.drawnThisFrame(drawn);
  EXPECT_TRUE(drawn.full.empty());
  ASSERT_EQ(drawn.compact.size(), 2u);
  // The rectangle at 0, 0 of width 10 and height 5 is kept as its four corners, x 0, 10, 10, 0 and
  // y 0, 0, 5, 5, followed by the red colour with the alpha filled in as 1.
  EXPECT_EQ(drawn.compact[0], (TvDrawnQuad{{0, 10, 10, 0}, {0, 0, 5, 5}, 1, 0, 0, 1}));
  const TvQuad& line = game.engine.queuedQuads()[1];
  for (int corner = 0; corner < 4; ++corner) {
    // Compared exactly and not nearly, as the drawing has to come back unchanged.
    EXPECT_EQ(drawn.compact[1].x[corner], line.v[corner].x);
    EXPECT_EQ(drawn.compact[1].y[corner], line.v[corner].y);
  }
  EXPECT_EQ(drawn.compact[1].a, 1.0f);
  const World tick1 = game.engine.world;
  // The next drawnThisFrame writes over drawn, so tick 1 needs a copy of its record beside the
  // copy of its World.
  const TvDrawnFrame drawn1 = drawn;

  // The next tick draws nothing; drawn again later, tick 1 shows its own two quads.
  game.tick();
  game.engine.drawnThisFrame(drawn);
  EXPECT_TRUE(drawn.compact.empty());
  EXPECT_TRUE(drawn.full.empty());
  // The engine has moved on by a tick, so the two quads can come only from the snapshot and the
  // record passed in.
  const TvRenderFrame again = game.engine.renderSnapshot(tick1, &drawn1);
  EXPECT_EQ(std::vector<TvQuad>(again.quads, again.quads + again.quadCount), live);
  EXPECT_EQ(game.engine.renderSnapshot(game.engine.world, &drawn).quadCount, 0u);
}

TEST(ScriptRuntime, TheProfilerKeepsNoFrameBeforeTheSixtieth) {
  RunningGame game("def update():\n    total = 0\n    for i in range(100):\n        total += i\n");
  TavloScriptRuntime& runtime = game.runtime();
  // Frame 0 starts the game before profiling is switched on, so the start is not measured.
  ASSERT_TRUE(runtime.runFrame("main", 0));
  runtime.set_profiling(true);
  // Frame numbers are passed by hand, so 59 and 60 test both sides of the limit without sixty
  // ticks.
  ASSERT_TRUE(runtime.runFrame("main", 59));
  EXPECT_EQ(runtime.profile_report(), "");
  ASSERT_TRUE(runtime.runFrame("main", 60));
  EXPECT_THAT(runtime.profile_report(), ::testing::StartsWith("script "));
  runtime.set_profiling(false);
  // Switching the profiler off also drops the report it had.
  EXPECT_EQ(runtime.profile_report(), "");
}

TEST(EngineServicesForEngine, AnEmptyAssetIsNoAssetButIsStillReturned) {
  TestDelegate delegate;
  delegate.files["empty.bin"] = {};
  delegate.files["full.bin"] = {1, 2, 3};
  Engine engine(&delegate);
  const Module module;
  TavloScriptRuntime runtime(module);
  EngineServicesForEngine services(engine, runtime);
  // Holds a 9 beforehand, so the check after the failed read shows that the output was left alone.
  std::vector<std::uint8_t> bytes = {9};
  EXPECT_FALSE(services.read_asset("empty.bin", &bytes));
  EXPECT_EQ(bytes, std::vector<std::uint8_t>{9});
  EXPECT_FALSE(services.read_asset("missing.bin", &bytes));
  EXPECT_TRUE(services.read_asset("full.bin", &bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  // The empty asset was opened before it was turned down, so it has to be given back like the full
  // one.
  EXPECT_EQ(delegate.openAssets, 0);
  // Both ways of interning use one table, so an id from the services means the same text to the
  // runtime.
  EXPECT_EQ(services.intern("a"), runtime.internString("a"));
}

}  // namespace
}  // namespace tavlo_script
