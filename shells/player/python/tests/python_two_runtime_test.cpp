// The same game in Tavlo Script and in Python: seeded draws, printed lines and the
// storage file agree, each runtime reads the file the other wrote, and drawings and
// sprites give the same frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio_format.h"
#include "engine/random_generator.h"
#include "test-support/ogg_writer.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"
#include "shells/player/python/testing/two_runtime_harness.h"

namespace python_test {
namespace {

// Plays one and the same main.py under Tavlo Script and under Python and compares what the two
// runs recorded: printed lines, audio, quads, the final world and the saved storage text. runGame
// makes each recording in a folder of its own, and expectSameTicks compares two recordings tick by
// tick. The tests then check some results against fixed values too, since two runs can agree and
// both be wrong. Recordings start with the tick that runs start(); update() first runs in the tick
// at index 1, which the indices and counts below rely on.
constexpr int kTicks = 3;
// Equals the range(50) written in the game's text below, so the two must change together.
constexpr int kRolls = 50;

// Loads what an earlier run kept, draws seeded rolls and picks, then saves one value
// of each kind and deletes a key it saved.
const Files kDiceGame = {{"main.py",
                          "from tavlo import random, storage\n"
                          "COLOURS = ['red', 'green', 'blue', 'amber', 'violet']\n"
                          "def start():\n"
                          "    runs = storage.load('runs')\n"
                          "    print('loaded', runs, storage.load('name'), storage.load('on'), storage.load('half'),\n"
                          "          storage.has('gone'))\n"
                          "    random.seed(2024)\n"
                          "    for i in range(50):\n"
                          "        print(random.randint(1, 6), random.choice(COLOURS))\n"
                          "    if runs is None:\n"
                          "        runs = 0\n"
                          "    storage.save('runs', runs + 1)\n"
                          "    storage.save('name', 'dice')\n"
                          "    storage.save('on', True)\n"
                          "    storage.save('half', 0.5)\n"
                          "    storage.save('gone', 7)\n"
                          "    storage.delete('gone')\n"
                          "def update():\n"
                          "    print('roll', random.randint(0, 99))\n"}};

// One blank input record per tick, as the dice game reads no input.
const std::vector<TvInputData> kInputs(kTicks);

struct TwoRuns {
  GameRun script;
  GameRun python;
};

class TwoRuntimeTest : public PythonPlayerTest {
 protected:
  // Separate folders keep the two storage files apart, so a run can't pick up what the other just
  // saved. A save argument that is given becomes the stored text its run starts from.
  TwoRuns runBoth(const std::string& name, const std::optional<std::string>& scriptSave = std::nullopt,
                  const std::optional<std::string>& pythonSave = std::nullopt) {
    TwoRuns runs{runGame(folder / (name + "-script"), kDiceGame, GameRuntime::tavloScript, kInputs, scriptSave),
                 runGame(folder / (name + "-python"), kDiceGame, GameRuntime::python, kInputs, pythonSave)};
    // Guards the comparison itself: had both runs used the same runtime, they would agree
    // trivially. These are EXPECTs because a gtest ASSERT can't be used in a function that returns
    // a value.
    EXPECT_TRUE(runs.script.loading.find("Runtime: tavlo-script\n") != std::string::npos) << runs.script.loading;
    EXPECT_TRUE(runs.python.loading.find("Runtime: micropython\n") != std::string::npos) << runs.python.loading;
    return runs;
  }
};

// A size mismatch ends just this helper, and the calling test goes on. The printed lines are
// compared on their own first so that a failure shows the text; the second check covers the record
// as a whole.
void expectSameTicks(const GameRun& script, const GameRun& python) {
  ASSERT_EQ(script.ticks.size(), python.ticks.size());
  for (std::size_t i = 0; i < script.ticks.size(); ++i) {
    EXPECT_EQ(script.ticks[i].lines, python.ticks[i].lines) << "tick " << i;
    EXPECT_TRUE(script.ticks[i] == python.ticks[i]) << "tick " << i << " differs beyond its lines";
  }
}

TEST_F(TwoRuntimeTest, SeededDrawsPrintedLinesAndTheSaveFileAgree) {
  const TwoRuns first = runBoth("first");
  expectSameTicks(first.script, first.python);
  EXPECT_EQ(first.script.saved, first.python.saved);
  // Every tick ran an update: each mixed a block of its own.
  for (const TickRecord& tick : first.script.ticks) EXPECT_EQ(tick.audio.size(), std::size_t{kAudioBlockSamples});

  // The rolls are the shared generator's, drawn as both runtimes draw them.
  const std::vector<std::string>& lines = first.python.ticks[0].lines;
  // One 'loaded' line and 50 rolls make 51. A line from update() here would mean that it ran in
  // the same tick as start().
  ASSERT_EQ(lines.size(), std::size_t{1 + kRolls});
  // Nothing was saved before this run: load gives None for a missing key, and has gives False.
  EXPECT_EQ(lines[0], "loaded None None None None False");
  // The seed is the one the game passes to random.seed, so this state walks the same sequence in
  // step with the game.
  TvRandomState state = tvRandomSeeded(2024);
  for (int i = 1; i <= kRolls; ++i) {
    // tvRandomBelow(state, 6) gives 0 to 5, so adding 1 matches randint(1, 6).
    const std::string roll = std::to_string(1 + tvRandomBelow(state, 6));
    // Takes the draw that random.choice spends on the five colours. Without it this state would
    // fall a step behind after the first roll, and the later rolls would be compared with the
    // wrong draws.
    tvRandomBelow(state, 5);
    // The colour after the space is not checked against the generator, just compared between the
    // runtimes above.
    EXPECT_TRUE(lines[i].starts_with(roll + " ")) << "roll " << i << ": " << lines[i];
  }
  EXPECT_TRUE(first.python.ticks[1].lines[0].starts_with("roll ")) << first.python.ticks[1].lines[0];

  const std::string& saved = first.python.saved;
  // Searched one by one, so the order of the members is left open here. Each has its kind in t and
  // its value in v; runs is 1 because a missing count starts at 0 and is saved as 0 + 1.
  for (const char* member : {R"("runs":{"t":"i","v":1})", R"("name":{"t":"s","v":"dice"})",
                             R"("on":{"t":"b","v":true})", R"("half":{"t":"f","v":0.5})"}) {
    EXPECT_NE(saved.find(member), std::string::npos) << member << " in " << saved;
  }
  // The key was saved and then deleted in the same start(), so its name may not be left anywhere
  // in the file.
  EXPECT_EQ(saved.find("gone"), std::string::npos) << saved;
}

TEST_F(TwoRuntimeTest, EachRuntimeReadsTheFileTheOtherWrote) {
  const TwoRuns first = runBoth("first");
  // Crossed over: Tavlo Script starts from Python's file and Python from Tavlo Script's.
  const TwoRuns second = runBoth("second", first.python.saved, first.script.saved);
  expectSameTicks(second.script, second.python);
  // The first run stored 1 under runs. 'on' comes back as True and 'half' as 0.5, so the kinds
  // survive the crossing, and the last False is has() on the deleted key.
  EXPECT_EQ(second.script.ticks[0].lines[0], "loaded 1 dice True 0.5 False");
  EXPECT_EQ(second.script.saved, second.python.saved);
  // This run loaded 1 and saved 1 + 1 = 2.
  EXPECT_NE(second.python.saved.find(R"("runs":{"t":"i","v":2})"), std::string::npos) << second.python.saved;
}

// Spawns, names, parents and tweens twenty entities in forms both runtimes take.
const Files kCrowdGame = {{"main.py",
                           "from tavlo import world\n"
                           "def start():\n"
                           "    root = world.spawn(name='root', x=5, y=6)\n"
                           "    for i in range(20):\n"
                           "        if i % 3 == 0:\n"
                           "            e = world.spawn(name='e' + str(i), x=i * 3, y=i, parent=root)\n"
                           "        else:\n"
                           "            e = world.spawn(name='e' + str(i), x=i * 3, y=i, layer=i + 1)\n"
                           "        e.tween('x', to=100 + i, duration=1.5)\n"
                           "        if i % 4 == 0:\n"
                           "            e.tween('y', by=10, duration=3, ease='out_quad')\n"
                           "        if i == 7:\n"
                           "            e.parent = world.get(name='e3')\n"
                           "        if i == 11:\n"
                           "            world.destroy(world.get(name='e10'))\n"
                           "def update():\n"
                           "    pass\n"}};

// At 30 ticks a second this is about 2 seconds: the x tweens of 1.5 seconds are over, and the y
// tweens of 3 seconds are under way. The check for remaining tweens below needs a count between
// the two.
constexpr int kCrowdTicks = 60;

TEST_F(TwoRuntimeTest, TheSameCrowdEndsInTheSameWorld) {
  const std::vector<TvInputData> inputs(kCrowdTicks);
  const GameRun script = runGame(folder / "crowd-script", kCrowdGame, GameRuntime::tavloScript, inputs);
  const GameRun python = runGame(folder / "crowd-python", kCrowdGame, GameRuntime::python, inputs);
  expectSameTicks(script, python);
  const World& a = script.world;
  const World& b = python.world;
  ASSERT_EQ(a.liveCount, b.liveCount);
  // The root and e0 to e19 make 21 entities, and destroying e10 leaves 20.
  EXPECT_EQ(a.liveCount, 20u);
  // The loop below indexes both worlds up to a's capacity, so a mismatch has to stop the test
  // here.
  ASSERT_EQ(a.capacity, b.capacity);
  // Starts at 1 because index 0 stands for no entity.
  for (std::uint32_t i = 1; i < a.capacity; ++i) {
    ASSERT_EQ(a.slotInUse(i), b.slotInUse(i)) << "slot " << i;
    // What a free slot still holds is not compared, just that it is free in both worlds.
    if (!a.slotInUse(i)) continue;
    // Exact equality without a tolerance: the tweened positions have to match to the last bit of
    // each float, not just closely.
    EXPECT_EQ(a.transforms[i], b.transforms[i]) << "slot " << i;
    EXPECT_EQ(a.layers[i], b.layers[i]) << "slot " << i;
    EXPECT_EQ(a.slots[i], b.slots[i]) << "slot " << i;
  }
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.tweens(), b.tweens());
  // The long tweens still run; the parented ones sit on the root's layer.
  EXPECT_FALSE(b.tweens().empty());
  // e6 was spawned with parent=root and no layer of its own. Entities spawned with one got i + 1,
  // at most 20, so 128 can't come from there.
  EXPECT_EQ(b.layers[b.getEntityNamed("e6").index], 128);
  // e7 was spawned without a parent and got e3 afterwards by assignment, so this covers the other
  // way to set a parent.
  EXPECT_EQ(b.parentOf(b.getEntityNamed("e7")), b.getEntityNamed("e3"));
}

// Draws rectangles, lines, polylines and a triangle in explicit colours over three
// animated sprites tinted through `color`, a tile map, a text and two shapes, in
// forms both runtimes take.
const std::string kPaintingGame =
    "from tavlo import *\n"
    "def start():\n"
    "    for i in range(3):\n"
    "        e = world.spawn(x=20 + i * 24, y=30, sprite=Sprite('hero', animation='run'))\n"
    "        e.color = Color(1, 0.5, 0.25, 0.75)\n"
    "    world.spawn(x=200, y=100, layer=0, map=GridMap(tilemap='level'))\n"
    "    world.spawn(x=100, y=120, text=Text('hi', color=Color(1, 1, 0, 1), align='center'))\n"
    "    world.spawn(x=150, y=150, shape=Rect(30, 16, fill=Color(0.2, 0.4, 1, 1), stroke=Color(1, 1, 1, 1)))\n"
    "    world.spawn(x=230, y=40, shape=Circle(14, fill=Color(1, 0.8, 0, 1), segments=16))\n"
    "def update():\n"
    "    draw.rect(4, 4, 40, 20, fill=Color(0, 0, 1, 1), stroke=Color(1, 1, 0, 1), stroke_width=2)\n"
    "    draw.line(0, 60, 100, 70, color=Color(1, 0, 0, 1), width=3)\n"
    "    draw.polyline([10, 80, 50, 90, 90, 80], color=Color(0, 1, 0, 1), width=2)\n"
    "    draw.polyline([110, 10, 150, 10, 150, 50, 110, 50], color=Color(1, 1, 1, 1), closed=True)\n"
    "    draw.triangle(120, 60, 160, 60, 140, 90, fill=Color(1, 0, 1, 1))\n";

// The 'run' animation plays at 10 frames a second against 30 ticks, so a frame lasts 3 ticks.
// Eight ticks are enough to see it change, which the last check of the test needs.
constexpr int kPaintingTicks = 8;

// The triangle's fill quad: the one quad in its colour.
TvQuad* triangleFill(TickRecord& tick) {
  // Stays null when no quad matches, which the caller must test before it reads the result. The
  // pointer leads into tick.quads and holds as long as that vector is not resized.
  TvQuad* found = nullptr;
  for (TvQuad& quad : tick.quads) {
    // Looks at the first corner's colour alone. The painting game uses Color(1, 0, 1, 1) once; a
    // second shape in that colour would make the search ambiguous.
    if (quad.v[0].r == 1 && quad.v[0].g == 0 && quad.v[0].b == 1 && quad.v[0].a == 1) {
      EXPECT_EQ(found, nullptr) << "two quads in the triangle's colour";
      found = &quad;
    }
  }
  EXPECT_NE(found, nullptr);
  return found;
}

TEST_F(TwoRuntimeTest, DrawingsAndTintedAnimatedSpritesGiveTheSameFrames) {
  // At gridSize 16 the 64 x 32 picture holds 4 x 2 tiles. They share one colour, so an animation
  // step shows in the texture coordinates and not in the pixels.
  const std::vector<std::uint8_t> png = tavlo_test::solidPng(64, 32, 0xFF8040FFu);
  const Files game = {
      {"main.py", kPaintingGame},
      {"hero.png", std::string(png.begin(), png.end())},
      {"hero.meta.json", R"({"gridSize": 16, "animations": [{"name": "run", "fps": 10, "tiles": [1, 2, 5]}]})"},
      {"level.tilemap", R"({"image": "hero", "cell": [8, 8], "rows": 2, "columns": 3, "cells": [)"
                        R"({"r": 0, "c": 0, "tile": [1, 0]}, {"r": 1, "c": 2, "tile": [3, 1]}]})"}};
  const std::vector<TvInputData> inputs(kPaintingTicks);
  // Not const, since triangleFill hands out pointers for writing and a corner is rewritten below.
  GameRun script = runGame(folder / "paint-script", game, GameRuntime::tavloScript, inputs);
  GameRun python = runGame(folder / "paint-python", game, GameRuntime::python, inputs);
  ASSERT_EQ(script.ticks.size(), python.ticks.size());
  // Skips tick 0, which runs start() but not update(), so the draw calls have not been made there
  // yet.
  for (std::size_t i = 1; i < script.ticks.size(); ++i) {
    TickRecord& a = script.ticks[i];
    TickRecord& b = python.ticks[i];
    // 3 sprites, 2 cells, 2 letters, a rectangle and its 4 sides, 16 wedges; then the
    // drawn rectangle and its 4 sides, the line, 2 + 4 polyline segments, the triangle.
    ASSERT_EQ(b.quads.size(), 3u + 2u + 2u + 5u + 16u + 5u + 1u + 6u + 1u) << "tick " << i;
    TvQuad* scriptTriangle = triangleFill(a);
    TvQuad* pythonTriangle = triangleFill(b);
    // Stops the test before either pointer is followed, as both are null when the colour is not
    // found.
    ASSERT_TRUE(scriptTriangle && pythonTriangle);
    // The one difference the two runtimes keep: Tavlo Script closes the fill on its
    // first corner, Python on its third.
    EXPECT_EQ(scriptTriangle->v[3], scriptTriangle->v[0]) << "tick " << i;
    EXPECT_EQ(pythonTriangle->v[3], pythonTriangle->v[2]) << "tick " << i;
    // Evens out the known difference, after both forms were checked above, so that the full
    // comparison of the quads can be exact. Without this line it would fail on that corner in each
    // tick.
    pythonTriangle->v[3] = scriptTriangle->v[3];
    EXPECT_EQ(a.quads, b.quads) << "tick " << i;
    EXPECT_EQ(a.batches, b.batches) << "tick " << i;
  }
  // The sprites, tinted, animate: their frame moves on within the ticks compared.
  const auto spriteU = [](const TickRecord& tick) {
    // The tint Color(1, 0.5, 0.25, 0.75) picks the sprites out: no other colour in the painting
    // game has an alpha of 0.75. The first match stands for the three, which play the same
    // animation.
    const auto sprite = std::find_if(tick.quads.begin(), tick.quads.end(),
                                     [](const TvQuad& quad) { return quad.v[0].a == 0.75f && quad.v[0].g == 0.5f; });
    EXPECT_NE(sprite, tick.quads.end());
    return sprite == tick.quads.end() ? -1.0f : sprite->v[0].u;
  };
  // Python's ticks are enough here, as their quads were just found equal to the other run's. The
  // texture coordinate in tick 1 is the reference, and one later tick that differs proves the
  // movement.
  EXPECT_TRUE(std::any_of(python.ticks.begin() + 1, python.ticks.end(),
                          [&](const TickRecord& tick) { return spriteU(tick) != spriteU(python.ticks[1]); }));
}

// A sprite whose body falls onto two tagged cells of a map and prints its tile hits,
// while a looping sound and a song change volume, pan and position through their
// views, in forms both runtimes take.
const std::string kFallingGame =
    "from tavlo import *\n"
    "ticks = 0\n"
    "def start():\n"
    "    level = world.spawn(name='level', map=GridMap(rows=4, columns=4, size=(8, 8)))\n"
    "    level.map.set(row=3, column=0, tag=1)\n"
    "    level.map.set(row=3, column=1, tag=2)\n"
    "    faller = world.spawn(name='faller', sprite=Sprite('hero'),\n"
    "                         body=GridBody(pos=(0, 0), size=(16, 8), move=(0, 3.5), tag=5, mask=(1, 2)))\n"
    "    faller.parent = level\n"
    "    world.spawn(name='beep', sound=Sound('beep', loop=True))\n"
    "    world.spawn(name='tune', music=Music('tune', loop=True))\n"
    "def update():\n"
    "    global ticks\n"
    "    ticks += 1\n"
    "    beep = world.get(name='beep')\n"
    "    tune = world.get(name='tune')\n"
    "    if ticks == 2:\n"
    "        beep.sound.volume = 0.5\n"
    "        beep.sound.pan = -0.5\n"
    "        tune.music.volume = 0.25\n"
    "        tune.music.pan = 0.75\n"
    "    if ticks == 4:\n"
    "        beep.sound.time = 0.01\n"
    "        print('beep at', beep.sound.time, 'tune', tune.music.volume, tune.music.pan)\n"
    "def on_hit_tile(e, hit):\n"
    "    print('tile', e.name, hit.row, hit.column, hit.tag)\n";

// Leaves room after the landing at index 4, so that the resting body is seen as well.
constexpr int kFallingTicks = 10;

TEST_F(TwoRuntimeTest, AFallingBodyAndChangingSoundsPlayAlike) {
  const std::vector<std::uint8_t> png = tavlo_test::solidPng(16, 8, 0x40C0FFFFu);
  // 4410 samples at 44100 a second last 0.1 seconds, so the game's jump to 0.01 lies inside the
  // sound. Looping keeps it playing through the ticks compared.
  const std::vector<float> tone = tavlo_test::sineSamples(4410, 1, 44100, 660, 0.5f);
  // writeWav takes doubles, so the float samples are widened first.
  const std::vector<std::uint8_t> beep = tavlo_test::writeWav(std::vector<double>(tone.begin(), tone.end()));
  const std::vector<std::uint8_t> tune =
      tavlo_test::writeOggVorbis(tavlo_test::sineSamples(44100, 1, 44100, 220, 0.5f), 1, 44100);
  const Files game = {{"main.py", kFallingGame},
                      {"hero.png", std::string(png.begin(), png.end())},
                      {"beep.wav", std::string(beep.begin(), beep.end())},
                      {"tune.ogg", std::string(tune.begin(), tune.end())}};
  const std::vector<TvInputData> inputs(kFallingTicks);
  const GameRun script = runGame(folder / "fall-script", game, GameRuntime::tavloScript, inputs);
  const GameRun python = runGame(folder / "fall-python", game, GameRuntime::python, inputs);
  expectSameTicks(script, python);
  // The body lands, and rests on both cells from then on.
  std::size_t hits = 0;
  // Counts the hits on column 0 alone. The body is 16 wide and covers columns 0 and 1, so counting
  // both lines would reach two in a single tick and prove no rest.
  for (const TickRecord& tick : python.ticks) {
    hits += static_cast<std::size_t>(std::count(tick.lines.begin(), tick.lines.end(), "tile faller 3 0 1"));
  }
  EXPECT_GE(hits, 2u);
  // The body's bottom edge starts at 8 and falls 3.5 a tick: 22 after four ticks, 25.5 after five,
  // past the top of row 3 at 3 * 8 = 24. So the fifth tick, index 4, reports the hits. They follow
  // update's own line, and column 0 comes before column 1.
  EXPECT_EQ(python.ticks[4].lines,
            (std::vector<std::string>{"beep at 0.01 tune 0.25 0.75", "tile faller 3 0 1", "tile faller 3 1 2"}));
  // Both sounds are heard, so the blocks compared hold them.
  const std::vector<float>& block = python.ticks[5].audio;
  EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](float sample) { return sample != 0.0f; }));
  const World& world = python.world;
  // These values were set at ticks == 2 and nothing resets them, so the world at the end of the
  // run must still hold them.
  const TvSoundData& sound = world.sounds.at(world.getEntityNamed("beep"));
  EXPECT_EQ(sound.volume, 0.5f);
  EXPECT_EQ(sound.pan, -0.5f);
}

