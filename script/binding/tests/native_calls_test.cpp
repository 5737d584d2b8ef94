// Native calls, reads and writes as scripts make them: the time, input and render
// properties, the refusals, the log function and the world namespace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/binding/tests/game_fixture.h"
#include "script/bridge/input_names.h"
#include "test-support/png_writer.h"

namespace tavlo_script::binding_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Script time is derived from the frame number, not from a clock: at 30 frames a second, frame 45
// gives 45 / 30 = 1.5. The step is 1/30 rounded to a float, hence 0.033333335.
TEST(NativeReads, TimeFollowsTheFrameAndIsReadOnly) {
  Game game(
      "def now():\n    return (time.t, time.dt, time.frame, time.fps)\n"
      "def set_frame():\n    time.frame = 1\n");
  game.host->start_frame(45);
  RunResult result = game.call("now");
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(game.repr(result.value), "(1.5, 0.033333335, 45, 30)");
  EXPECT_EQ(game.outcome("set_frame"), "AttributeError: time.frame is read-only");
}

// Positions use different numbers so that a mix-up shows: the mouse is at (3, 4) but its left
// button went down at (7, 8). A key has no press position and reads (0.0, 0.0), even while it is
// held.
TEST(NativeReads, InputButtonsAndDevices) {
  Game game(
      "def keys():\n"
      "    k = input.keyboard.space\n"
      "    return (k.pressed, k.down, k.frames, k.start_pos, input.mouse.pos,"
      " input.mouse.left.start_pos, input.keyboard.text, input.touches.present, len(input.gamepads))\n");
  TvInputData input{};
  input.mouseX = 3;
  input.mouseY = 4;
  input.pressX[0] = 7;
  input.pressY[0] = 8;
  input.text[0] = 'h';
  input.text[1] = 'i';
  input.textLength = 2;
  const int space = key_code_for_name("space");
  // The code indexes the key array just below, so an unknown name must stop the test here.
  ASSERT_GT(space, 0);
  // The final 4 is what the script reads back as k.frames.
  input.keys[space] = TvButtonState{1, 1, 0, 0, 1.0f, 4};
  // The engine gets a copy, so every field has to be filled in before this line.
  game.engine.input = input;
  RunResult result = game.call("keys");
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(game.repr(result.value), "(True, True, 4, (0.0, 0.0), (3.0, 4.0), (7.0, 8.0), 'hi', False, 4)");
  // Pads past the fourth read False whatever the member.
  const NativeRegistry& registry = game.host->registry();
  // Built by hand to reach pad index 5 directly, past the four that len(input.gamepads) reports.
  const NativeRef pad{registry.find("input.gamepads"), 5, -1, -1, -1};
  for (const char* member : {"connected", "left_stick"}) {
    Value out;
    std::string error;
    // Reading a pad that is out of range succeeds with a value; it is not an error.
    ASSERT_TRUE(game.host->read_native(pad, registry.find_member(Receiver::gamepads, member), &out, &error));
    EXPECT_EQ(game.repr(out), "False") << member;
  }
}

// The same number is written to both members, but they treat it differently. Intensity is clamped
// to 0 through 1, while enabled takes the truth of the number as written. So -1.0 leaves an
// intensity of 0.0 with the effect still on, and only 0.0 turns it off.
TEST(NativeWrites, RenderEffectsClampTheirIntensity) {
  Game game(
      "def set_bloom(v):\n    render.bloom.intensity = v\n    render.bloom.enabled = v\n"
      "    return (render.bloom.intensity, render.bloom.enabled)\n"
      "def mouse():\n    input.mouse = 1\n");
  const struct {
    double written;
    const char* read;
  } cases[] = {{2.0, "(1.0, True)"}, {-1.0, "(0.0, True)"}, {0.25, "(0.25, True)"}, {0.0, "(0.0, False)"}};
  for (const auto& c : cases) {
    RunResult result = game.call("set_bloom", {Value::number(c.written)});
    ASSERT_TRUE(result.ok()) << result.error.format();
    EXPECT_EQ(game.repr(result.value), c.read) << c.written;
  }
  // Replacing a whole device is refused, just like writing a single read-only property.
  EXPECT_EQ(game.outcome("mouse"), "AttributeError: input.mouse is read-only");
}

