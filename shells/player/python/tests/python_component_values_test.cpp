// Component values in Python games: each constructor's record as the World holds it
// once spawned, the constructors' refusals, assigning values to entity attributes,
// and picking entities under a point.
#include <gtest/gtest.h>

#include <algorithm>

#include "shells/player/python/tests/python_show.h"
#include "test-support/ogg_writer.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"

namespace python_test {
namespace {

// Pictures, sidecars, a tilemap, a 22,050 Hz sound and a song; "bad" does not decode.
Files assets(const std::string& game) {
  // One picture serves several names, so those assets differ only in the sidecar beside them, or
  // in having none.
  const std::string picture = bytesOf(tavlo_test::solidPng(64, 32));
  return {
      {"main.py", game},
      {"hero.png", picture},
      {"hero.meta.json",
       R"({"gridSize": 16, "animations": [{"name": "idle", "tiles": [0]}, {"name": "run", "tiles": [5, 6]}]})"},
      {"wide.png", picture},
      {"wide.meta.json", R"({"gridSize": 128, "animations": [{"name": "run", "tiles": [0]}]})"},
      {"plain.png", picture},
      {"negative.png", picture},
      {"negative.meta.json", R"({"gridSize": -16, "animations": [{"name": "run", "tiles": [0]}]})"},
      // The engine reads a grid size of 0 beside animations as 8-pixel frames.
      {"eights.png", picture},
      {"eights.meta.json", R"({"gridSize": 0, "animations": [{"name": "run", "tiles": [9]}]})"},
      {"bad.png", "not a picture"},
      {"tiles.png", bytesOf(tavlo_test::solidPng(32, 32))},
      // Two cells lie outside the 2 x 3 map.
      {"level1.tilemap",
       R"({"image": "tiles", "cell": [8, 8], "rows": 2, "columns": 3, "cells": [)"
       R"({"r": 0, "c": 0, "tile": [1, 0], "tag": 4}, {"r": 1, "c": 2, "tile": [0, 1], "tag": 300},)"
       R"({"r": 2, "c": 0, "tile": [0, 0]}, {"r": 0, "c": 3, "tile": [0, 0]}]})"},
      {"broken.tilemap", R"({"image": "bad", "rows": 1, "columns": 1})"},
      {"big.tilemap", R"({"rows": 5000, "columns": 5000})"},
      {"beep.wav", bytesOf(tavlo_test::writeWav(std::vector<double>(2205, 0.25), {.sampleRate = 22050}))},
      {"tune.ogg", bytesOf(tavlo_test::writeOggVorbis(tavlo_test::sineSamples(4410, 1, 44100, 440, 0.5f), 1, 44100))},
  };
}

// `put(name, ...)` spawns an entity of that name with the values given and shows the name.
constexpr const char* kValueSetup =
    "from tavlo import *\n"
    "def put(name, **values):\n"
    "    return world.spawn(name=name, **values).name\n";

// The rows run in one tick. Those with put leave a named entity whose record the tests below look
// up; the others mostly check a refusal. A map of 5000 x 5000 needs 25,000,000 cells and is over
// the limit of 16,777,216. The wide sidecar asks for 128-pixel frames on a 64-pixel picture, where
// not one column fits, and is refused with the same message as a picture without a sidecar.
const std::vector<ShowCase> kValueCases = {
    {"put('move', body=GridBody(move=(1.5, -1.5)))", "move"},
    {"put('mask', body=GridBody(mask=(0, 33)))", "mask"},
    {"put('ignored', body=GridBody(mask=[1], tag='x'))", "ignored"},
    {"put('tag', body=GridBody(tag=300, pos=(1.9, -1.9), size=(8, 4)))", "tag"},
    {"GridBody(pos=[1, 2])", "TypeError: expected a Vector2i or int2 tuple"},
    {"put('level', map=GridMap(tilemap='level1'))", "level"},
    {"put('nomap', map=GridMap(tilemap='nope'))", "nomap"},
    {"put('resized', map=GridMap(tilemap='level1', rows=4, wrap_x=True))", "resized"},
    {"put('brokenmap', map=GridMap(tilemap='broken', image='bad'))", "brokenmap"},
    {"GridMap(tilemap='big')", "MemoryError: GridMap too large: at most 16777216 cells"},
    {"GridMap(rows=65535, columns=65535)", "MemoryError: GridMap too large: at most 16777216 cells"},
    {"put('text', text=Text('hi', align='Center', color=(1, 0, 0, 0.5)))", "text"},
    {"put('right', text=Text(content='r', align='right'))", "right"},
    {"Text('a', 'b')", "TypeError: expected at most 1 positional argument"},
    {"Text('a', content='b')", "TypeError: content specified both positionally and as keyword"},
    {"put('runner', sprite=Sprite('hero', animation='run'))", "runner"},
    {"put('once', sprite=Sprite(image='hero', animation='run', loop=False))", "once"},
    {"put('tiled', sprite=Sprite('hero', tile=(8, 0, 8, 8), pivot=(4, 4)))", "tiled"},
    {"Sprite('hero', tile=(0, 0, 8, 8), animation='run')", "TypeError: cannot specify both tile and animation"},
    {"Sprite()", "ValueError: Sprite must have an image"},
    {"Sprite('hero', image='hero')", "TypeError: image specified both positionally and as keyword"},
    {"Sprite('hero', animation='jump')", "ValueError: Animation 'jump' not found in 'hero'"},
    {"Sprite('wide', animation='run')", "ValueError: No animation metadata for 'wide'"},
    {"Sprite('plain', animation='run')", "ValueError: No animation metadata for 'plain'"},
    {"Sprite('negative', animation='run')", "ValueError: No animation metadata for 'negative'"},
    {"put('eights', sprite=Sprite('eights', animation='run'))", "eights"},
    {"Sprite('bad')", "ValueError: Failed to load image 'bad'"},
    {"put('beep', sound=Sound('beep', delay=2, loop=True, volume=0.5, pan=-1))", "beep"},
    {"put('early', sound=Sound('beep', delay=-1))", "early"},
    {"put('late', sound=Sound('beep', delay=5000))", "late"},
    {"Sound()", "ValueError: Sound must have a file"},
    {"Sound('beep', 'beep')", "TypeError: expected at most 1 positional argument"},
    {"Sound('nope')", "ValueError: Sound 'nope' not found. For sounds inside a sound bank, use 'bank/sound'."},
    {"Music('nope')",
     "ValueError: Music 'nope' not found. Use the asset name without its extension (.ogg, .mid, .mod, .xm, .it, "
     ".s3m)."},
    {"put('tune', music=Music('tune', loop=True, volume=0.25))", "tune"},
    {"put('circle', shape=Circle(4, segments=256, fill=(0, 1, 0)))", "circle"},
    {"put('line', shape=Line(0, 0, 10, 10))", "line"},
    {"put('six', shape=Polyline((0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5), closed=True))", "six"},
    {"put('one', shape=Polyline([7]))", "one"},
    {"put('others', sound='x', music=1, map=2, body=3, camera=4, text=5, shape=6, mesh=7)", "others"},
    {"Rect(1)", "TypeError: Rect() missing required argument 'height' (pos 2)"},
    {"put('camera', camera=Camera(3, zoom=2))", "camera"},
};

// Runs the whole case table afresh for each test, so a test can read any of the spawned entities
// without depending on another test. The World is seen as it stands after exactly one tick, which
// matters for values that count down.
class ComponentValueTest : public PythonPlayerTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first because startGame belongs to it.
    PythonPlayerTest::SetUp();
    player = startGame(assets(showGame(kValueSetup, kValueCases)));
    expectShown(tick(*player).out, kValueCases);
    // A fatal failure in SetUp keeps the test body from running, so the tests below never read the
    // World of a game that ended in an error.
    ASSERT_FALSE(player->engine()->hasError) << player->engine()->error.message;
  }
  World& world() { return player->engine()->world; }
  TvEntityId named(const char* name) {
    const TvEntityId id = world().getEntityNamed(name);
    // Index 0 means that no entity has the name. The function returns a value, so it cannot use a
    // fatal assertion; a failed lookup is recorded and the id is still returned.
    EXPECT_NE(id.index, 0u) << name;
    return id;
  }
  std::unique_ptr<Player> player;
};

