// Whole headless runs of real script projects through the runner's command line:
// what the frames, standard output, the messages and the exit status show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test-support/png_writer.h"
#include "tools/tavlo-run/tests/script_run_fixture.h"

namespace tavlo_run {
namespace {

using tavlo_run_test::ScriptRun;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Spawning happens in tick 0 and update first runs in tick 1, so frame 0 shows the hero where it
// was placed. Eleven ticks hold ten updates, and 10 + 10 * 2 puts it at x 30 in frame 10.
TEST_F(ScriptRun, AHeroSpawnedAtStartWalksRight) {
  write("hero.png", tavlo_test::solidPng(16, 16));
  write("main.py",
                "def start(): world.spawn(name=\"hero\", sprite=Sprite(\"hero\"), x=10, y=20)\n"
                "def update(): e = world.get(\"hero\"); e.x = e.x + 2\n");
  EXPECT_EQ(run({"--ticks", "11"}), 0) << messages;
  EXPECT_EQ(printed, "Engine::start\n");
  ASSERT_EQ(frames.size(), 11u);
  // The whole line is compared once, to pin the frame format. Without settings the scene is 320 by
  // 180, which gives the projection's 2/320 = 0.00625 and 2/180 = 0.011111111; the minus sign on
  // the second makes y grow downwards.
  EXPECT_EQ(frames[0],
            R"({"tick":0,"frame":0,"view":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],)"
            R"("projection":[0.00625,0,0,0,0,-0.011111111,0,0,0,0,-1,0,-1,1,0,1],)"
            R"("fx":{"enabled":1,"bloom":[0,0.5],"scanlines":[0,0.5],"curvature":[0,0.5],"vignette":[0,0.5],)"
            R"("aberration":[0,0.5]},"flash":[0,0,0,0],"batches":[[1,0,1]],)"
            R"("quads":[[[10,20,0,0,1,1,1,1],[26,20,1,0,1,1,1,1],[26,36,1,1,1,1,1,1],[10,36,0,1,1,1,1,1]]],"log":[]})");
  EXPECT_THAT(frames[10], HasSubstr(R"("quads":[[[30,20,0,0,1,1,1,1],[46,20,1,0,1,1,1,1],[46,36,1,1,1,1,1,1])"));
}

// The tween starts in tick 3 and lasts 1 second, which is 30 ticks: it is halfway at tick 18 and
// done at tick 33.
TEST_F(ScriptRun, ATweenAndATileMapAnswerOnTheirTicks) {
  write("main.py",
        "def start():\n"
        "    world.spawn(name='box', x=0)\n"
        "    world.spawn(name='level', map=GridMap(rows=10, columns=10, size=(16, 16)))\n"
        "def update():\n"
        "    e = world.get('box')\n"
        "    m = world.get('level').map\n"
        "    if time.frame == 1:\n"
        "        m.set(row=9, column=0, tile=(0, 0))\n"
        "        log(str(m.get(9, 0)) + ' ' + str(m.get(99, 0)) + ' ' + str(m.hit(0, 0, 1e9, 1e9)))\n"
        "    if time.frame == 3:\n"
        "        e.tween('x', to=100, duration=1)\n"
        "    if time.frame >= 17:\n"
        "        log(str(time.frame) + ': ' + str(e.x))\n");
  EXPECT_EQ(run({"--ticks", "36"}), 0) << messages;
  // The cell just set answers with its tile, row 99 lies outside the ten rows and answers (-1, 0)
  // without an error, and hit copes with numbers as large as 1e9.
  EXPECT_THAT(printed, HasSubstr("Python VM says: ((0, 0), 0) (-1, 0) True\n"));
  EXPECT_THAT(printed, HasSubstr("Python VM says: 18: 50.0\n"));
  // One tick before its end the tween must not have arrived yet; together with the next check this
  // fixes its length exactly.
  EXPECT_THAT(printed, Not(HasSubstr("Python VM says: 32: 100.0\n")));
  EXPECT_THAT(printed, HasSubstr("Python VM says: 33: 100.0\n"));
  // A finished tween leaves the value at its target.
  EXPECT_THAT(printed, HasSubstr("Python VM says: 35: 100.0\n"));
}

TEST_F(ScriptRun, CompileFailuresStopBeforeTheFirstTick) {
  write("notes.txt", "no scripts here\n");
  // No tick count is needed, because the run ends with status 2 before it starts ticking. Errors
  // raised while the game runs give status 1 instead.
  EXPECT_EQ(run({}), 2);
  EXPECT_THAT(messages, HasSubstr("the project has no script modules"));

  write("main.py", "def update(:");
  EXPECT_EQ(run({}), 2);
  EXPECT_THAT(messages, StartsWith("main.py line 1, column "));
  EXPECT_THAT(messages, HasSubstr("error at tick 0: SyntaxError: "));
  EXPECT_THAT(messages, HasSubstr("\n  in <module> (main.py, line 1)\n"));
  // Columns count from 1: ten characters come before the opening parenthesis, so it is column 11.
  // The faulty source line is quoted after the position.
  EXPECT_THAT(messages, HasSubstr(", column 11: def update(:\n"));
}

TEST_F(ScriptRun, AScriptErrorStopsAfterItsTick) {
  // The tick that fails still leaves its frame, so an error in tick 3 gives the four frames 0 to
  // 3, and the rest of the ten ticks never run.
  write("main.py", "def update():\n    if time.frame == 3:\n        missing()\n");
  EXPECT_EQ(run({"--ticks", "10"}), 1);
  EXPECT_THAT(messages, HasSubstr("error at tick 3: NameError: "));
  EXPECT_THAT(messages, HasSubstr("\n  in update (main, line 3)\n"));
  EXPECT_EQ(frames.size(), 4u);
}

// Rows repeated from a one-item list fill the tick's memory long before the
// loop ends: the game stops with a MemoryError, never a crash.
TEST_F(ScriptRun, AGameThatFillsItsFrameBudgetStopsWithAMemoryError) {
  write("main.py", "def update():\n    for i in range(1000000):\n        row = [i] * 100\n");
  // Two ticks are enough, since update first runs in tick 1.
  EXPECT_EQ(run({"--ticks", "2"}), 1);
  EXPECT_EQ(messages, "error at tick 1: MemoryError: frame budget exhausted\n  in update (main, line 3)\n");
}

// The limit is wall time; a small one keeps the test short, and the run ends
// when the limit stops the loop.
TEST_F(ScriptRun, ALoopThatNeverEndsIsStoppedAtTheTickLimit) {
  write("main.py", "def update():\n    if time.frame == 2:\n        while True:\n            pass\n");
  EXPECT_EQ(run({"--ticks", "10", "--tick-limit", "0.05"}), 1);
  // The whole of stderr is compared, so nothing else may be printed there, and the limit must
  // appear as it was given. The loop waits for tick 2 to show that the ticks before it pass under
  // the same limit.
  EXPECT_EQ(messages,
            "error at tick 2: Error: This frame ran for more than 0.05 seconds, so the game was stopped: is there a "
            "loop that never ends?\n  in update (main, line 3)\n");
  EXPECT_EQ(frames.size(), 3u);
}

TEST_F(ScriptRun, TimeReadsAndTheReadOnlyFrame) {
  write("main.py",
                "def update():\n"
                "    if time.frame == 1:\n        print(time.dt)\n"
                "    if time.frame == 45:\n        log(time.t)\n"
                "    if time.frame == 46:\n        time.frame = 1\n");
  EXPECT_EQ(run({"--ticks", "50"}), 1);
  // One tick is 1/30 of a second, printed as the nearest single-precision value.
  EXPECT_THAT(printed, HasSubstr("\n0.033333335\n"));
  // 45 ticks of 1/30 second make 1.5.
  EXPECT_THAT(printed, HasSubstr("Python VM says: 1.5\n\n\n"));
  // A log call also goes into the frame of its tick, with the place it was made: log(time.t) is on
  // the fifth line of the script.
  EXPECT_THAT(frames.at(45), HasSubstr(R"("level":0,"entity":[0,0],"file":"main","function":"update","line":5,)"
                                       R"("message":"1.5"})"));
  // The assignment raises in tick 46, so the run ends with status 1 before its 50 ticks are over.
  EXPECT_THAT(messages, HasSubstr("error at tick 46: AttributeError: time.frame is read-only\n"));
}

TEST_F(ScriptRun, AKeyHeldOverTicksIsPressedOnlyOnItsFirst) {
  write("main.py",
                "def update():\n"
                "    k = input.keyboard.space\n"
                "    if k.down:\n        print(time.frame, k.pressed, k.frames)\n");
  // The range 3-5 includes both ends, and the line starting with # is a comment. The file lies
  // beside the project folder and is named by its path.
  const std::filesystem::path input = root.write("input.txt", "# hold space\n3-5 key space\n");
  EXPECT_EQ(run({"--ticks", "8", "--input", input.string()}), 0) << messages;
  // frames counts the ticks since the press, so it is 0 while pressed is True. Ticks outside the
  // range print nothing because down is false there.
  EXPECT_EQ(printed, "Engine::start\n3 True 0\n4 False 1\n5 False 2\n");
}

TEST_F(ScriptRun, PicturesAreFoundOnlyInsideTheProject) {
  // ../x.png from the project folder is a real file, but not one of the project's.
  root.write("x.png", tavlo_test::solidPng(4, 4));
  write("x.png", tavlo_test::solidPng(4, 4));
  write("main.py", "def start():\n    world.spawn(sprite=Sprite(\"../x\"))\n    world.spawn(sprite=Sprite(\"x\"))\n");
  EXPECT_EQ(run({"--ticks", "1"}), 0) << messages;
  // A picture that is not found gives a warning and leaves the exit status at 0.
  EXPECT_THAT(messages, HasSubstr("tick 0: warning: no image named '../x'"));
  // The quote before x matters: it keeps this pattern from matching the warning about '../x'.
  EXPECT_THAT(messages, Not(HasSubstr("no image named 'x'")));
}

// Two sprites ask for the same picture, so a message printed per use would show up twice.
TEST_F(ScriptRun, AnUndecodablePictureIsNamedWithItsReasonOnceBeforeTheScriptsWarning) {
  write("p.png", "not a picture");
  write("main.py", "def start():\n    world.spawn(sprite=Sprite('p'))\n    world.spawn(sprite=Sprite('p'))\n");
  EXPECT_EQ(run({"--ticks", "1"}), 0) << messages;
  const std::string named = "tavlo-run: p.png cannot be decoded: ";
  const std::size_t first = messages.find(named);
  // The position is used as an index further down, so the test has to stop here if the message is
  // absent.
  ASSERT_NE(first, std::string::npos) << messages;
  EXPECT_EQ(messages.find(named, first + 1), std::string::npos) << messages;
  EXPECT_LT(first, messages.find("no image named 'p'")) << messages;
  // The reason follows the name on the same line.
  EXPECT_NE(messages[first + named.size()], '\n');
}

// The walk mechanic is early, so its start and update come before main's; the after mechanic is
// late and follows main. The gate is true in ticks 1 and 2 only, and just walk asks to be paused,
// so from tick 3 on main and after continue without it.
TEST_F(ScriptRun, MechanicsRunAroundMainAndPauseWithTheGate) {
  write("settings.tavloproj", R"({"mechanics": [
      {"module": "pause", "hooks": {"gate": "running"}},
      {"module": "walk", "hooks": {"update": "early", "pauses": true, "start": true}},
      {"module": "after", "hooks": {"update": "late"}},
      {"module": "gone"}]})");
  write("pause.py", "def running():\n    return time.frame < 3\n");
  write("walk.py", "def start():\n    print('walk start')\ndef update():\n    print('walk', time.frame)\n");
  write("after.py", "def update():\n    print('after', time.frame)\n");
  write("main.py", "def start():\n    print('main start')\ndef update():\n    print('main', time.frame)\n");
  EXPECT_EQ(run({"--ticks", "5"}), 0) << messages;
  EXPECT_EQ(printed,
            "Engine::start\nwalk start\nmain start\n"
            "walk 1\nmain 1\nafter 1\nwalk 2\nmain 2\nafter 2\nmain 3\nafter 3\nmain 4\nafter 4\n");
  // A listed module with no file is skipped with a warning, and the others still run.
  EXPECT_THAT(messages, HasSubstr("tick 0: warning: The project lists the mechanic gone, but has no gone.py.\n"));
}

