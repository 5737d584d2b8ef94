// Scripts that draw shapes and random numbers, run headless through the runner's
// command line: the quads and batches of the frames they leave, what they print,
// and the errors that stop them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "test-support/png_writer.h"
#include "tools/tavlo-run/tests/script_run_fixture.h"

namespace tavlo_run {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Frame lines are compared as text, so the expectations also pin the order of the keys and how
// numbers are written, such as 0.5 or 10 without trailing zeros.
class ScriptDraws : public tavlo_run_test::ScriptRun {
 protected:
  // Runs main.py for `ticks` ticks.
  int run_script(std::string_view script, int ticks) {
    write("main.py", script);
    return run({"--ticks", std::to_string(ticks)});
  }

  // The part of a frame line between two keys: its batches or its quads.
  static std::string field(const std::string& frame, std::string_view key, std::string_view next) {
    // The 3 added to the key's size covers its two quotes and the colon: for fx the value starts 5
    // characters after the match. The key given as next must be the one written directly after,
    // since whatever lies between would be returned too. An absent key gives the word missing,
    // which then fails the comparison.
    const std::size_t start = frame.find("\"" + std::string(key) + "\":");
    const std::size_t end = frame.find(",\"" + std::string(next) + "\":", start);
    if (start == std::string::npos || end == std::string::npos) return "missing";
    return frame.substr(start + key.size() + 3, end - start - key.size() - 3);
  }
  // frames.at throws for a tick that left no frame, which GoogleTest reports as a failure of the
  // test.
  std::string batches(std::size_t tick) { return field(frames.at(tick), "batches", "quads"); }
  std::string quads(std::size_t tick) { return field(frames.at(tick), "quads", "log"); }
  std::string fx(std::size_t tick) { return field(frames.at(tick), "fx", "flash"); }
};

// One white sprite quad at the origin, then what the tick drew.
constexpr std::string_view kHeroQuad =
    "[[0,0,0,0,1,1,1,1],[16,0,1,0,1,1,1,1],[16,16,1,1,1,1,1,1],[0,16,0,1,1,1,1,1]]";

// Tick 0 shows the world alone, then each later tick takes one branch of update and so shows one
// draw call. In a batch the first number is the texture, 0 for the white one that shapes use and 1
// for the hero's picture, and the last is how many quads it holds.
TEST_F(ScriptDraws, ShapesDrawnInUpdateFollowTheWorldInABatchOfTheirOwn) {
  write("hero.png", tavlo_test::solidPng(16, 16));
  EXPECT_EQ(run_script("def start():\n    world.spawn(sprite=Sprite('hero'))\n"
                "def update():\n"
                "    f = time.frame\n"
                "    if f == 1:\n        draw.rect(0, 0, 10, 5, fill=Color(1, 0, 0))\n"
                "    if f == 2:\n        draw.rect(0, 0, 10, 5)\n"
                "    if f == 3:\n        draw.rect(0, 0, 10, 5, stroke=(0, 1, 0))\n"
                "    if f == 4:\n        draw.line(0, 0, 10, 0)\n"
                "    if f == 5:\n        draw.circle(0, 0, 5, fill=(1, 1, 1), segments=2)\n"
                "    if f == 6:\n        draw.circle(0, 0, 5, fill=(1, 1, 1), segments=1000)\n"
                "    if f == 7:\n        draw.circle(0, 0, 5, fill=(1, 1, 1))\n"
                "    if f == 8:\n        draw.triangle(0, 0, 4, 0, 0, 3, fill=(0, 0, 1))\n",
                9),
            0)
      << messages;
  ASSERT_EQ(frames.size(), 9u);
  EXPECT_EQ(batches(0), "[[1,0,1]]");
  EXPECT_EQ(batches(1), "[[1,0,1],[0,1,1]]");
  EXPECT_EQ(quads(1), "[" + std::string(kHeroQuad) +
                          ",[[0,0,0,0,1,0,0,1],[10,0,0,0,1,0,0,1],[10,5,0,0,1,0,0,1],[0,5,0,0,1,0,0,1]]]");
  // With neither fill nor stroke a rectangle adds no quad and no batch, unlike the line of tick 4,
  // which is white when no colour is given.
  EXPECT_EQ(batches(2), "[[1,0,1]]");
  // The outline's four lines: top, right, bottom, left.
  EXPECT_EQ(batches(3), "[[1,0,1],[0,1,4]]");
  // Each line is 1 wide and centred on its edge, so the top one spans y from -0.5 to 0.5. A stroke
  // alone adds no quad for the inside.
  EXPECT_EQ(quads(3), "[" + std::string(kHeroQuad) +
                          ",[[0,0.5,0,0,0,1,0,1],[0,-0.5,0,0,0,1,0,1],[10,-0.5,0,0,0,1,0,1],[10,0.5,0,0,0,1,0,1]]"
                          ",[[9.5,0,0,0,0,1,0,1],[10.5,0,0,0,0,1,0,1],[10.5,5,0,0,0,1,0,1],[9.5,5,0,0,0,1,0,1]]"
                          ",[[10,4.5,0,0,0,1,0,1],[10,5.5,0,0,0,1,0,1],[0,5.5,0,0,0,1,0,1],[0,4.5,0,0,0,1,0,1]]"
                          ",[[0.5,5,0,0,0,1,0,1],[-0.5,5,0,0,0,1,0,1],[-0.5,0,0,0,0,1,0,1],[0.5,0,0,0,0,1,0,1]]]");
  EXPECT_EQ(quads(4), "[" + std::string(kHeroQuad) +
                          ",[[0,0.5,0,0,1,1,1,1],[0,-0.5,0,0,1,1,1,1],[10,-0.5,0,0,1,1,1,1],[10,0.5,0,0,1,1,1,1]]]");
  // A circle takes one quad per segment, and the number asked for is held in a range: 2 becomes 3
  // and 1000 becomes 128. With none given, a radius of 5 gets 12.
  EXPECT_EQ(batches(5), "[[1,0,1],[0,1,3]]");
  EXPECT_EQ(batches(6), "[[1,0,1],[0,1,128]]");
  EXPECT_EQ(batches(7), "[[1,0,1],[0,1,12]]");
  // A triangle still needs four corners, so its first one is repeated as the last.
  EXPECT_EQ(quads(8), "[" + std::string(kHeroQuad) +
                          ",[[0,0,0,0,0,0,1,1],[4,0,0,0,0,0,1,1],[0,3,0,0,0,0,1,1],[0,0,0,0,0,0,1,1]]]");
}

TEST_F(ScriptDraws, PolylinesDrawPerSegmentAndRefuseWhatIsNoSequence) {
  // The list is flat, x then y, so six numbers are three points: two segments when open, three
  // when closed. The dict stops the run at tick 6 with status 1, which leaves the frames of ticks
  // 0 to 6 although ten were asked for.
  EXPECT_EQ(run_script("def update():\n"
                "    f = time.frame\n"
                "    if f == 1:\n        draw.polyline([0, 0, 10, 0, 10, 10])\n"
                "    if f == 2:\n        draw.polyline([0, 0, 10, 0, 10, 10], closed=True)\n"
                "    if f == 3:\n        draw.polyline([0, 0, 0, 0])\n"
                "    if f == 4:\n        draw.polyline(None)\n"
                "    if f == 5:\n        draw.polyline([0, 0, 10, 0], width=4)\n"
                "    if f == 6:\n        draw.polyline({'x': 1})\n",
                10),
            1);
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_EQ(batches(1), "[[0,0,2]]");
  EXPECT_EQ(batches(2), "[[0,0,3]]");
  // Two equal points make a segment of no length, which adds no quad.
  EXPECT_EQ(batches(3), "[]");
  EXPECT_EQ(batches(4), "[]");
  // A width of 4 puts the corners 2 to each side of the line.
  EXPECT_EQ(quads(5), "[[[0,2,0,0,1,1,1,1],[0,-2,0,0,1,1,1,1],[10,-2,0,0,1,1,1,1],[10,2,0,0,1,1,1,1]]]");
  EXPECT_THAT(messages, HasSubstr("error at tick 6: TypeError: draw.polyline needs a sequence of numbers\n"));
}

TEST_F(ScriptDraws, ASpawnedShapeIsDrawnAtItsEntity) {
  EXPECT_EQ(run_script("def start():\n    world.spawn(shape=Rect(10, 5, fill=(0, 0, 1)), x=4, y=6)\n", 1), 0) << messages;
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(batches(0), "[[0,0,1]]");
  // The rectangle starts at its entity, so 10 by 5 at (4, 6) ends at (14, 11).
  EXPECT_EQ(quads(0), "[[[4,6,0,0,0,0,1,1],[14,6,0,0,0,0,1,1],[14,11,0,0,0,0,1,1],[4,11,0,0,0,0,1,1]]]");
}

TEST_F(ScriptDraws, TheRandomSequenceIsTheSameOnEveryRun) {
  // The first three numbers are drawn before a seed is set, so the starting state has to be fixed
  // too. Seeding again before the shuffle makes the cards independent of the ten rolls before it.
  const std::string_view script =
      "def start():\n"
      "    print(random.random(), random.random(), random.random())\n"
      "    random.seed(0xEDA4BABA)\n"
      "    print([random.randint(1, 6) for i in range(10)])\n"
      "    random.seed(0xEDA4BABA)\n"
      "    cards = [1, 2, 3, 4, 5]\n"
      "    random.shuffle(cards)\n"
      "    print(cards)\n"
      "    random.seed(42)\n"
      "    print(random.random())\n";
  // Literal values catch a changed generator, which comparing two runs with each other would miss.
  const std::string expected =
      "Engine::start\n0.7474827780388296 0.45001747412607074 0.7345654733944684\n"
      "[6, 1, 4, 4, 6, 3, 2, 6, 1, 5]\n[5, 3, 2, 4, 1]\n0.00046644266694784164\n";
  EXPECT_EQ(run_script(script, 1), 0) << messages;
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(run_script(script, 1), 0) << messages;
  EXPECT_EQ(printed, expected);
}

TEST_F(ScriptDraws, TextInAProjectFolderDrawsWithTheBuiltInFont) {
  EXPECT_EQ(run_script("def start():\n    world.spawn(text=Text('hello'), x=4, y=4)\n", 1), 0) << messages;
  EXPECT_THAT(messages, Not(HasSubstr("warning")));
  ASSERT_EQ(frames.size(), 1u);
  // Five glyphs from the font's atlas, the texture after the white one.
  EXPECT_EQ(batches(0), "[[1,0,5]]");
}

TEST_F(ScriptDraws, TheSettingsRenderEffectsStartTheRunAndReachTheFrames) {
  // Only the vignette's intensity is set, so it stays disabled: a setting does not switch its
  // effect on.
  write("settings.tavloproj",
        R"({"sceneSize": {"width": 320, "height": 180},)"
        R"( "render": {"enabled": true, "bloom": {"enabled": true, "intensity": 0.6}, "vignette": {"intensity": 0.25}}})");
  EXPECT_EQ(run_script("def start():\n"
                       "    print(render.enabled, render.bloom.enabled, render.bloom.intensity, render.vignette.enabled,"
                       " render.vignette.intensity)\n"
                       "def update():\n"
                       "    if time.frame == 1:\n"
                       "        render.bloom.enabled = False\n",
                       2),
            0)
      << messages;
  EXPECT_THAT(printed, HasSubstr("True True 0.6 False 0.25\n"));
  ASSERT_EQ(frames.size(), 2u);
  // Each pair is whether the effect is on, then its intensity; effects the settings leave out show
  // 0 and 0.5.
  EXPECT_EQ(fx(0),
            R"({"enabled":1,"bloom":[1,0.6],"scanlines":[0,0.5],"curvature":[0,0.5],"vignette":[0,0.25],)"
            R"("aberration":[0,0.5]})");
  // Switching bloom off at tick 1 keeps its intensity of 0.6.
  EXPECT_THAT(fx(1), HasSubstr(R"("bloom":[0,0.6])"));
}

}  // namespace
}  // namespace tavlo_run