TEST_F(ComponentValueTest, GridBodiesKeepFixedPointMovesMaskBitsAndTheLowByteOfTheTag) {
  const TvBodyData& moving = world().bodies[named("move").index];
  EXPECT_EQ(moving.present, 1);
  // Moves are stored in 1/65536 of a pixel: 1.5 * 65536 = 98304.
  EXPECT_EQ(moving.moveX, 98304);
  EXPECT_EQ(moving.moveY, -98304);
  // Each number in the mask sets one bit, counted modulo 32: 0 sets bit 0, and 33 wraps round to
  // bit 1, which gives 0b11.
  EXPECT_EQ(world().bodies[named("mask").index].mask, 0b11u);
  // A list in place of the mask tuple and a string in place of the tag are passed over without an
  // exception, leaving both fields at 0.
  const TvBodyData& ignored = world().bodies[named("ignored").index];
  EXPECT_EQ(ignored.mask, 0u);
  EXPECT_EQ(ignored.layer, 0);
  const TvBodyData& tagged = world().bodies[named("tag").index];
  // Only the low byte of the tag fits: 300 - 256 = 44.
  EXPECT_EQ(tagged.layer, 44);
  // Fractions are cut towards zero, so 1.9 becomes 1 and -1.9 becomes -1, not -2 as rounding down
  // would give.
  EXPECT_EQ(tagged.x, 1);
  EXPECT_EQ(tagged.y, -1);
  EXPECT_EQ(tagged.w, 8);
  EXPECT_EQ(tagged.h, 4);
}

