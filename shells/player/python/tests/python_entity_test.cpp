// Entities in Python games: script components declared and written by assignment and
// read through the Component view, the attribute rows, world queries, spawning and
// destroying, and tweens and animations as the World keeps them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/component_store.h"
#include "shells/player/python/tests/python_show.h"

namespace python_test {
namespace {

// Plays small generated games in the Python player and checks entities and the World from both
// sides. Each test joins a setup script and a list of expression cases into main.py, runs them in
// the first tick and compares the printed results, where a raised exception shows as its type and
// message. The cases of one list share the game's entities and run in order, so an earlier write
// decides what a later case reads. Afterwards the test reads the engine's World directly, to see
// that stored values, rows and log lines agree with what Python showed.
const TvComponentRecord& component(const World& world, std::string_view name) {
  return world.components.at(tvComponentKey(name));
}

// Cases are expressions and assignment is a statement, so helpers such as assign do the write and
// return what a fresh read gives. The dict big has 65 int fields of four bytes, 260 in all, just
// past the 256 byte limit that 64 fields would meet exactly. refused_field also returns has, to
// show that a rejected dict leaves the component off g.
constexpr const char* kComponentSetup =
    "from tavlo import *\n"
    "e = world.spawn(name='e')\n"
    "f = world.spawn()\n"
    "g = world.spawn()\n"
    "h = world.spawn()\n"
    "big = {}\n"
    "for i in range(65):\n"
    "    big['f%d' % i] = i\n"
    "def assign(entity, name, value):\n"
    "    setattr(entity, name, value)\n"
    "    return getattr(entity, name)\n"
    "def set_field(view, name, value):\n"
    "    setattr(view, name, value)\n"
    "    return getattr(view, name)\n"
    "def refused_field():\n"
    "    try:\n"
    "        g.enemy = {'mana': 1}\n"
    "    except ValueError as error:\n"
    "        return str(error), g.has('enemy')\n"
    "def flagged_then_written():\n"
    "    g.enemy = True\n"
    "    g.enemy.hp = 9\n"
    "    return e.enemy.hp, f.enemy.hp, g.enemy.hp, g.enemy.name\n"
    "def freed_then_reused():\n"
    "    e.enemy = None\n"
    "    h.enemy = {'hp': 7}\n"
    "    return e.has('enemy'), h.enemy.hp\n";

// The first dict assigned fixes the schema: enemy keeps hp and name, so f, given only hp, reads ''
// for name, and a dict with mana is refused. Field types are strict: an int field refuses True and
// a bool field refuses 1, but a float field widens 2 to 2.0. An unknown field reads None instead
// of raising, while a component that was never declared raises. A tag such as boss reads True or
// False, because it has no fields to view.
const std::vector<ShowCase> kComponentCases = {
    {"(assign(e, 'enemy', {'hp': 3, 'name': 'bob'}).hp, e.enemy.name)", "(3, 'bob')"},
    {"(assign(f, 'enemy', {'hp': 5}).hp, f.enemy.name)", "(5, '')"},
    {"refused_field()", "('cannot create new fields after schema is complete', False)"},
    {"assign(e, 'huge', big)", "ValueError: component is too big, 256 bytes max"},
    {"e.huge", "ValueError: component schema does not exist"},
    {"assign(e, 'keyed', {1: 2})", "TypeError: dict keys must be strings"},
    {"assign(e, 'longkey', {'k' * 32: 1})", "ValueError: strings in component have max 31 characters"},
    {"assign(e, 'longtext', {'t': 'x' * 32})", "ValueError: strings in component have max 31 characters"},
    {"len(assign(e, 'fits', {'t': 'x' * 31}).t)", "31"},
    {"assign(e, 'listed', {'l': [1]})", "TypeError: invalid value type in dict"},
    {"assign(e, 'enemy', 5)", "TypeError: expected dict"},
    {"assign(e, 'link', {'other': f}).other == f", "True"},
    {"e.enemy.nope", "None"},
    {"set_field(e.enemy, 'nope', 1)", "None"},
    {"g.enemy.hp", "ValueError: component is not set on entity"},
    {"set_field(e.enemy, 'hp', 'x')", "TypeError: field type mismatch"},
    {"set_field(e.enemy, 'hp', True)", "TypeError: field type mismatch"},
    {"set_field(e.enemy, 'name', 'al')", "al"},
    {"set_field(assign(e, 'flags', {'on': True}), 'on', 1)", "TypeError: field type mismatch"},
    {"set_field(assign(e, 'speedy', {'v': 0.5}), 'v', 2)", "2.0"},
    {"(assign(e, 'boss', True), f.boss)", "(True, False)"},
    {"(assign(e, 'boss', False), e.has('boss'))", "(False, False)"},
    {"e.ghost", "ValueError: component schema does not exist"},
    {"flagged_then_written()", "(3, 5, 9, '')"},
    {"freed_then_reused()", "(False, 7)"},
};

TEST_F(PythonPlayerTest, ScriptComponentsAreDeclaredWrittenAndReadByAssignment) {
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kComponentSetup, kComponentCases)}});
  expectShown(tick(*player).out, kComponentCases);
  const World& world = player->engine()->world;
  const TvComponentRecord& enemy = component(world, "enemy");
  // Four bytes for the int hp plus a 32 byte slot for name, which is why strings stop at 31
  // characters.
  EXPECT_EQ(enemy.storage.stride, 36u);
  // Must stop the test on failure, since the next lines index the second field.
  ASSERT_EQ(enemy.schema.fields.size(), 2u);
  EXPECT_EQ(enemy.schema.fields[1].type, TvValueType::Str);
  EXPECT_EQ(enemy.schema.fields[1].offset, 4u);
  // e's row went to h: the store never grew past the three rows e, f and g took.
  EXPECT_EQ(enemy.storage.bytes.size(), 3u * 36u);
  // A component declared by True has no fields, so its rows take no bytes.
  EXPECT_EQ(component(world, "boss").storage.stride, 0u);
  // The size check comes before registration: a refused dict leaves no half-made schema behind,
  // which is also why reading e.huge raises.
  EXPECT_FALSE(world.components.contains(tvComponentKey("huge")));
  EXPECT_TRUE(logged(world, kTvLogError, "No field 'nope' in component 'enemy'."));
  // Exceptions that the cases provoke are caught in the script and printed, so none of them may
  // end up as the Engine's own error.
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