TEST_F(ScriptRun, BodiesStopMovingWhileTheGateSaysNo) {
  // The project lists no mechanic but the gate, and bodies obey it without asking to be paused.
  write("settings.tavloproj", R"({"mechanics": [{"module": "pause", "hooks": {"gate": "running"}}]})");
  write("pause.py", "def running():\n    return time.frame < 5\n");
  write("main.py",
        "def start():\n"
        "    level = world.spawn(name='level', map=GridMap(rows=20, columns=20, size=(16, 16)))\n"
        "    world.spawn(name='crate', parent=level, body=GridBody(pos=(0, 0), size=(8, 8), move=(0, 2)))\n"
        "def update():\n"
        "    print(time.frame, world.get('crate').y)\n");
  EXPECT_EQ(run({"--ticks", "9"}), 0) << messages;
  // main's update runs every frame; the body moves 2 pixels a tick until the gate
  // closes at frame 5, so what frame 5 sees is where it stays.
  EXPECT_EQ(printed,
            "Engine::start\n1 6.0\n2 8.0\n3 10.0\n4 12.0\n5 14.0\n6 14.0\n7 14.0\n8 14.0\n");
}

// The second run changes only the settings: a scene of 10 by 10 is not taken, and the script sees
// 320 by 180, the size a project without settings gets.
TEST_F(ScriptRun, TheSceneSizeComesFromTheSettings) {
  write("main.py", "def start():\n    print(screen.width, screen.height)\n");
  write("settings.tavloproj", R"({"sceneSize": {"width": 640, "height": 360}})");
  EXPECT_EQ(run({"--ticks", "1"}), 0) << messages;
  EXPECT_EQ(printed, "Engine::start\n640 360\n");
  write("settings.tavloproj", R"({"sceneSize": {"width": 10, "height": 10}})");
  EXPECT_EQ(run({"--ticks", "1"}), 0) << messages;
  EXPECT_EQ(printed, "Engine::start\n320 180\n");
}

}  // namespace
}  // namespace tavlo_run