TEST_F(ComponentValueTest, GridMapsReadTheirTilemapAndTheArgumentsOverrideIt) {
  const TvGridMapData& level = world().maps.at(named("level"));
  EXPECT_EQ(level.rows, 2);
  EXPECT_EQ(level.columns, 3);
  EXPECT_EQ(level.cellWidth, 8);
  EXPECT_EQ(level.cellHeight, 8);
  EXPECT_NE(level.tileset, 0u);
  EXPECT_EQ(level.active, 1);
  // Only the two cells inside the map are painted: tag in byte 1, tile y then tile x.
  std::vector<TvGridCell> expected(6);
  // Row 0, column 0 is index 0. Tile [1, 0] becomes 0x0100, with x in the high byte and y in the
  // low one.
  expected[0] = TvGridCell{1, 4, 0x0100};
  // Cells are stored row by row, so row 1, column 2 is index 1 * 3 + 2 = 5. The tag 300 keeps its
  // low byte, 44, as a body's tag does.
  expected[5] = TvGridCell{1, 44, 0x0001};
  EXPECT_EQ(level.cells, expected);

  // A tilemap that does not exist raises nothing in the game: the entity still gets a map, with no
  // rows, and the log gets a warning.
  EXPECT_EQ(world().maps.at(named("nomap")).rows, 0);
  EXPECT_TRUE(logged(world(), kTvLogWarning, "Tilemap 'nope' does not exist"));
  const TvGridMapData& resized = world().maps.at(named("resized"));
  EXPECT_EQ(resized.rows, 4);
  EXPECT_EQ(resized.wrapX, 1);
  // The rows argument replaces the file's 2 while its 3 columns stay, giving 4 * 3 = 12 cells. All
  // of them are blank: the cells painted in the file are not carried over to the new size.
  EXPECT_EQ(resized.cells, std::vector<TvGridCell>(12));
  // Two separate warnings, one for the picture the tilemap names and one for the image argument. A
  // map goes on without a tileset here, whereas Sprite('bad') raises a ValueError.
  EXPECT_TRUE(logged(world(), kTvLogWarning, "Tilemap 'broken' references missing image 'bad'"));
  EXPECT_TRUE(logged(world(), kTvLogWarning, "Image 'bad' does not exist"));
  EXPECT_EQ(world().maps.at(named("brokenmap")).tileset, 0u);
}