// Crowding spawns 64 entities from inside a truth test, so the World's storage can move while an
// assignment is still converting its value; a slot address taken before the conversion would then
// be stale. In cycle, b is already a's child, so making b the parent of a would close a loop: the
// write must fail and leave both links as they were.
constexpr const char* kAttributeSetup =
    "from tavlo import *\n"
    "e = world.spawn(name='e')\n"
    "f = world.spawn()\n"
    "p = world.spawn()\n"
    "c = world.spawn(parent=p)\n"
    "a = world.spawn()\n"
    "b = world.spawn(parent=a)\n"
    "def assign(entity, name, value):\n"
    "    setattr(entity, name, value)\n"
    "    return getattr(entity, name)\n"
    "class Crowding:\n"
    "    def __bool__(self):\n"
    "        for i in range(64):\n"
    "            world.spawn()\n"
    "        return True\n"
    "def hidden_parent():\n"
    "    p.visible = False\n"
    "    return c.visible, c.is_visible\n"
    "def cycle():\n"
    "    try:\n"
    "        a.parent = b\n"
    "    except ValueError as error:\n"
    "        return str(error), a.parent, b.parent == a\n";

// Layers run from 0 to 255 here, so 256 and -1 are refused. The visible flag is the entity's own,
// whereas is_visible also follows the parent: hiding p gives c (True, False). Only True itself
// makes an entity visible, so 1 reads back as False, while flip goes by truth and accepts 'y'.
// Each world.get makes a new handle, so two of them are equal but not identical, and equal handles
// hash alike: the set of e, hero and f has two members.
const std::vector<ShowCase> kAttributeCases = {
    {"(assign(e, 'x', 2.5), assign(e, 'y', -1), assign(e, 'rotation', 0.1))", "(2.5, -1.0, 0.1)"},
    {"assign(e, 'x', 'a')", "TypeError: can't convert str to float"},
    {"assign(e, 'layer', 256)", "ValueError: Invalid layer"},
    {"assign(e, 'layer', -1)", "ValueError: Invalid layer"},
    {"assign(e, 'layer', 7)", "7"},
    {"assign(e, 'visible', 1)", "False"},
    {"assign(e, 'visible', True)", "True"},
    {"hidden_parent()", "(True, False)"},
    {"assign(c, 'is_visible', True)", "ValueError: read-only"},
    {"delattr(c, 'is_visible')", "ValueError: read-only"},
    {"delattr(c, 'x')", "AttributeError: cannot delete attribute 'x' of 'Entity' object"},
    {"assign(e, 'name', 5)", "TypeError: expected String"},
    {"assign(e, 'name', 'hero')", "hero"},
    {"assign(e, 'parent', 5)", "TypeError: expected Entity"},
    {"c.parent == p", "True"},
    {"assign(c, 'parent', None)", "None"},
    {"cycle()", "('an entity cannot become its own ancestor', None, True)"},
    {"assign(e, 'scale', [1, 2])", "TypeError: expected a Vector2 or float2 tuple"},
    {"assign(e, 'scale', (1, 2, 3))", "ValueError: must be a tuple of 2 floats"},
    {"assign(e, 'scale', (2, 3))", "Vector2(2.000000, 3.000000)"},
    {"assign(e, 'scale', Vector2(1, 0.5))", "Vector2(1.000000, 0.500000)"},
    {"assign(e, 'color', (1, 0, 0))", "ValueError: must be a 4-tuple of floats"},
    {"assign(e, 'color', [1, 0, 0, 1])", "TypeError: expected a Color or float4 tuple"},
    {"assign(e, 'color', (1, 0.5, 0, 1))", "Color(1.000000, 0.500000, 0.000000, 1.000000)"},
    {"assign(e, 'color', Color(0, 0, 1))", "Color(0.000000, 0.000000, 1.000000, 1.000000)"},
    {"assign(e, 'flip', (1, 0))", "(True, False)"},
    {"assign(e, 'flip', (0, 'y'))", "(False, True)"},
    {"assign(e, 'flip', 1)", "(True, False)"},
    // The truth test grows the World before the flip is stored.
    {"assign(f, 'flip', (Crowding(), 0))", "(True, False)"},
    {"(world.get(name='hero') is world.get(name='hero'), world.get(name='hero') == e, e == f, e != f)",
     "(False, True, False, True)"},
    {"len({e, world.get(name='hero'), f})", "2"},
    {"assign(e, 'has', 1)", "AttributeError: 'tavlo.Entity' object attribute 'has' is read-only"},
};