TEST(NativeCalls, LogWritesTheWorldLogAndStandardOutput) {
  Game game("def say(v):\n    log(v)\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(game.outcome("say", {Value::integer(3)}), "ok");
  // Standard output carries a prefix and extra line ends, while the world log below keeps the bare
  // text "3".
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Python VM says: 3\n\n\n");
  EXPECT_THAT(game.log_at(kTvLogScript), ElementsAre("3"));
}

// Shared by most of the world tests, each function wrapping one call so that a test can pick its
// arguments or provoke one refusal. spawn_text_x gives x a text and is still expected to succeed,
// leaving an entity with a dict component and a bool one.
const char* const kWorldGame =
    "def all_hq():\n    return world.all('hq')\n"
    "def all_hp():\n    return world.all('hp', without=['sprite'])\n"
    "def destroy(v):\n    world.destroy(v)\n"
    "def near_bool():\n    return world.near(True, 0, 1)\n"
    "def spawn_list():\n    return world.spawn(foo=[1])\n"
    "def spawn_text_x():\n    return world.spawn(x='a', hp={'n': 1}, boss=True)\n"
    "def spawn_child(p):\n    return world.spawn(parent=p).layer\n"
    "def spawn_layered_child(p):\n    return world.spawn(parent=p, layer=3).layer\n"
    "def missing(name):\n    return world.get(name) is None\n"
    "def pick(w):\n    return world.pick(12, 12, w=w, h=1)\n"
    "def pick_none():\n    return world.pick(12, 12, 'hp')\n"
    "def family(e):\n    return (e.all(), e.all(include_self=True))\n";

// A component name that does not exist is not an error: the query returns an empty tuple and logs
// a warning that suggests the closest name, here 'hp', one letter away from 'hq'.
TEST(WorldNatives, QueriesFindMatchesAndWarnAboutMisspeltNames) {
  Game game(kWorldGame);
  RunResult spawned = game.call("spawn_text_x");
  ASSERT_TRUE(spawned.ok()) << spawned.error.format();
  RunResult hq = game.call("all_hq");
  ASSERT_TRUE(hq.ok());
  EXPECT_EQ(game.repr(hq.value), "()");
  EXPECT_THAT(game.log_at(kTvLogWarning), ElementsAre("Component 'hq' does not exist; did you mean 'hp'?"));
  RunResult hp = game.call("all_hp");
  ASSERT_TRUE(hp.ok());
  // The spawned entity has no sprite, so without=['sprite'] leaves it in. The comma is how a tuple
  // of one is written.
  EXPECT_EQ(game.repr(hp.value), "(" + game.repr(spawned.value) + ",)");
}

// What the reference tells people to pass: a component's name or its declaration,
// and without= one of either or a list of them, in every query.
const char* const kQueryGame =
    "component Mover:\n    vx: float = 1.0\n"
    "component Star:\n    shine: int = 0\n"
    "def names(found):\n    return ' '.join(sorted([e.name for e in found]))\n"
    "def setup():\n"
    "    world.spawn(name='a', x=10, Mover=Mover(vx=2.0))\n"
    "    world.spawn(name='b', x=20, Mover=Mover(), Star=Star())\n"
    "    world.spawn(name='c', x=30, Star=Star())\n"
    "    world.spawn(name='d', x=40, coin=True)\n"
    "    world.spawn(name='e', x=50, coin=True, taken=True)\n"
    "    root = world.spawn(name='root', x=500)\n"
    "    for n in ['r1', 'r2']:\n"
    "        world.spawn(name=n, parent=root, Mover=Mover())\n"
    "    world.get('r2').Star = Star()\n"
    "def move_all():\n"
    "    for e in world.all(Mover):\n"
    "        e.x += e.Mover.vx\n"
    "    return world.get('a').x\n";

// The names are sorted in the script, so the table checks which entities are found and not their
// order. For near, radius 45 around the origin takes in a to d at x 10 to 40 but not e at 50. r1
// and r2 are left out too, as they hang below root at x 500. A query given only without= starts
// from all entities, which is why it finds root as well.
TEST(WorldNatives, QueriesTakeComponentNamesDeclarationsAndOneOrManyWithout) {
  const struct {
    const char* query;
    const char* found;
  } cases[] = {
      {"world.all(Mover)", "a b r1 r2"},
      {"world.all('Mover')", "a b r1 r2"},
      {"world.all(Mover, Star)", "b r2"},
      {"world.all(Mover, 'Star')", "b r2"},
      {"world.all(Mover, without=Star)", "a r1"},
      {"world.all(Mover, without='Star')", "a r1"},
      {"world.all(Mover, without=[Star])", "a r1"},
      {"world.all(Mover, without=('Star', 'nobody'))", "a r1"},
      {"world.all(Star, without=[Mover, 'coin'])", "c"},
      {"world.all('coin', without='taken')", "d"},
      {"world.all(without=Mover)", "c d e root"},
      {"world.near(0, 0, 45, without=Star)", "a d"},
      {"world.near(0, 0, 45, Mover, without='Star')", "a"},
      {"world.near(0, 0, 45, Star)", "b c"},
      {"world.get('root').all(Mover, without=Star)", "r1"},
      {"world.get('root').all(Star)", "r2"},
      {"world.get('root').all(without='Mover', include_self=True)", "root"},
  };
  std::string source = kQueryGame;
  // Writes one function per query, q0, q1 and so on. The source has to be complete before the Game
  // is built from it.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    source += "def q" + std::to_string(i) + "():\n    return names(" + cases[i].query + ")\n";
  }
  source += "def has_both(name):\n    e = world.get(name)\n    return (e.has(Mover), e.has(Star))\n";
  Game game(source);
  // One setup serves every query, since they only read the world. move_all changes positions and
  // therefore runs last.
  ASSERT_EQ(game.outcome("setup"), "ok");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RunResult result = game.call("q" + std::to_string(i));
    ASSERT_TRUE(result.ok()) << cases[i].query << ": " << result.error.format();
    // The repr of a script string includes its quotes, so they are added to the expected names.
    EXPECT_EQ(game.repr(result.value), "'" + std::string(cases[i].found) + "'") << cases[i].query;
  }
  RunResult both = game.call("has_both", {game.values().s("b")});
  ASSERT_TRUE(both.ok()) << both.error.format();
  EXPECT_EQ(game.repr(both.value), "(True, True)");
  RunResult one = game.call("has_both", {game.values().s("c")});
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(game.repr(one.value), "(False, True)");
  // The loop the help shows: every entity it visits carries the component.
  RunResult moved = game.call("move_all");
  ASSERT_TRUE(moved.ok()) << moved.error.format();
  // Entity a starts at x 10 and its own vx is 2.0, not the declared default of 1.0.
  EXPECT_EQ(game.repr(moved.value), "12.0");
  // Naming a component that no entity has, such as 'nobody', causes no warning when it is given to
  // without=.
  EXPECT_THAT(game.log_at(kTvLogWarning), IsEmpty());
}