TEST_F(ComponentValueTest, TextsAlignByExactNameInTheDefaultFont) {
  const TvTextData& text = world().texts.at(named("text"));
  // The case passes 'Center' with a capital C, which matches no alignment name and falls back to
  // left.
  EXPECT_EQ(text.align, kTvAlignLeft);
  EXPECT_EQ(text.r, 1.0f);
  EXPECT_EQ(text.a, 0.5f);
  // The record holds the font as a handle, so the script runtime has to turn it back into a name.
  // The text itself is kept apart from the record, in textStrings.
  EXPECT_STREQ(player->engine()->scriptRuntime()->resolveString(text.font), "_default");
  EXPECT_EQ(world().textStrings.at(named("text")), "hi");
  EXPECT_EQ(world().texts.at(named("right")).align, kTvAlignRight);
}

TEST_F(ComponentValueTest, SpritesTakeTheirAnimationsFirstFrameAndStartIt) {
  const TvSpriteData& runner = world().sprites[named("runner").index];
  // Frame 5 of 16-pixel frames on a 64-pixel-wide picture: column 1, row 1.
  EXPECT_EQ(runner.sourceX, 16.0f);
  EXPECT_EQ(runner.sourceY, 16.0f);
  EXPECT_EQ(runner.sourceWidth, 16.0f);
  EXPECT_EQ(runner.sourceHeight, 16.0f);
  // The sprite was given no colour and is still opaque.
  EXPECT_EQ(runner.a, 1.0f);
  const TvSpriteAnim* running = world().findSpriteAnim(named("runner"));
  // Stops the test before the pointer is read below.
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->image, runner.image);
  // The index counts the animations in the sidecar's order: idle is 0, run is 1.
  EXPECT_EQ(running->animation, 1);
  EXPECT_EQ(running->loop, 1);
  ASSERT_NE(world().findSpriteAnim(named("once")), nullptr);
  EXPECT_EQ(world().findSpriteAnim(named("once"))->loop, 0);

  // Frame 9 of 8-pixel frames: eight columns to a row.
  const TvSpriteData& eights = world().sprites[named("eights").index];
  // Column 9 % 8 = 1 and row 9 / 8 = 1, each 8 pixels in.
  EXPECT_EQ(eights.sourceX, 8.0f);
  EXPECT_EQ(eights.sourceY, 8.0f);
  EXPECT_EQ(eights.sourceWidth, 8.0f);

  const TvSpriteData& tiled = world().sprites[named("tiled").index];
  // The tile is taken as a rectangle in pixels, x first, and not as a frame number. A sprite made
  // this way starts no animation, as the last check shows.
  EXPECT_EQ(tiled.sourceX, 8.0f);
  EXPECT_EQ(tiled.sourceWidth, 8.0f);
  EXPECT_EQ(tiled.pivotX, 4.0f);
  EXPECT_EQ(world().findSpriteAnim(named("tiled")), nullptr);
}