TEST_F(PythonPlayerTest, EntityAttributesReadAndWriteTheWorldSlot) {
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kAttributeSetup, kAttributeCases)}});
  expectShown(tick(*player).out, kAttributeCases);
  const World& world = player->engine()->world;
  // The cases renamed e to hero, so the lookup goes by the new name.
  const TvEntityId hero = world.getEntityNamed("hero");
  // The index is used on the World's arrays below, and index 0 would mean that no entity was
  // found.
  ASSERT_NE(hero.index, 0u);
  // The last accepted write of each value remains: x and y from the first case, scale from
  // Vector2(1, 0.5), then the rotation. The refused x of 'a' and the refused scales changed
  // nothing.
  EXPECT_EQ(world.transforms[hero.index], (TvTransform{2.5f, -1.0f, 1.0f, 0.5f, 0.1f}));
  EXPECT_EQ(world.layers[hero.index], 7);
  // The last color written was Color(0, 0, 1), whose missing alpha reads as 1.
  EXPECT_EQ(world.sprites[hero.index].b, 1.0f);
  // The bare 1 was the last flip written to e, and it turns on the x flip alone.
  EXPECT_EQ(world.sprites[hero.index].flipX, 1);
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

// Six entities carry mover: m0 to m4 and grandchild. destroyed_midway makes its query before it
// destroys m3, to see whether the iteration still yields a dead entity. twice lists one query two
// times, since a query is an iterator that is used up after the first pass. stale_destroy destroys
// through an old handle after a newer entity was spawned, which must survive.
constexpr const char* kWorldSetup =
    "from tavlo import *\n"
    "movers = [world.spawn(name='m%d' % i) for i in range(5)]\n"
    "for m in movers:\n"
    "    m.mover = True\n"
    "root = world.spawn(name='root', layer=3)\n"
    "child = world.spawn(name='child', parent=root)\n"
    "grandchild = world.spawn(name='grandchild', parent=child)\n"
    "sibling = world.spawn(name='sibling', parent=root)\n"
    "grandchild.mover = True\n"
    "layered = world.spawn(layer=3)\n"
    "def names(entities):\n"
    "    return [e.name for e in entities]\n"
    "def destroyed_midway():\n"
    "    found = world.all('mover')\n"
    "    world.destroy(movers[3])\n"
    "    return names(found)\n"
    "def twice(found):\n"
    "    return len(list(found)), len(list(found))\n"
    "def stale_destroy():\n"
    "    s = world.spawn()\n"
    "    world.destroy(s)\n"
    "    t = world.spawn(name='t')\n"
    "    world.destroy(s)\n"
    "    return world.get(name='t') == t\n";