// Both sprites cover the point (12, 12) and both carry Mover, but only the second is given Star.
// The without= filter has to drop that one, leaving a count of 1.
TEST(WorldNatives, PickingFiltersByDeclarationsAndOneWithout) {
  Game game(std::string(kQueryGame) +
            "def mark(e, star):\n    e.Mover = Mover()\n    if star:\n        e.Star = Star()\n"
            "def pick_movers():\n    return len(world.pick(12, 12, Mover, w=4, h=4, without=Star))\n");
  // The file has to be in place before the delegate is asked for its texture on the next line.
  game.delegate.files["dot.png"] = tavlo_test::solidPng(16, 16);
  const std::uint32_t image = game.delegate.getTexture("dot").handle;
  for (int i = 0; i < 2; ++i) {
    const TvEntityId sprite = game.spawn(static_cast<std::uint8_t>(10 + i));
    game.world().transforms[sprite.index] = {10.0f, 10.0f, 1, 1, 0};
    TvSpriteData& data = game.world().sprites[sprite.index];
    data.image = image;
    data.sourceWidth = data.sourceHeight = 16;
    data.a = 1;
    ASSERT_EQ(game.outcome("mark", {Game::entity(sprite), Value::boolean(i == 1)}), "ok");
  }
  // Built from the world as it stands, so the sprites must be set up before this and picked after
  // it.
  game.engine.buildResources(game.world());
  RunResult picked = game.call("pick_movers");
  ASSERT_TRUE(picked.ok()) << picked.error.format();
  EXPECT_EQ(game.repr(picked.value), "1");
}