TEST_F(ComponentValueTest, SoundDelaysCountFramesOfTheEnginesRateAndMusicGetsADecoder) {
  const TvSoundData& beep = world().sounds.at(named("beep"));
  // Two seconds of the sound as the engine holds it, at 44,100 Hz, less the tick
  // that has counted down since.
  EXPECT_EQ(beep.delay, 88200u - kTvAudioFramesPerTick);
  EXPECT_EQ(beep.loop, 1);
  EXPECT_EQ(beep.volume, 0.5f);
  EXPECT_EQ(beep.pan, -1.0f);
  EXPECT_STREQ(player->engine()->scriptRuntime()->resolveString(beep.sound), "beep");
  // A negative delay becomes 0, and the tick that has passed does not take the unsigned count
  // below it.
  EXPECT_EQ(world().sounds.at(named("early")).delay, 0u);
  // Delays are capped at one hour: 5000 seconds become 3600, or 158,760,000 frames, less the one
  // tick.
  EXPECT_EQ(world().sounds.at(named("late")).delay, 3600u * 44100u - kTvAudioFramesPerTick);
  const TvMusicData& tune = world().musics.at(named("tune"));
  EXPECT_EQ(tune.loop, 1);
  EXPECT_EQ(tune.volume, 0.25f);
  // The decoder belongs to the engine and is looked up by entity, so it has to be checked apart
  // from the World's music record.
  EXPECT_NE(player->engine()->getMusicDecoder(named("tune")), nullptr);
}

TEST_F(ComponentValueTest, ShapesKeepTheirRecordsAndValuesOfOtherKindsAreIgnored) {
  const TvShapeData& circle = world().shapes[named("circle").index];
  EXPECT_EQ(circle.kind, kTvShapeCircle);
  // 256 reads back as 0, which is its low byte.
  EXPECT_EQ(circle.segments, 0);
  EXPECT_EQ(circle.radius, 4.0f);
  // The fill was given as three numbers, and alpha is filled in as 1.
  EXPECT_EQ(circle.fillA, 1.0f);
  const TvShapeData& line = world().shapes[named("line").index];
  EXPECT_EQ(line.kind, kTvShapeLine);
  // A line given no colour gets a white, opaque stroke one pixel wide and no fill.
  EXPECT_EQ(line.strokeR, 1.0f);
  EXPECT_EQ(line.strokeA, 1.0f);
  EXPECT_EQ(line.strokeWidth, 1.0f);
  EXPECT_EQ(line.fillA, 0.0f);
  EXPECT_EQ(line.points[3], 10.0f);
  const TvShapeData& six = world().shapes[named("six").index];
  // The case passes six points and five are kept; the sixth is dropped without an error. Points
  // lie flat as x, y pairs, so points[8] is the x of the fifth, 4.
  EXPECT_EQ(six.pointCount, 5);
  EXPECT_EQ(six.closed, 1);
  EXPECT_EQ(six.points[8], 4.0f);
  // A single number is half a point, so the shape is made with no points at all.
  EXPECT_EQ(world().shapes[named("one").index].pointCount, 0);
  // A camera takes no arguments: what it is given is ignored.
  EXPECT_EQ(world().cameras.at(named("camera")), (TvCameraData{.zoom = 1}));

  // Each argument of this entity was a plain number or string. None of them raised an error in the
  // game, and none may have left a component behind.
  const TvEntityId others = named("others");
  for (std::uint32_t bit : {kTvBuiltinSound, kTvBuiltinMusic, kTvBuiltinMap, kTvBuiltinBody, kTvBuiltinCamera,
                            kTvBuiltinText, kTvBuiltinShape, kTvBuiltinMesh}) {
    EXPECT_FALSE(world().entityHasBuiltinComp(others, bit)) << bit;
  }
}

// Assigning values to the component attributes of entities.
constexpr const char* kAssignSetup =
    "from tavlo import *\n"
    "e = world.spawn(name='e', sprite=Sprite('hero', animation='idle'))\n"
    "f = world.spawn(name='f', sprite=Sprite('hero', animation='idle'))\n"
    "k = world.spawn(name='k', sprite=Sprite('hero', animation='run'))\n"
    "g = world.spawn(name='g', sprite=Sprite('hero'), music=Music('tune'), text=Text('t'), camera=Camera(),\n"
    "                body=GridBody(tag=3), map=GridMap(rows=1, columns=1))\n"
    "h = world.spawn(name='h', body=GridBody(tag=5), camera=Camera(), map=GridMap(rows=2, columns=2),\n"
    "                text=Text('kept'))\n"
    "def assign(entity, name, value):\n"
    "    setattr(entity, name, value)\n"
    "    return 'done'\n"
    "def spawn_refused():\n"
    "    try:\n"
    "        world.spawn(name='stays', sprite='x')\n"
    "    except TypeError as error:\n"
    "        return str(error), world.get(name='stays') is not None\n";