// The count of 14 depends on the cases above it: ten entities from the setup, five spawned by the
// first cases, less m3. Adding or moving a spawning case changes it, and the refused spawns add
// nothing. A spawn wraps its layer to a byte, 300 - 256 = 44, where assigning the attribute would
// raise. A child takes its parent's layer unless it names one. An exclusion given as a list has no
// effect, so all six movers remain. root.all walks depth first, so grandchild comes before
// sibling.
const std::vector<ShowCase> kWorldCases = {
    {"(lambda s: (s.x, s.y, s.layer))(world.spawn(x=10))", "(10.0, 0.0, 128)"},
    {"(world.spawn(parent=layered).layer, world.spawn(parent=layered, layer=9).layer)", "(3, 9)"},
    {"world.spawn(layer=300).layer", "44"},
    {"world.spawn(parent=5)", "TypeError: expected Entity"},
    {"world.spawn(1, 2).x", "0.0"},
    {"world.spawn(bogus=1)", "TypeError: spawn() got an unexpected keyword argument 'bogus'"},
    {"(world.get('root'), world.get(name='root') == root, world.get(name=''), world.get(name='nobody'))",
     "(None, True, None, None)"},
    {"names(world.all('ghost'))", "[]"},
    {"len(list(world.all('mover', without=('ghost',))))", "6"},
    {"len(list(world.all('mover', without=['mover'])))", "6"},
    {"names(world.all('mover', without=('sprite',)))", "['m0', 'm1', 'm2', 'm3', 'm4', 'grandchild']"},
    {"destroyed_midway()", "['m0', 'm1', 'm2', 'm4', 'grandchild']"},
    {"twice(world.all('mover'))", "(5, 0)"},
    {"twice(world.all())", "(14, 0)"},
    {"names(root.all(include_self=True))", "['root', 'child', 'grandchild', 'sibling']"},
    {"names(root.all())", "['child', 'grandchild', 'sibling']"},
    {"names(root.all('mover'))", "['grandchild']"},
    {"twice(root.all())", "(3, 0)"},
    {"(movers[0].has('mover'), root.has('mover'), root.has('nothing'), root.has('sprite'))",
     "(True, False, False, False)"},
    {"root.has(5)", "TypeError: expected String"},
    {"world.destroy(5)", "TypeError: expected Entity"},
    {"stale_destroy()", "True"},
};

TEST_F(PythonPlayerTest, WorldQueriesSpawningAndDestroying) {
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kWorldSetup, kWorldCases)}});
  expectShown(tick(*player).out, kWorldCases);
  const World& world = player->engine()->world;
  // An unknown component that a query requires gives an empty result, and one named in without
  // excludes nothing; both warn, each with its own text, instead of raising.
  EXPECT_TRUE(logged(world, kTvLogWarning, "Component 'ghost' does not exist but is required by query"));
  EXPECT_TRUE(logged(world, kTvLogWarning, "Component 'ghost' is optional for query, but does not exist"));
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

