// Whole runs of scripts that use the engine's components: a body falling onto a
// tile map, camera shakes and flashes seen in the frames, the packed buffers, and
// the falling-crate sample game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "test-support/png_writer.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-run/tests/script_run_fixture.h"

namespace tavlo_run {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs real scripts through the inherited run() and checks what they printed, the messages and the
// frame lines. A test writes main.py and its assets, runs a set number of ticks, and compares
// printed text or single fields cut out of a frame's JSON. The scripts print time.frame next to
// their values, which ties an expected value to a tick. The helpers here cut by key order, so
// view() and flash() depend on which key follows in the line.
class ScriptComponents : public tavlo_run_test::ScriptRun {
 protected:
  // The value of one key of a frame line, up to the key after it.
  std::string field(std::size_t tick, std::string_view key, std::string_view next) {
    // at() throws for a tick the run did not reach.
    const std::string& frame = frames.at(tick);
    const std::string opening = "\"" + std::string(key) + "\":";
    const std::size_t start = frame.find(opening);
    const std::size_t end = frame.find(",\"" + std::string(next) + "\":", start);
    // A search that starts at npos finds nothing, so a missing first key ends up here too.
    if (start == std::string::npos || end == std::string::npos) return "missing";
    return frame.substr(start + opening.size(), end - start - opening.size());
  }
  std::string view(std::size_t tick) { return field(tick, "view", "projection"); }
  std::string flash(std::size_t tick) { return field(tick, "flash", "batches"); }
};

TEST_F(ScriptComponents, ABodyFallsOntoTheSolidRowAndCallsTheTileHook) {
  write("main.py",
        "child = None\n"
        "def start():\n"
        "    global child\n"
        "    level = world.spawn(map=GridMap(rows=10, columns=10, size=(16, 16)))\n"
        "    for c in range(10):\n"
        "        level.map.set(row=9, column=c, tile=(0, 0))\n"
        "    child = world.spawn(parent=level, body=GridBody(pos=(0, 100), size=(8, 8), move=(0, 2)))\n"
        "def update():\n"
        "    print('y', time.frame, child.y)\n"
        "def on_hit_tile(e, hit):\n"
        "    print('hit', time.frame, e == child, hit.row, hit.column)\n");
  EXPECT_EQ(run({"--ticks", "22"}), 0) << messages;
  // The first hit is on frame 18; the body rests there, so later frames may hit again.
  const std::size_t firstHit = printed.find("hit ");
  ASSERT_NE(firstHit, std::string::npos) << printed;
  // The body spans x 0 to 8, which lies within column 0 of the 16 pixel grid.
  EXPECT_EQ(printed.substr(firstHit, printed.find('\n', firstHit) - firstHit), "hit 18 True 9 0");
  // Row 9 begins at 9 * 16 = 144 and the body is 8 high, so it rests with y four above that edge,
  // at 140. At 2 a tick it is at 138 one frame earlier.
  EXPECT_THAT(printed, HasSubstr("y 17 138.0\n"));
  for (int frame = 18; frame < 22; ++frame) {
    EXPECT_THAT(printed, HasSubstr("y " + std::to_string(frame) + " 140.0\n"));
  }
}

TEST_F(ScriptComponents, AShakeMovesTheViewForTenTicksAndAFlashFadesOverTen) {
  write("main.py",
        "def start():\n"
        "    world.spawn(name='cam', camera=Camera())\n"
        "def update():\n"
        "    cam = world.get('cam').camera\n"
        "    if time.frame == 2:\n"
        "        cam.shake(3, -5)\n"
        "    if time.frame == 4:\n"
        "        cam.shake(3)\n"
        "    if time.frame == 20:\n"
        "        cam.flash(None)\n");
  EXPECT_EQ(run({"--ticks", "32"}), 0) << messages;
  ASSERT_EQ(frames.size(), 32u);
  // Nothing has moved the camera on tick 0, so its view is the one to compare with.
  const std::string still = view(0);
  // A negative tick count shakes not at all.
  EXPECT_EQ(view(2), still);
  EXPECT_EQ(view(3), still);
  // shake(3) without a count lasts ten ticks, from tick 4, where the script calls it, to tick 13.
  for (std::size_t tick = 4; tick <= 13; ++tick) EXPECT_NE(view(tick), still) << "tick " << tick;
  EXPECT_EQ(view(14), still);

  EXPECT_EQ(flash(19), "[0,0,0,0]");
  // flash(None) is white. Its alpha starts at 1 on the calling tick and drops by 0.1 a tick, and
  // on tick 30 the colour goes back to zeros along with it.
  EXPECT_EQ(flash(20), "[1,1,1,1]");
  EXPECT_EQ(flash(21), "[1,1,1,0.9]");
  EXPECT_EQ(flash(25), "[1,1,1,0.5]");
  EXPECT_EQ(flash(29), "[1,1,1,0.1]");
  EXPECT_EQ(flash(30), "[0,0,0,0]");
}

TEST_F(ScriptComponents, ASpriteAnimationReadsItsNameFrameAndEndAsTheTicksAdvance) {
  constexpr int kFrames = 5;
  constexpr float kFps = 7;
  constexpr int kTicks = 30;
  // The strip is five 16 pixel tiles wide, and the metadata below has to agree with kFrames and
  // kFps.
  write("boom.png", tavlo_test::solidPng(16 * kFrames, 16));
  write("boom.meta.json",
        R"({"gridSize": 16, "animations": [{"name": "boom", "fps": 7, "tiles": [0, 1, 2, 3, 4], "loop": false}]})");
  write("main.py",
        "b = None\n"
        "def start():\n"
        "    global b\n"
        "    b = world.spawn(sprite=Sprite('boom', animation='boom', loop=False))\n"
        "    print('plain', world.spawn(sprite=Sprite('boom')).animation)\n"
        "def update():\n"
        "    a = b.animation\n"
        "    print(time.frame, a.name, a.frame, a.playing, a.finished)\n");
  EXPECT_EQ(run({"--ticks", std::to_string(kTicks)}), 0) << messages;
  EXPECT_THAT(printed, HasSubstr("plain None\n"));

  // The engine's rule in float32: the animation steps once before the scripts of each tick.
  std::string expected;
  float time = 0;
  const float dt = static_cast<float>(1.0 / 30);
  const float frameTime = 1 / kFps;
  bool finished = false;
  int frame = 0;
  // Starts at 1 because the sprite is spawned on tick 0, and its first step comes before the
  // scripts of tick 1.
  for (int tick = 1; tick < kTicks; ++tick) {
    if (!finished) {
      // Adding up tick by tick, rather than multiplying, keeps the float rounding of a running
      // sum.
      time += dt;
      int f = static_cast<int>(time / frameTime);
      // Past the end the last frame stays and time stops. Tick 21 gives 21 * 7 / 30 = 4.9, still
      // frame 4, and tick 22 gives 5.13, which ends it.
      if (f >= kFrames) {
        f = kFrames - 1;
        finished = true;
      }
      frame = f;
    }
    expected += std::to_string(tick) + " boom " + std::to_string(frame) + (finished ? " False True\n" : " True False\n");
  }
  EXPECT_THAT(printed, HasSubstr(expected));
  // The last frame shows from tick 18 and the animation ends at tick 22.
  EXPECT_THAT(printed, HasSubstr("17 boom 3 True False\n18 boom 4 True False\n"));
  EXPECT_THAT(printed, HasSubstr("21 boom 4 True False\n22 boom 4 False True\n"));
}

TEST_F(ScriptComponents, BuffersHoldTheirCapacityAndIntsKeepTheirLow32Bits) {
  write("main.py",
        "def update():\n"
        "    if time.frame == 1:\n"
        "        b = FloatBuffer(2)\n"
        "        b.append(1.5)\n"
        "        b.append(2.5)\n"
        "        print(len(b), b[0], b[1])\n"
        "        b.clear()\n"
        "        b.append(7.25)\n"
        "        print(len(b), b[0])\n"
        "        n = IntBuffer(1)\n"
        "        n.append(2**40 + 7)\n"
        "        print(n[0])\n"
        "    if time.frame == 2:\n"
        "        b = FloatBuffer(2)\n"
        "        b.append(1)\n"
        "        b.append(2)\n"
        "        b.append(3)\n"
        "        print('not reached')\n");
  // The third append to a buffer of two raises an error that the script does not catch, so the run
  // ends with status 1 on tick 2.
  EXPECT_EQ(run({"--ticks", "5"}), 1);
  // After clear() the length counts from zero again. 2**40 has no bits among the low 32, so 2**40
  // + 7 is stored as 7.
  EXPECT_THAT(printed, HasSubstr("2 1.5 2.5\n1 7.25\n7\n"));
  EXPECT_THAT(printed, Not(HasSubstr("not reached")));
  EXPECT_THAT(messages, HasSubstr("error at tick 2: "));
  EXPECT_THAT(messages, HasSubstr("FloatBuffer is full"));
}

TEST_F(ScriptComponents, TheFallingCrateSampleRunsCleanAndItsCrateLands) {
  // The sample runs from a copy, which keeps the run out of the source tree.
  std::filesystem::copy(std::filesystem::path(TAVLO_SOURCE_DIR) / "samples/games/falling_crate", root / "game",
                        std::filesystem::copy_options::recursive);
  // The crate lands on frame 32, so 80 ticks also cover a good while after the landing.
  EXPECT_EQ(run({"--ticks", "80"}), 0) << messages;
  // Row 0 to the floor on row 7 at three pixels a tick: 96 pixels.
  EXPECT_THAT(printed, HasSubstr("Python VM says: crate landed on row 7 at frame 32\n"));
  EXPECT_THAT(messages, Not(HasSubstr("warning")));
}

}  // namespace
}  // namespace tavlo_run