// The rows share their entities, so their order matters: e changes to run before f copies its
// sprite, and the refused 5 must leave that sprite in place. A wrong kind is met in two ways:
// sprite, animation and sound raise a TypeError, while body, camera, map and text print "done" and
// only log an error. spawn_refused shows that the entity exists even though spawn raised, since it
// is made before its sprite is checked.
const std::vector<ShowCase> kAssignCases = {
    {"assign(e, 'sprite', Sprite('hero', animation='run'))", "done"},
    {"assign(f, 'sprite', e.sprite)", "done"},
    {"type(e.sprite).__name__", "Sprite"},
    {"assign(e, 'sprite', 5)", "TypeError: expected Sprite"},
    {"assign(g, 'sprite', None)", "done"},
    {"assign(k, 'animation', None)", "done"},
    {"assign(e, 'animation', 1)", "TypeError: expected dict"},
    {"assign(g, 'music', None)", "done"},
    {"assign(g, 'text', None)", "done"},
    {"assign(g, 'camera', None)", "done"},
    {"assign(g, 'body', None)", "done"},
    {"assign(g, 'map', None)", "done"},
    {"assign(h, 'body', 'x')", "done"},
    {"assign(h, 'camera', 'x')", "done"},
    {"assign(h, 'map', 'x')", "done"},
    {"assign(h, 'text', 'x')", "done"},
    {"assign(h, 'sound', Sound('beep'))", "TypeError: expected dict"},
    {"assign(h, 'map', GridMap(tilemap='level1'))", "done"},
    {"spawn_refused()", "('spawn: sprite must be a Sprite', True)"},
    {"world.spawn(name='quiet', sound='x').name", "quiet"},
};

TEST_F(PythonPlayerTest, AssigningValuesCopiesThemInAndNoneRemovesTheComponent) {
  std::unique_ptr<Player> player = startGame(assets(showGame(kAssignSetup, kAssignCases)));
  expectShown(tick(*player).out, kAssignCases);
  Engine& engine = *player->engine();
  ASSERT_FALSE(engine.hasError) << engine.error.message;
  World& world = engine.world;
  const TvEntityId e = world.getEntityNamed("e");
  const TvEntityId f = world.getEntityNamed("f");
  const TvEntityId g = world.getEntityNamed("g");
  const TvEntityId h = world.getEntityNamed("h");

  // e's idle animation gave way to run: one animation, the new one.
  EXPECT_EQ(std::count_if(world.spriteAnims.begin(), world.spriteAnims.end(),
                          [&](const TvSpriteAnim& anim) { return anim.entity == e; }),
            1);
  ASSERT_NE(world.findSpriteAnim(e), nullptr);
  EXPECT_EQ(world.findSpriteAnim(e)->animation, 1);
  // f took e's record as read: the frame without the animation (and then lost any it had).
  EXPECT_EQ(world.sprites[f.index], world.sprites[e.index]);
  EXPECT_EQ(world.findSpriteAnim(f), nullptr);

  const TvEntityId k = world.getEntityNamed("k");
  // Setting the animation to None stops it but leaves the sprite and its picture.
  EXPECT_EQ(world.findSpriteAnim(k), nullptr);
  EXPECT_NE(world.sprites[k.index].image, 0u);
  // Sprites and bodies sit in arrays indexed by entity, so removing one means resetting its slot
  // to a default record. The other kinds checked here are keyed by entity, and their entry
  // disappears.
  EXPECT_EQ(world.sprites[g.index], TvSpriteData{});
  EXPECT_FALSE(world.musics.contains(g));
  // Removing the music must also release the engine's decoder, which is held outside the World.
  EXPECT_EQ(engine.getMusicDecoder(g), nullptr);
  // A text has two entries, its record and its string, and both have to go.
  EXPECT_FALSE(world.texts.contains(g) || world.textStrings.contains(g));
  EXPECT_FALSE(world.cameras.contains(g));
  EXPECT_EQ(world.bodies[g.index], TvBodyData{});
  EXPECT_FALSE(world.maps.contains(g));

  // A value of another kind leaves h as it was, with an error in the log.
  EXPECT_EQ(world.bodies[h.index].layer, 5);
  EXPECT_TRUE(world.cameras.contains(h));
  EXPECT_EQ(world.textStrings.at(h), "kept");
  for (const char* component : {"body", "camera", "map", "text"}) {
    EXPECT_TRUE(logged(world, kTvLogError, std::string("Incompatible value for ") + component)) << component;
  }
  EXPECT_EQ(world.maps.at(h).rows, 2);
  EXPECT_FALSE(world.sounds.contains(world.getEntityNamed("quiet")));
}