// A box the right arrow moves, a click and a controller button that print and save,
// read in forms both runtimes take.
const std::string kInputGame =
    "from tavlo import *\n"
    "ticks = 0\n"
    "held = 0\n"
    "def start():\n"
    "    world.spawn(name='box', x=10, y=20, sprite=Sprite('hero'))\n"
    "def update():\n"
    "    global ticks, held\n"
    "    ticks += 1\n"
    "    box = world.get(name='box')\n"
    "    right = input.keyboard.right\n"
    "    if right.pressed:\n"
    "        print('right pressed', ticks)\n"
    "    if right.down:\n"
    "        held += 1\n"
    "        box.x = box.x + 2\n"
    "        print('right held', right.frames)\n"
    "    if right.released:\n"
    "        print('right released', ticks)\n"
    "    if input.mouse.left.pressed:\n"
    "        x, y = input.mouse.pos\n"
    "        print('click', ticks, x, y)\n"
    "        storage.save('click', ticks)\n"
    "    pad = input.gamepads[0]\n"
    "    if pad.a.pressed:\n"
    "        print('pad a', ticks, pad.connected)\n"
    "        storage.save('held', held)\n";

// The last event is at index 30, so the run must be at least 31 ticks long for the pad line and
// the save of 'held'.
constexpr int kInputTicks = 32;
// The index that the game reads as keyboard.right; it has to follow the engine's numbering of
// keys.
constexpr int kRightKey = 51;