// Each handle's entity is destroyed and its slot taken by a newer entity before the cases run.
constexpr const char* kGoneSetup =
    "from tavlo import *\n"
    "old = world.spawn(name='old', x=5)\n"
    "keeper = world.spawn(name='keeper', body=GridBody(size=(4, 4)))\n"
    "held = keeper.body\n"
    "kids = keeper.children\n"
    "world.destroy(old)\n"
    "world.destroy(keeper)\n"
    "newer = world.spawn(name='newer', x=10)\n"
    "heir = world.spawn(name='heir', body=GridBody(size=(4, 4)))\n"
    "world.spawn(parent=heir)\n"
    "def written():\n"
    "    old.x = 60\n"
    "    old.layer = 300\n"
    "    old.name = 'taken'\n"
    "    old.flagged = True\n"
    "    del old.sprite\n"
    "    held.move = (1, 2)\n"
    "    return newer.x, newer.layer, newer.name, newer.has('flagged'), heir.body.move\n"
    "def added():\n"
    "    old.x += 50\n";

// written returns what newer and heir hold after the writes through the dead handles: all of it
// must be unchanged, even though those entities may sit in the reused slots. An augmented
// assignment reads first and gets None, so old.x += 50 fails in Python before any write is tried.
// The held body and children views must go dead together with their entity.
const std::vector<ShowCase> kGoneCases = {
    {"(old.x, old.name, old.layer, old.parent, old.body, old.sprite, old.mover)",
     "(None, None, None, None, None, None, None)"},
    {"written()", "(10.0, 128, 'newer', False, Vector2(0.000000, 0.000000))"},
    {"added()", "TypeError: unsupported operand type(s) for +=: 'NoneType' and 'int'"},
    {"(old.has('sprite'), old.all(), old.tween('x', to=1), old.animate('x'))", "(False, None, None, None)"},
    {"(held.move, kids.count, list(kids))", "(None, 0, [])"},
    {"old == old and old != newer", "True"},
};

// The update hook is added behind the cases. It does not run in the first tick, which executes
// main.py itself, so the second tick shows the handles in a later frame.
TEST_F(PythonPlayerTest, ADestroyedEntitysHandleReadsNothingAndChangesNothing) {
  const std::string update =
      "def update():\n"
      "    old.x = old.y\n"
      "    held.move = (3, 4)\n";
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kGoneSetup, kGoneCases) + update}});
  // Collects only the warnings about dead handles, so that other log lines cannot disturb the
  // exact comparisons below.
  const auto warnings = [&player] {
    std::vector<std::string> found;
    for (const TvLogLine& line : player->engine()->world.logLines()) {
      if (line.level == kTvLogWarning && line.message.find("isn't there") != std::string::npos) {
        found.push_back(line.message);
      }
    }
    return found;
  };
  expectShown(tick(*player).out, kGoneCases);
  EXPECT_EQ(warnings(), std::vector<std::string>{"reading 'x' on an entity that isn't there"}) << "one a frame";
  tick(*player);
  // Python evaluates the right side first, so reading old.y takes the frame's single warning and
  // the write to old.x adds none. The line about 'x' from the frame before is no longer in the
  // log.
  EXPECT_EQ(warnings(), std::vector<std::string>{"reading 'y' on an entity that isn't there"});
  const World& world = player->engine()->world;
  const TvEntityId newer = world.getEntityNamed("newer");
  // Still the x that newer was spawned with, not the 60 written through old.
  EXPECT_EQ(world.transforms[newer.index].x, 10.0f);
  EXPECT_TRUE(world.tweens().empty());
  EXPECT_TRUE(world.animations().empty());
  // Neither the (1, 2) from the cases nor the (3, 4) from update may reach the new body through
  // held.
  EXPECT_EQ(world.bodies[world.getEntityNamed("heir").index].moveX, 0);
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

// Every successful case has an entity of its own, found again from C++ by its name, while all
// failing calls share refused, so a single search shows whether any of them left something behind.
constexpr const char* kTweenSetup =
    "from tavlo import *\n"
    "def made(name, **place):\n"
    "    return world.spawn(name=name, **place)\n"
    "by = made('by', x=10)\n"
    "started = made('started', x=10)\n"
    "keywords = made('keywords')\n"
    "refused = made('refused')\n"
    "eased = made('eased')\n"
    "spinner = made('spinner')\n"
    "swinger = made('swinger', x=10)\n";

