// Component views in Python games: what each view reads and changes in the World,
// its refusals and log lines, views kept after their component went, and the
// collision hooks that receive the tick's tile and body hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "shells/player/python/tests/python_show.h"
#include "engine/music_decoder.h"
#include "test-support/png_writer.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"

namespace python_test {
namespace {

// The game with the hero picture and its sidecar.
Files heroAssets(const std::string& game) {
  // At a gridSize of 16, a 64 by 32 picture holds 4 x 2 = 8 tiles, so the sidecar's tile numbers
  // 0, 5 and 6 all fall inside it.
  return {
      {"main.py", game},
      {"hero.png", bytesOf(tavlo_test::solidPng(64, 32))},
      {"hero.meta.json", R"({"gridSize": 16, "animations": [{"name": "idle", "tiles": [0]}, {"name": "run", "tiles": [5, 6]}]})"},
  };
}

// `put(view, name, value)` assigns and answers 'done'; `removed(e, name)` keeps the
// view of a component, removes the component, and answers the view.
constexpr const char* kViewSetup =
    "from tavlo import *\n"
    "def put(view, name, value):\n"
    "    setattr(view, name, value)\n"
    "    return 'done'\n"
    "def removed(entity, name):\n"
    "    view = getattr(entity, name)\n"
    "    setattr(entity, name, None)\n"
    "    return view\n"
    "def drop(view, name):\n"
    "    delattr(view, name)\n"
    "b = world.spawn(name='b', body=GridBody(size=(8, 8)))\n"
    "nb = world.spawn(name='nb')\n"
    "c = world.spawn(name='c', camera=Camera())\n"
    "big = world.spawn(name='big', camera=Camera())\n"
    "m = world.spawn(name='m', map=GridMap(rows=4, columns=5, size=(8, 8), wrap_x=True))\n"
    "flat = world.spawn(name='flat', map=GridMap(rows=2, columns=2, size=(0, 8)))\n"
    "gone = world.spawn(name='gone', map=GridMap(rows=1, columns=1))\n"
    "t = world.spawn(name='t', text=Text('hi'))\n"
    "t2 = world.spawn(name='t2', text=Text('x'))\n"
    "a = world.spawn(name='a', sprite=Sprite('hero', animation='run'))\n"
    "p = world.spawn(name='p')\n"
    "for n in ('k1', 'k2', 'k3'):\n"
    "    world.spawn(name=n).parent = p\n"
    "tw = world.spawn(name='tw')\n"
    "tw.tween(x=10, y=10, duration=1)\n"
    "tw.tween(rotation=90, duration=1)\n"
    "me = world.spawn(name='me', mesh=Mesh(points=(0, 0, 10, 0, 10, 10)))\n"
    "me2 = world.spawn(name='me2', mesh=Mesh(points=(0, 0, 10, 0, 10, 10)))\n"
    "me3 = world.spawn(name='me3', mesh=Mesh(points=(0, 0)))\n"
    "def mesh_of_destroyed():\n"
    "    view = me3.mesh\n"
    "    world.destroy(me3)\n"
    "    return view.count()\n"
    "def moved():\n"
    "    b.body.move = (0.5, -0.5)\n"
    "    return b.body.move\n";

// The cases run top to bottom in one game, so an expectation may rest on an earlier assignment:
// hit(-8, 0, 8, 8, 7) is True only because the tag 7 was put at row 0, column 4 a few cases
// before. Add a case where it cannot disturb the later ones, or the state the tests below read
// from the World. An exception is shown as its type name, a colon and its text.
const std::vector<ShowCase> kViewCases = {
    {"moved()", "Vector2(0.500000, -0.500000)"},
    {"type(nb.body).__name__", "Body"},
    {"nb.camera.zoom", "None"},
    {"nb.camera.shake", "None"},
    {"nb.camera.shake(1)", "TypeError: 'NoneType' object is not callable"},
    {"put(nb.camera, 'zoom', 3)", "done"},
    {"put(c.camera, 'zoom', 2)", "done"},
    {"c.camera.zoom", "2.0"},
    {"c.camera.shake(1, 3)", "None"},
    {"c.camera.shake(2.5, 0)", "None"},
    {"c.camera.flash((1, 0, 0), 4)", "None"},
    {"big.camera.shake(1e30)", "None"},
    {"put(c.camera, 'tilt', 1)", "AttributeError: 'tavlo.CameraComponent' object has no attribute 'tilt'"},
    // Map: 4 rows x 5 columns of 8-pixel cells, wrapping on x only.
    {"m.map.set(row=2, column=3, tile=(4, 5), tag=263)", "None"},
    {"m.map.set(row=2, column=3)", "None"},
    {"m.map.set(1, 2)", "None"},
    {"m.map.set(row=99, column=0, tile='ignored')", "None"},
    {"m.map.set(row=0, column=4, tag=7)", "None"},
    {"m.map.set(row=1, column=1, tile=3, tag=2)", "None"},
    {"m.map.hit(-8, 0, 8, 8, 7)", "True"},
    {"m.map.hit(-8, 0, 8, 8, 0)", "False"},
    {"m.map.hit(0, 0, 8, 8, 0)", "True"},
    {"m.map.hit(0, -8, 8, 8, 0)", "False"},
    {"m.map.hit(0, 0, 0, 8, 0)", "False"},
    {"m.map.hit(0, 0, 2**31 - 1, 8, 5)", "False"},
    {"m.map.hit(x=-9, y=0, w=2, h=1, tag=7)", "True"},
    {"m.map.hit(0, 0, 8, 8)", "TypeError: hit() missing required argument 'tag' (pos 5)"},
    {"flat.map.set(row=0, column=0)", "None"},
    {"flat.map.hit(0, 0, 8, 8, 0)", "False"},
    {"m.map.wrap_x", "True"},
    {"put(m.map, 'active', 0)", "done"},
    {"m.map.active", "False"},
    {"drop(m.map, 'wrap_y')", "AttributeError: 'tavlo.Map' object has no attribute 'wrap_y'"},
    {"nb.map", "None"},
    {"removed(gone, 'map').active", "AttributeError: 'tavlo.Map' object has no attribute 'active'"},
    // Text.
    {"put(t.text, 'align', 'Center')", "done"},
    {"t.text.align", "left"},
    {"put(t.text, 'align', 'right')", "done"},
    {"t.text.align", "right"},
    {"put(t.text, 'color', (1, 0, 0, 1))", "done"},
    {"t.text.color", "Color(1.000000, 0.000000, 0.000000, 1.000000)"},
    {"put(t.text, 'content', 'bye')", "done"},
    {"t.text.content", "bye"},
    {"put(t.text, 'font', 'big')", "done"},
    {"t.text.font", "big"},
    {"put(t.text, 'align', 2)", "TypeError: expected str"},
    {"nb.text", "None"},
    {"removed(t2, 'text').align", "None"},
    // Sprite animation, children, tweens.
    {"(a.animation.playing, a.animation.frame, a.animation.finished, a.animation.name)", "(True, 0, False, 'run')"},
    {"put(a.animation, 'frame', 1)", "AttributeError: 'tavlo.Animation' object has no attribute 'frame'"},
    {"nb.animation", "None"},
    {"p.children.count", "3"},
    {"[child.name for child in p.children]", "['k1', 'k2', 'k3']"},
    {"list(nb.children)", "[]"},
    {"put(p.children, 'count', 1)", "ValueError: read-only"},
    {"tw.tweens.cancel('x')", "None"},
    {"tw.tweens.cancel('foo')", "ValueError: invalid tween property"},
    {"nb.tweens.cancel()", "None"},
    {"nb.animations.cancel('alpha')", "None"},
    // Mesh: three white vertices each.
    {"me.mesh.set_vertex(0, 1, 2, 3, 4)", "None"},
    {"me.mesh.set_vertex(1, 5, 6, 0.5, 0.5, 0, 1, 0)", "None"},
    {"put(me.mesh, 'points', (7, 8, 9, 10, 11, 12, 13, 14))", "done"},
    {"me.mesh.mode", "0"},
    {"put(me2.mesh, 'vertices', list(range(16)))", "done"},
    {"me2.mesh.count()", "2"},
    {"put(me2.mesh, 'indices', [1, 0])", "done"},
    {"put(me2.mesh, 'visible', 0)", "done"},
    {"me.mesh.set_vertex(3, 0, 0)", "IndexError: vertex index out of range"},
    {"me.mesh.set_vertex(0, 0)", "TypeError: set_vertex takes 3 to 9 arguments (2 given)"},
    {"nb.mesh", "None"},
    {"mesh_of_destroyed()", "RuntimeError: entity has no mesh"},
};

// Each test gets its own player and runs the whole case list before its body starts. The body then
// looks at the World for what the script's own output cannot prove, such as raw stored values,
// components that were not created, and log lines.
class ComponentViewTest : public PythonPlayerTest {
 protected:
  // The base set-up comes first because startGame depends on the fixture. A script error stops the
  // set-up here, so a test body does not go on to read a World that the script left half built.
  void SetUp() override {
    PythonPlayerTest::SetUp();
    player = startGame(heroAssets(showGame(kViewSetup, kViewCases)));
    expectShown(tick(*player).out, kViewCases);
    ASSERT_FALSE(player->engine()->hasError) << player->engine()->error.message;
  }
  World& world() { return player->engine()->world; }
  // Index 0 stands for no entity. The check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value; a missing name is reported and the test then carries on with
  // the zero id.
  TvEntityId named(const char* name) {
    const TvEntityId id = world().getEntityNamed(name);
    EXPECT_NE(id.index, 0u) << name;
    return id;
  }
  // Held by the fixture rather than by SetUp, since the tests keep references into this player's
  // World until they end.
  std::unique_ptr<Player> player;
};

TEST_F(ComponentViewTest, BodyMovesAreFixedPointAndAMissingBodyIsSlotZero) {
  // Moves are stored in units of 1/65536 of a pixel: 0.5 * 65536 = 32768. The script reads the
  // same value back as 0.500000, so both directions of the conversion are covered.
  EXPECT_EQ(world().bodies[named("b").index].moveX, 32768);
  EXPECT_EQ(world().bodies[named("b").index].moveY, -32768);
  EXPECT_TRUE(logged(world(), kTvLogWarning, "Entity has no body attached"));
  // Reading nb.body still gives a Body view, with a warning instead of None. The entity's own slot
  // has to stay at its defaults, which shows that the read attached nothing.
  EXPECT_EQ(world().bodies[named("nb").index], TvBodyData{});
}

TEST_F(ComponentViewTest, CamerasShakeWithAnAdvancedSeedAndFlashAColour) {
  EXPECT_TRUE(logged(world(), kTvLogWarning, "Entity has no camera attached."));
  // The script assigned nb.camera.zoom = 3 and got no exception. Through a view with no component
  // behind it the assignment is dropped with the warning above, and it must not create a camera.
  EXPECT_FALSE(world().cameras.contains(named("nb")));
  const TvCameraData& camera = world().cameras.at(named("c"));
  EXPECT_EQ(camera.zoom, 2.0f);
  // The second shake replaces the first outright: the intensity is 2.5, neither the earlier 1 nor
  // a sum of the two.
  EXPECT_EQ(camera.shakeIntensity, 2.5f);
  EXPECT_EQ(camera.shakeFramesLeft, 0u);
  // Zero frames were asked for, yet the total is held to at least 1 while the frames left stay at
  // 0.
  EXPECT_EQ(camera.shakeFramesTotal, 1u);
  // Two shakes from seed 0: (1, 3 frames), then (2.5, 0 frames).
  const std::uint32_t first = 0u * 1664525u + 3u + 1000u + 1013904223u;
  // Each shake computes seed * 1664525 + frames + intensity * 1000 + 1013904223 in unsigned 32-bit
  // arithmetic, which wraps by definition. The first step gives 0 + 3 + 1000 + 1013904223 =
  // 1013905226, and that result feeds the second, so the seed depends on every shake before it.
  EXPECT_EQ(camera.shakeSeed, first * 1664525u + 0u + 2500u + 1013904223u);
  EXPECT_EQ(camera.flashR, 1.0f);
  EXPECT_EQ(camera.flashG, 0.0f);
  // The script gave only three colour numbers, so the alpha is filled in as 1.
  EXPECT_EQ(camera.flashA, 1.0f);
  EXPECT_EQ(camera.flashFramesLeft, 4u);
  EXPECT_EQ(camera.flashFramesTotal, 4u);
  // The intensity times 1000 is held to the largest 32-bit integer.
  const TvCameraData& big = world().cameras.at(named("big"));
  // The 8 is the frame count used when shake gets an intensity alone. Without the limit, 1e30 *
  // 1000 would not fit the integer conversion; with it the sum is 8 + 2147483647 + 1013904223 =
  // 3161387878, which still fits in 32 unsigned bits.
  EXPECT_EQ(big.shakeSeed, 8u + static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) + 1013904223u);
  EXPECT_EQ(big.shakeFramesTotal, 8u);
}

TEST_F(ComponentViewTest, MapSetMarksCellsAndKeepsWhatItIsNotGiven) {
  const TvGridMapData& map = world().maps.at(named("m"));
  // Cells are stored row by row, five to a row, so row 2, column 3 is element 2 * 5 + 3 = 13.
  auto cell = [&](int row, int column) { return map.cells[static_cast<std::size_t>(row * 5 + column)]; };
  // Tile x in the high byte, tile y in the low; the tag's low byte.
  EXPECT_EQ(cell(2, 3), (TvGridCell{1, 7, 0x0405}));
  // This marked cell with tag 0 is what hit(0, 0, 8, 8, 0) finds. The neighbouring cases show that
  // a rectangle's far edges are exclusive: hit(-8, 0, 8, 8, 0) ends at x = 0 and misses this cell,
  // and hit(0, -8, 8, 8, 0) ends at y = 0 and misses it too.
  EXPECT_EQ(cell(0, 0), (TvGridCell{1, 0, 0}));
  // The positional call set(1, 2) does not address row 1, column 2.
  EXPECT_EQ(cell(1, 2), TvGridCell{});
  // A tag alone is enough to mark a cell, and its tile then stays 0. As x wraps, this last column
  // is also column -1: hit(-9, 0, 2, 1, 7) covers x = -9 and x = -8, which are columns -2 and -1,
  // that is 3 and 4, and finds the tag there.
  EXPECT_EQ(cell(0, 4), (TvGridCell{1, 7, 0}));
  // A lone number is no tile: the cell stays empty, and the warning says what a tile is.
  EXPECT_EQ(cell(1, 1), TvGridCell{});
  EXPECT_TRUE(logged(world(), kTvLogWarning, "tile takes a (column, row) pair"));
  // Of the 20 cells only (2, 3), (0, 0) and (0, 4) are marked. The count catches a write that
  // landed in a cell not checked above, for instance from the call with row 99.
  EXPECT_EQ(std::count_if(map.cells.begin(), map.cells.end(), [](const TvGridCell& c) { return c.kind != 0; }), 3);
  EXPECT_EQ(map.active, 0);
  EXPECT_EQ(map.wrapX, 1);
  // The view kept from this entity raises AttributeError once the map is removed, and reading
  // through it must not bring the component back.
  EXPECT_FALSE(world().maps.contains(named("gone")));
}

TEST_F(ComponentViewTest, TextsChangeAlignColourContentAndFontOrLogWhy) {
  const TvTextData& text = world().texts.at(named("t"));
  // 'Center' was refused first, and the script read 'left' afterwards, so names are matched by
  // case and a refused name leaves the old value. Only the later 'right' was stored.
  EXPECT_EQ(text.align, kTvAlignRight);
  EXPECT_EQ(text.r, 1.0f);
  EXPECT_EQ(text.g, 0.0f);
  // The content is kept apart from the text component, in a table keyed by entity, so a change of
  // content has to be looked for here.
  EXPECT_EQ(world().textStrings.at(named("t")), "bye");
  // The component holds the font as the id of an interned string, which only means something once
  // the script runtime resolves it.
  EXPECT_STREQ(player->engine()->scriptRuntime()->resolveString(text.font), "big");
  // An unknown name is logged and the script runs on, whereas a value that is no str at all, such
  // as 2, raises TypeError.
  EXPECT_TRUE(logged(world(), kTvLogError, "align must be 'left', 'center', or 'right'"));
  EXPECT_TRUE(logged(world(), kTvLogWarning, "Entity has no text attached."));
}

TEST_F(ComponentViewTest, CancellingATweenPropertyLeavesTheOthers) {
  const TvEntityId tw = named("tw");
  std::vector<TvTweenProp> left;
  for (const TvTween& tween : world().tweens()) {
    // A cancelled tween may still be in the list with its flag set, so the flag has to be checked
    // as well as the entity. The two tween calls made one entry each for x, y and rotation, and
    // cancel('x') should take out just the first.
    if (tween.entity == tw && tween.cancelled == 0) left.push_back(tween.property);
  }
  // Sorted because the order in which the World keeps its tweens is not part of what is tested.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<TvTweenProp>{TvTweenProp::Y, TvTweenProp::Rotation}));
}

TEST_F(ComponentViewTest, MeshViewsChangeVerticesPointsIndicesAndVisibility) {
  const TvMeshData& mesh = world().meshes.at(named("me"));
  // The points assignment carried eight numbers, four pairs, for a mesh of three vertices. The
  // count has to stay at 3, so the last pair (13, 14) is dropped; the check also guards the
  // indexing below.
  ASSERT_EQ(mesh.vertices.size(), 3u);
  // set_vertex with u and v keeps the colour; with three colour numbers too.
  EXPECT_EQ(mesh.vertices[0], (TvVertex{7, 8, 3, 4, 1, 1, 1, 1}));
  // The position (5, 6) from set_vertex was overwritten by the second pair of points, but u and v
  // survived, because assigning points touches x and y alone.
  EXPECT_EQ(mesh.vertices[1], (TvVertex{9, 10, 0.5f, 0.5f, 1, 1, 1, 1}));
  EXPECT_EQ(mesh.vertices[2], (TvVertex{11, 12, 0, 0, 1, 1, 1, 1}));
  const TvMeshData& other = world().meshes.at(named("me2"));
  // Unlike points, assigning vertices replaces the whole list. A vertex is eight numbers (x, y, u,
  // v, r, g, b, a), so the 16 numbers 0 to 15 make two vertices where there were three, and the
  // second starts at 8.
  ASSERT_EQ(other.vertices.size(), 2u);
  EXPECT_EQ(other.vertices[1], (TvVertex{8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(other.indices, (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(other.visible, 0);
}

// Sound and music views, run in update() once the test has made one sound fail to
// load, marked another finished and taken one music's decoder away.
constexpr const char* kAudioSetup =
    "from tavlo import *\n"
    "def put(view, name, value):\n"
    "    setattr(view, name, value)\n"
    "    return 'done'\n"
    "def put_item(view, index, value):\n"
    "    view[index] = value\n"
    "def start():\n"
    "    world.spawn(name='s', sound=Sound('two', loop=True))\n"
    "    world.spawn(name='bad', sound=Sound('two'))\n"
    "    world.spawn(name='nb')\n"
    "    world.spawn(name='mu', music=Music('song'))\n"
    "    world.spawn(name='nodec', music=Music('song'))\n"
    "def update():\n"
    "    s, bad, nb, mu, nodec = [world.get(name=n) for n in ('s', 'bad', 'nb', 'mu', 'nodec')]\n";

// These also run in order on shared components. Out-of-range numbers are held to the nearest
// limit: time 100 becomes the full 2.0 seconds, pan 3 becomes 1.0, volume -1 becomes 0.0. Loop
// takes a real bool only: the sound starts out looping, and assigning the integer 1 turns that
// off. Finished reads False after time is assigned, although the test set it beforehand. Channel
// indices count from the end when negative, so -1 is 15 and -17 is out of range.
const std::vector<ShowCase> kAudioCases = {
    {"put(s.sound, 'time', 100)", "done"},
    {"(s.sound.time, s.sound.duration, s.sound.finished)", "(2.0, 2.0, False)"},
    {"put(s.sound, 'loop', 1)", "done"},
    {"s.sound.loop", "False"},
    {"put(s.sound, 'loop', True)", "done"},
    {"s.sound.loop", "True"},
    {"put(s.sound, 'pan', 3)", "done"},
    {"put(s.sound, 'volume', -1)", "done"},
    {"(s.sound.pan, s.sound.volume)", "(1.0, 0.0)"},
    {"put(s.sound, 'delay', 0.5)", "done"},
    {"s.sound.delay * 44100", "22050.0"},
    {"put(s.sound, 'duration', 1)", "done"},
    {"put(s.sound, 'finished', 1)", "done"},
    {"put(s.sound, 'pitch', 1)", "AttributeError: 'tavlo.SoundComponent' object has no attribute 'pitch'"},
    {"nb.sound.volume", "None"},
    {"bad.sound.volume", "None"},
    {"put(mu.music, 'bpm', 120)", "done"},
    {"put(mu.music, 'time', 1)", "done"},
    {"(mu.music.bpm, len(mu.music.channels), mu.music.channels[-1].index)", "(120, 16, 15)"},
    {"mu.music.channels[16]", "IndexError: music channel 16 out of range, this track has 16"},
    {"mu.music.channels[-17]", "IndexError: music channel -17 out of range, this track has 16"},
    {"put_item(mu.music.channels, 0, 1)", "TypeError: assign to music.channels[i].volume, not to music.channels[i]"},
    {"put(mu.music.channels[2], 'index', 2)", "ValueError: music channel index is read only"},
    {"put(mu.music.channels[2], 'volume', 0.25)", "done"},
    {"mu.music.channels[2].volume", "0.25"},
    {"put(mu.music, 'tempo', 1.5)", "done"},
    {"put(mu.music, 'pan', -3)", "done"},
    {"put(mu.music, 'loop', True)", "done"},
    {"(mu.music.tempo, mu.music.pan, mu.music.loop)", "(1.5, -1.0, True)"},
    {"nb.music.volume", "None"},
    {"nodec.music.volume", "None"},
    {"put(nodec.music, 'volume', 0.5)", "done"},
    {"nodec.music.channels", "None"},
};

// `show` lines indented into update().
std::string audioGame() {
  std::string game = kAudioSetup;
  // Four spaces put the line inside update(), where the lambda can see the local views. The lambda
  // delays the expression until show calls it, so an exception becomes shown text instead of
  // ending update().
  for (const ShowCase& c : kAudioCases) game += std::string("    show(lambda: ") + c.expression + ")\n";
  // show may be defined after the functions that use it, because Python looks the name up when
  // update() runs, and by then the whole module has been executed.
  return game + kShowFunction;
}

// A blank sixteen-channel module at 120 bpm.
std::string sixteenChannelSong() {
  // Both numbers are expected by the cases: 120 as the bpm read, and 16 as the channel count in
  // the length and in the range errors.
  return bytesOf(tavlo_test::writeXm(tavlo_test::XmFixture{.channels = 16, .bpm = 120}));
}

TEST_F(PythonPlayerTest, SoundAndMusicViewsChangeTheComponentsAndTheDecoder) {
  // Two seconds at 22,050 Hz: the engine holds it at 44,100.
  std::unique_ptr<Player> player = startGame({{"main.py", audioGame()},
                                              {"two.wav", bytesOf(tavlo_test::writeWav(std::vector<double>(44100, 0.25),
                                                                                       {.sampleRate = 22050}))},
                                              {"song.xm", sixteenChannelSong()}});
  // This tick only spawns the entities. The changes below must come before the cases run: had
  // update() run already, nodec would have taken the volume 0.5 while its decoder still existed.
  tick(*player);
  Engine& engine = *player->engine();
  World& world = engine.world;
  const TvEntityId s = world.getEntityNamed("s");
  // Set from here because the script's own assignment to finished is refused.
  world.sounds.at(s).finished = 1;
  // The component stays attached but names a sound that was never loaded, which leads to a
  // different warning from having no sound component.
  world.sounds.at(world.getEntityNamed("bad")).sound =
      static_cast<std::uint32_t>(engine.scriptRuntime()->internString("missing"));
  // The music component remains in the World without its decoder, so its views have to answer None
  // although the entity does have music.
  engine.destroyMusicDecoder(world.getEntityNamed("nodec"));
  expectShown(tick(*player).out, kAudioCases);
  ASSERT_FALSE(engine.hasError) << engine.error.message;

  // 44,100 samples at 22,050 Hz last 2 seconds, and 2 * 44,100 = 88,200 frames at the engine's
  // rate. The position is therefore exactly the end of the sound.
  EXPECT_EQ(world.sounds.at(s).position, 88200u);
  // Assigning to these logs an error and lets the script continue; a channel's index, by contrast,
  // raises ValueError.
  for (const char* message : {"sound.duration is read only.", "sound.finished is read only.",
                              "music.bpm is read only.", "music.time is read only."}) {
    EXPECT_TRUE(logged(world, kTvLogError, message)) << message;
  }
  for (const char* message : {"Entity has no sound attached.", "Sound does not exist or is invalid.",
                              "Entity has no music attached.", "Music does not exist or is invalid."}) {
    EXPECT_TRUE(logged(world, kTvLogWarning, message)) << message;
  }
  TvMusicDecoder* decoder = engine.getMusicDecoder(world.getEntityNamed("mu"));
  ASSERT_NE(decoder, nullptr);
  // The channel volume and the tempo are read from the decoder itself, to show that the views pass
  // the values on to what plays the music.
  EXPECT_EQ(decoder->channelVolume(2), 0.25f);
  EXPECT_EQ(decoder->tempo(), 1.5f);
  // The assignment of 0.5 reported no exception, but without a decoder it is dropped, so the
  // component keeps its volume of 1.
  EXPECT_EQ(world.musics.at(world.getEntityNamed("nodec")).volume, 1.0f);
}

}  // namespace
}  // namespace python_test