TEST_F(TwoRuntimeTest, AnInputDrivenGamePlaysAlike) {
  const std::vector<std::uint8_t> png = tavlo_test::solidPng(8, 8, 0xFFFFFFFFu);
  const Files game = {{"main.py", kInputGame}, {"hero.png", std::string(png.begin(), png.end())}};
  std::vector<TvInputData> inputs(kInputTicks);
  // i equals the game's own `ticks`: start() takes the tick at index 0, and update() counts from 1
  // on. The numbers in the expected lines can therefore be read straight from the conditions here.
  for (int i = 0; i < kInputTicks; ++i) {
    TvInputData& input = inputs[static_cast<std::size_t>(i)];
    input.mouseX = 120;
    input.mouseY = 40;
    input.keys[kRightKey].down = i >= 3 && i <= 10 ? 1 : 0;
    input.mouseButtons[0].down = i == 12 ? 1 : 0;
    // Connected throughout, because the game prints pad.connected beside the button press.
    input.gamepads[0].connected = 1;
    input.gamepads[0].buttons[0].down = i == 30 ? 1 : 0;
  }
  const GameRun script = runGame(folder / "input-script", game, GameRuntime::tavloScript, inputs);
  const GameRun python = runGame(folder / "input-python", game, GameRuntime::python, inputs);
  expectSameTicks(script, python);
  EXPECT_EQ(script.saved, python.saved);
  std::vector<std::string> printed;
  for (const TickRecord& tick : python.ticks) printed.insert(printed.end(), tick.lines.begin(), tick.lines.end());
  // After the picture's loading lines: eight ticks held, counted from 0.
  const std::vector<std::string> expected = {
      "right pressed 3", "right held 0", "right held 1", "right held 2", "right held 3", "right held 4",
      "right held 5", "right held 6", "right held 7", "right released 11", "click 12 120.0 40.0", "pad a 30 True"};
  // The comparison below starts at begin() + 2, which would lie past the end with fewer lines.
  ASSERT_GE(printed.size(), 2u);
  // The key is down for indices 3 to 10, so 'pressed' comes at 3 together with 'held 0', 'held 7'
  // at 10, and 'released' at 11, the first tick with the key up.
  EXPECT_EQ(std::vector<std::string>(printed.begin() + 2, printed.end()), expected);
  // held is 8, one for each tick from 3 to 10, saved by the pad press at 30; click is the tick of
  // the mouse press. The whole text is compared, so the order counts too: held stands first
  // although it was saved later.
  EXPECT_EQ(python.saved, R"({"held":{"t":"i","v":8},"click":{"t":"i","v":12}})");
}

}  // namespace
}  // namespace python_test
