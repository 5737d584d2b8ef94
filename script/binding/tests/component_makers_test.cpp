// A declared component's name called like a function makes the dict of its fields,
// which world.spawn and an entity's attribute take as that component.

#include <gtest/gtest.h>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

const char* const kCoins =
    "component Coin:\n"
    "    value: int = 1\n"
    "    label: str\n"
    "    owner: Entity\n"
    "def made():\n"
    "    return (Coin(), Coin(5), Coin(label='gold', value=3), Coin(2, 'x', None))\n"
    "def spawned():\n"
    "    a = world.spawn(name='a', Coin=Coin())\n"
    "    b = world.spawn(name='b', Coin=Coin(value=7, label='big'))\n"
    "    return (a.Coin.value, a.Coin.label, b.Coin.value, b.Coin.label, b.has(Coin))\n"
    "def attached(e):\n"
    "    e.Coin = Coin(label='set')\n"
    "    return (e.Coin.value, e.Coin.label)\n"
    "def unknown_field():\n"
    "    return Coin(weight=2)\n"
    "def too_many():\n"
    "    return Coin(1, 'a', None, 4)\n";

TEST(ComponentMakers, FieldsWithDefaultsAndTheGivenOnesMakeTheDict) {
  Game game(kCoins);
  RunResult made = game.call("made");
  ASSERT_TRUE(made.ok()) << made.error.format();
  // A field with no default that the call leaves out (or gives None) is not in the dict.
  EXPECT_EQ(game.repr(made.value),
            "({'value': 1}, {'value': 5}, {'value': 3, 'label': 'gold'}, {'value': 2, 'label': 'x'})");
}

TEST(ComponentMakers, SpawnAndAttributeStoresTakeTheMadeComponent) {
  Game game(kCoins);
  RunResult spawned = game.call("spawned");
  ASSERT_TRUE(spawned.ok()) << spawned.error.format();
  EXPECT_EQ(game.repr(spawned.value), "(1, '', 7, 'big', True)");

  const TvEntityId e = game.spawn();
  RunResult attached = game.call("attached", {Game::entity(e)});
  ASSERT_TRUE(attached.ok()) << attached.error.format();
  EXPECT_EQ(game.repr(attached.value), "(1, 'set')");
}

TEST(ComponentMakers, ArgumentsNoFieldTakesAreRefused) {
  Game game(kCoins);
  const std::string unknown = game.outcome("unknown_field");
  EXPECT_EQ(unknown.rfind("TypeError: ", 0), 0u) << unknown;
  EXPECT_NE(unknown.find("weight"), std::string::npos) << unknown;
  EXPECT_EQ(game.outcome("too_many").rfind("TypeError: ", 0), 0u);
}

}  // namespace
}  // namespace tavlo_script::binding_test