// The by argument counts from start when that is given, else from the present value. NaN is
// refused along with zero and negative durations, since it does not compare greater than 0. The
// keyword alpha is accepted, but the property name 'a' is not.
const std::vector<ShowCase> kTweenCases = {
    {"by.tween('x', by=5)", "None"},
    {"started.tween('x', start=0, by=5)", "None"},
    {"keywords.tween(x=1, alpha=0)", "None"},
    {"eased.tween('y', to=4, ease='out_back', duration=2)", "None"},
    {"refused.tween('x', to=3, duration=0)", "ValueError: duration must be > 0"},
    {"refused.tween('x', to=3, duration=float('nan'))", "ValueError: duration must be > 0"},
    {"refused.tween(x=1, duration=-1)", "ValueError: duration must be > 0"},
    {"refused.tween('x', to=3, ease='in_bounce')", "ValueError: invalid ease type"},
    {"refused.tween('foo', to=3)", "ValueError: invalid tween property"},
    {"refused.tween('a', to=3)", "ValueError: invalid tween property"},
    {"refused.tween('x')", "ValueError: tween requires 'to' or 'by'"},
    {"refused.tween()", "ValueError: tween requires a property name or keyword"},
    {"refused.animate()", "ValueError: animate requires at least one property name"},
    {"refused.animate(5, 'x')", "ValueError: animate requires at least one property name"},
    {"refused.animate('spin')", "ValueError: invalid tween property"},
    {"spinner.animate('rotation', speed=2)", "None"},
    {"swinger.animate('x', by=3)", "None"},
};

// Returns the first match or nullptr. The pointer leads into the World's own list, so use it
// before the next tick, which may add or drop tweens.
const TvTween* tweenOf(const World& world, TvEntityId id, TvTweenProp property) {
  for (const TvTween& tween : world.tweens()) {
    if (tween.entity == id && tween.property == property) return &tween;
  }
  return nullptr;
}

TEST_F(PythonPlayerTest, TweensAndAnimationsReachTheWorld) {
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kTweenSetup, kTweenCases)}});
  expectShown(tick(*player).out, kTweenCases);
  const World& world = player->engine()->world;
  auto named = [&](const char* name) { return world.getEntityNamed(name); };

  const TvTween* by = tweenOf(world, named("by"), TvTweenProp::X);
  ASSERT_NE(by, nullptr);
  EXPECT_EQ(by->from, 10.0f);
  // From the present x of 10, by=5 gives 15.
  EXPECT_EQ(by->to, 15.0f);
  EXPECT_EQ(by->duration, 1.0f);
  const TvTween* started = tweenOf(world, named("started"), TvTweenProp::X);
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(started->from, 0.0f);
  // The explicit start=0 replaces the present x of 10, so the end is 0 + 5.
  EXPECT_EQ(started->to, 5.0f);
  ASSERT_NE(tweenOf(world, named("keywords"), TvTweenProp::X), nullptr);
  ASSERT_NE(tweenOf(world, named("keywords"), TvTweenProp::A), nullptr);
  const TvTween* eased = tweenOf(world, named("eased"), TvTweenProp::Y);
  ASSERT_NE(eased, nullptr);
  EXPECT_EQ(eased->ease, TvEaseType::OutBack);
  EXPECT_EQ(eased->duration, 2.0f);
  // A refused call must fail before it adds its tween; a late check would leave an entry here.
  EXPECT_EQ(std::count_if(world.tweens().begin(), world.tweens().end(),
                          [&](const TvTween& t) { return t.entity == named("refused"); }),
            0);
  EXPECT_TRUE(std::none_of(world.animations().begin(), world.animations().end(),
                           [&](const TvAnimation& a) { return a.entity == named("refused"); }));

  // A second of ticks: the spin adds 2, the swing stays within 10 ± 3 and leaves 10.
  float lowest = 10;
  float highest = 10;
  for (int i = 0; i < 30; ++i) {
    tick(*player);
    lowest = std::min(lowest, world.transforms[named("swinger").index].x);
    highest = std::max(highest, world.transforms[named("swinger").index].x);
  }
  // The tick that created the spin must not advance it: 31 steps of a thirtieth of a second would
  // give about 2.07, far outside the tolerance.
  EXPECT_NEAR(world.transforms[named("spinner").index].rotation, 2.0f, 1e-4f);
  EXPECT_GE(lowest, 7.0f);
  EXPECT_LE(highest, 13.0f);
  // Both extremes start at 10, so the two range checks would also pass for a swinger that never
  // moved; this one proves that it swings.
  EXPECT_GT(highest, 12.0f);
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

}  // namespace
}  // namespace python_test