TEST_F(PythonPlayerTest, PickingUnderAPointListsTheLast1024HitsTopmostFirst) {
  // All 1500 sprites lie on the same spot, so the point hits every one and only the limit decides.
  // The slice [:-1025:-1] walks from entity 1499 down to 476, which is 1024 entities, newest
  // first. Entity 1400 is within that range. Leaving it out gives 1023, not 1024, so the limit is
  // applied before the filter and no older entity moves up.
  const std::string game =
      "from tavlo import *\n"
      "crowd = []\n"
      "def start():\n"
      "    for i in range(1500):\n"
      "        crowd.append(world.spawn(x=10, y=10, sprite=Sprite('hero')))\n"
      "    crowd[1400].chosen = True\n"
      "def update():\n"
      "    picked = list(world.pick(12, 12))\n"
      "    print('= ' + str((len(picked), picked == crowd[:-1025:-1])))\n"
      "    print('= ' + str(list(world.pick(12, 12, w=0))))\n"
      "    print('= ' + str(list(world.pick(12, 12, 'chosen')) == [crowd[1400]]))\n"
      "    print('= ' + str(len(list(world.pick(12, 12, without=('chosen',))))))\n"
      "    print('= ' + str(list(world.pick(200, 200))))\n"
      "    try:\n"
      "        world.pick(1)\n"
      "    except TypeError as error:\n"
      "        print('= ' + str(error))\n";
  std::unique_ptr<Player> player = startGame(assets(game));
  // The first tick runs only the body and start, which spawn the crowd. The update that picks runs
  // on the second tick, whose output is compared.
  tick(*player);
  const std::vector<std::string> shown = shownLines(tick(*player).out);
  EXPECT_EQ(shown, (std::vector<std::string>{"(1024, True)", "[]", "True", "1023", "[]",
                                             "world.pick requires at least x and y"}));
}

// A picture that is absent is treated differently from one that does not decode: Sprite('bad')
// raises a ValueError the script could catch, while this ends the game with a failure held by the
// Player.
TEST_F(PythonPlayerTest, APictureMissingFromThePackageEndsTheGameWithItsSavesKept) {
  std::unique_ptr<Player> player = startGame({{"main.py",
                                               "from tavlo import *\n"
                                               "def start():\n"
                                               "    storage.save('best', 1200)\n"
                                               "def update():\n"
                                               "    Sprite('ghost')\n"}});
  // This tick runs start and so stores the value; the failing Sprite call comes in the next tick's
  // update.
  tick(*player);
  const std::string printed = tick(*player).out;
  EXPECT_NE(printed.find("getTexture(ghost)\nFile not found in ZIP: ghost.png\n"), std::string::npos) << printed;
  EXPECT_EQ(player->failure().reason, "File not found in ZIP: ghost.png");
  // The failure reason is read before this, since it belongs to the Player. The save file is read
  // after it, once the Player has ended, and must hold the value stored before the failure.
  player.reset();
  EXPECT_EQ(readFile("game.sav"), R"({"best":{"t":"i","v":1200}})");
}

}  // namespace
}  // namespace python_test