// Wrong argument types raise a TypeError that names the call. A bool is not accepted as a
// coordinate, although Python itself counts True as an integer.
TEST(WorldNatives, RefusedArgumentsAndSpawns) {
  Game game(kWorldGame);
  EXPECT_EQ(game.outcome("destroy", {Value::integer(3)}), "TypeError: world.destroy needs an entity");
  EXPECT_EQ(game.outcome("near_bool"), "TypeError: world.near needs x, y and a radius");
  // Taken before the refused spawn, to show that it leaves no half-made entity behind.
  const std::size_t before = game.world().liveCount;
  EXPECT_EQ(game.outcome("spawn_list"), "TypeError: world.spawn cannot set 'foo': a component is a dict or a bool");
  EXPECT_EQ(game.world().liveCount, before);
  // An entity that is already gone is still an entity value, so destroying it again does nothing
  // and raises no error, unlike passing 3.
  const TvEntityId gone = game.spawn();
  game.world().destroy(gone);
  EXPECT_EQ(game.outcome("destroy", {Game::entity(gone)}), "ok");
}

// The parent sits on layer 40. A child spawned without a layer takes 40, while an explicit layer=3
// wins over the parent's.
TEST(WorldNatives, SpawnedEntitiesTakeTheirLayerFromTheirParent) {
  Game game(kWorldGame);
  const TvEntityId parent = game.spawn(40);
  RunResult child = game.call("spawn_child", {Game::entity(parent)});
  ASSERT_TRUE(child.ok()) << child.error.format();
  EXPECT_EQ(game.repr(child.value), "40");
  RunResult layered = game.call("spawn_layered_child", {Game::entity(parent)});
  ASSERT_TRUE(layered.ok());
  EXPECT_EQ(game.repr(layered.value), "3");
  // Looking up a name nobody has gives None instead of raising an error.
  RunResult nobody = game.call("missing", {game.values().s("nobody")});
  ASSERT_TRUE(nobody.ok());
  EXPECT_EQ(game.repr(nobody.value), "True");
}

// The two sprites overlap at (12, 12), one pixel apart, on layers 10 and 11. They are spawned
// lowest first, so returning them in spawn order would fail the check.
TEST(WorldNatives, PickingReturnsTheTopSpriteFirst) {
  Game game(kWorldGame);
  game.delegate.files["dot.png"] = tavlo_test::solidPng(16, 16);
  const std::uint32_t image = game.delegate.getTexture("dot").handle;
  TvEntityId sprites[2];
  for (int i = 0; i < 2; ++i) {
    sprites[i] = game.spawn(static_cast<std::uint8_t>(10 + i));
    game.world().transforms[sprites[i].index] = {10.0f + i, 10.0f, 1, 1, 0};
    TvSpriteData& sprite = game.world().sprites[sprites[i].index];
    sprite.image = image;
    sprite.sourceWidth = sprite.sourceHeight = 16;
    sprite.a = 1;
  }
  game.engine.buildResources(game.world());
  RunResult picked = game.call("pick", {Value::integer(1)});
  ASSERT_TRUE(picked.ok()) << picked.error.format();
  EXPECT_EQ(game.repr(picked.value),
            "(" + game.repr(Game::entity(sprites[1])) + ", " + game.repr(Game::entity(sprites[0])) + ")");
  // Neither sprite has an hp component, so the filter removes both hits and an empty tuple is
  // left.
  RunResult filtered = game.call("pick_none");
  ASSERT_TRUE(filtered.ok());
  EXPECT_EQ(game.repr(filtered.value), "()");
  // Remembers how many picks the services have handled. A box of width 0 cannot touch anything, so
  // the native has to answer with an empty tuple itself, and the count must not move.
  const int asked = game.services.picks;
  RunResult empty = game.call("pick", {Value::integer(0)});
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(game.repr(empty.value), "()");
  EXPECT_EQ(game.services.picks, asked);
}

// Descendants are found at every depth, not just among direct children, and a parent comes before
// its child. The entity itself is left out unless include_self is set, and then it comes first.
TEST(WorldNatives, AllOfAnEntityWalksItsDescendants) {
  Game game(kWorldGame);
  const TvEntityId root = game.spawn();
  const TvEntityId child = game.spawn();
  const TvEntityId grandchild = game.spawn();
  game.world().setParent(child, root);
  game.world().setParent(grandchild, child);
  RunResult family = game.call("family", {Game::entity(root)});
  ASSERT_TRUE(family.ok()) << family.error.format();
  const std::string r = game.repr(Game::entity(root)), c = game.repr(Game::entity(child)),
                    g = game.repr(Game::entity(grandchild));
  EXPECT_EQ(game.repr(family.value), "((" + c + ", " + g + "), (" + r + ", " + c + ", " + g + "))");
}

}  // namespace
}  // namespace tavlo_script::binding_test
