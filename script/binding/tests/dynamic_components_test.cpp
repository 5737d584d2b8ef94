/*
 * Runs small script functions in a test game and checks the components that appear when a script
 * assigns a dict, a bool or None to an entity attribute. A dict registers a record in the world's
 * schemas and fills a row for the entity, a bool sets or clears a marker without fields, and None
 * takes the component away. The tests act mostly through script calls, then ask the host and the
 * schema what was stored. Each test builds its own Game, so a shape registered in one does not
 * reach another.
 */
#include <gtest/gtest.h>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

// Dicts are built in locals so that the compiler implies no component from them:
// these are made by the host alone, at run time.
const char* const kDynamic =
    "def declare_hp(e, v):\n"
    "    d = {'hp': v}\n"
    "    e.hp = d\n"
    "def declare_mp(e):\n"
    "    d = {'mp': 2}\n"
    "    e.hp = d\n"
    "def declare_mixed(e, other):\n"
    "    d = {'hp': 1, 'speed': 0.5, 'ready': True, 'label': 'x', 'target': other, 'none': None}\n"
    "    e.Mixed = d\n"
    "    m = e.Mixed\n"
    "    return (m.hp, m.speed, m.ready, m.label, m.target, m.none)\n"
    "def declare_int_key(e):\n"
    "    d = {1: 2}\n"
    "    e.Bad = d\n"
    "def declare_big(e):\n"
    "    d = {'a': '', 'b': '', 'c': '', 'd': '', 'e': '', 'f': '', 'g': '', 'h': '', 'i': ''}\n"
    "    e.Big = d\n"
    "def set_hp(e, v):\n"
    "    e.hp.hp = v\n"
    "    return e.hp.hp\n"
    "def set_target(e, v):\n"
    "    e.Mixed.target = v\n"
    "def mark(e, v):\n"
    "    e.Flag = v\n"
    "    return e.Flag\n"
    "def drop(e, name):\n"
    "    if name == 'hp':\n"
    "        e.hp = None\n"
    "    else:\n"
    "        e.Flag = None\n";

TEST(DynamicComponents, ADictDeclaresAComponentShapedByItsValues) {
  Game game(kDynamic);
  const TvEntityId e = game.spawn();
  const TvEntityId other = game.spawn();
  RunResult mixed = game.call("declare_mixed", {Game::entity(e), Game::entity(other)});
  ASSERT_TRUE(mixed.ok()) << mixed.error.format();
  // None carries no type of its own, so the field it declares becomes a Float and reads back as
  // 0.0, not as None.
  EXPECT_EQ(game.repr(mixed.value), "(1, 0.5, True, 'x', " + game.repr(Game::entity(other)) + ", 0.0)");

  const TvComponentRecord* record = game.world().schema("Mixed");
  ASSERT_NE(record, nullptr);
  // Fields are packed in dict order: hp, speed and ready take 4 bytes each, label 32, target 8 and
  // none 4, which makes 56. Target starts at 4 + 4 + 4 + 32 = 44, not a multiple of 8, so no
  // padding goes before the 8-byte entity.
  EXPECT_EQ(record->storage.stride, 4u + 4 + 4 + 32 + 8 + 4);
  ASSERT_EQ(record->schema.fields.size(), 6u);
  EXPECT_EQ(record->schema.fields[4].type, TvValueType::Entity);
  EXPECT_EQ(record->schema.fields[4].offset, 44u);
  EXPECT_EQ(record->schema.fields[5].type, TvValueType::Float);

  // An Entity field takes only entities.
  EXPECT_NE(game.outcome("set_target", {Game::entity(e), Value::integer(3)}), "ok");
  // Reads through the host, without a script, to show that the refused write left the first target
  // in the row.
  Value target;
  ASSERT_TRUE(game.host->get_dynamic(script_entity(e), "Mixed", "target", &target));
  EXPECT_EQ(game.repr(target), game.repr(Game::entity(other)));
}

TEST(DynamicComponents, DeclarationsThatCannotBeStoredRegisterNothing) {
  Game game(kDynamic);
  const TvEntityId e = game.spawn();
  EXPECT_EQ(game.outcome("declare_int_key", {Game::entity(e)}), "AttributeError: component field names must be strings");
  // A null schema shows that the failed dict left no half-made record under its name.
  EXPECT_EQ(game.world().schema("Bad"), nullptr);
  // A text field takes 32 bytes, so nine of them need 9 * 32 = 288; eight would come to exactly
  // 256.
  EXPECT_EQ(game.outcome("declare_big", {Game::entity(e)}),
            "AttributeError: Big exceeds the engine's 256-byte component limit");
  EXPECT_EQ(game.world().schema("Big"), nullptr);

  std::string error;
  game.world().destroy(e);
  // The id outlives its entity, so the host has to notice that the entity is gone. It answers with
  // false and an error text.
  EXPECT_FALSE(game.host->declare_dynamic(script_entity(e), "hp", Value::boolean(true), &error));
  EXPECT_EQ(error, "entity no longer exists");
}

TEST(DynamicComponents, AComponentKeepsTheShapeItWasFirstDeclaredWith) {
  Game game(kDynamic);
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(e), Value::integer(1)}), "ok");
  // The dict's key is mp, but the first declaration gave the component hp alone, and a later dict
  // does not add fields to it.
  EXPECT_EQ(game.outcome("declare_mp", {Game::entity(e)}), "AttributeError: 'hp' has no field 'mp'");
  // Redeclaring overwrites the row.
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(e), Value::integer(5)}), "ok");
  Value hp;
  ASSERT_TRUE(game.host->get_dynamic(script_entity(e), "hp", "hp", &hp));
  EXPECT_EQ(game.repr(hp), "5");
}

TEST(DynamicComponents, IntFieldsConvertNumbersAndStoreZeroForOtherValues) {
  Game game(kDynamic);
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(e), Value::integer(1)}), "ok");
  // 3000000000 is above 2147483647, so the write raises an error instead of wrapping to a negative
  // number.
  EXPECT_EQ(game.outcome("set_hp", {Game::entity(e), Value::integer(3000000000LL)}),
            "OverflowError: 3000000000 does not fit 'hp' (an int field): the engine stores ints in 32 bits "
            "(-2147483648 to 2147483647)");
  // set_hp returns the field as read back after the write. -7.9 is cut toward zero and gives -7,
  // where rounding down would give -8.
  EXPECT_EQ(game.repr(game.call("set_hp", {Game::entity(e), Value::number(-7.9)}).value), "-7");
  // Text is neither parsed nor refused: the field takes 0.
  EXPECT_EQ(game.repr(game.call("set_hp", {Game::entity(e), game.values().s("x")}).value), "0");
  // Declaring with a value that does not fit fails and leaves the fields before it written.
  EXPECT_EQ(game.outcome("declare_hp", {Game::entity(e), Value::number(1e12)}).rfind("OverflowError: this number", 0),
            0u);
}

TEST(DynamicComponents, ABoolSetsAndClearsAMarker) {
  Game game(kDynamic);
  const TvEntityId e = game.spawn();
  const EntityId id = script_entity(e);
  RunResult on = game.call("mark", {Game::entity(e), Value::boolean(true)});
  ASSERT_TRUE(on.ok()) << on.error.format();
  EXPECT_EQ(game.repr(on.value), "True");
  EXPECT_TRUE(game.host->has_dynamic(id, "Flag"));

  RunResult off = game.call("mark", {Game::entity(e), Value::boolean(false)});
  ASSERT_TRUE(off.ok()) << off.error.format();
  EXPECT_EQ(game.repr(off.value), "False");
  EXPECT_FALSE(game.host->has_dynamic(id, "Flag"));
  // Starts as true, so the false expected below must have been written by marker_value.
  bool flag = true;
  // The return value says whether the name is a known marker, and flag says whether this entity
  // has it. A cleared Flag therefore gives true with flag false, while the unregistered name gives
  // false.
  EXPECT_TRUE(game.host->marker_value(id, "Flag", &flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(game.host->marker_value(id, "Nothing", &flag));

  // A component with fields is no marker: True does not give the entity another entity's row.
  const TvEntityId holder = game.spawn();
  // Both entities get a real hp row, so the two refusals below come from hp having fields and not
  // from a missing row.
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(holder), Value::integer(8)}), "ok");
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(e), Value::integer(1)}), "ok");
  std::string error;
  EXPECT_FALSE(game.host->declare_dynamic(script_entity(holder), "hp", Value::boolean(true), &error));
  EXPECT_FALSE(game.host->marker_value(id, "hp", &flag));
}

TEST(DynamicComponents, NoneRemovesAScriptComponentEvenWhenAbsent) {
  Game game(kDynamic);
  const TvEntityId e = game.spawn();
  const TvEntityId other = game.spawn();
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(e), Value::integer(1)}), "ok");
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(other), Value::integer(2)}), "ok");
  ASSERT_EQ(game.outcome("mark", {Game::entity(e), Value::boolean(true)}), "ok");

  EXPECT_EQ(game.outcome("drop", {Game::entity(e), game.values().s("hp")}), "ok");
  EXPECT_EQ(game.outcome("drop", {Game::entity(e), game.values().s("Flag")}), "ok");
  EXPECT_FALSE(game.host->has_dynamic(script_entity(e), "hp"));
  EXPECT_FALSE(game.host->has_dynamic(script_entity(e), "Flag"));
  EXPECT_EQ(game.outcome("drop", {Game::entity(e), game.values().s("hp")}), "ok");

  // The freed row goes to the next entity; the other keeps its own.
  const TvEntityId third = game.spawn();
  ASSERT_EQ(game.outcome("declare_hp", {Game::entity(third), Value::integer(3)}), "ok");
  Value hp;
  ASSERT_TRUE(game.host->get_dynamic(script_entity(other), "hp", "hp", &hp));
  EXPECT_EQ(game.repr(hp), "2");
  // Three entities have declared hp, yet the storage holds two rows of 4 bytes: third took the row
  // that e gave up, and nothing grew.
  EXPECT_EQ(game.world().schema("hp")->storage.bytes.size(), 8u);
}

}  // namespace
}  // namespace tavlo_script::binding_test

namespace tavlo_script::binding_test {
namespace {

TEST(DynamicComponents, ADictLiteralFillsTheComponentTheCompilerImpliedFromIt) {
  // The compiler declares Stats(hp: int, name: str) from the literal; the assignment
  // fills that registered record, and the field reads go through the declaration.
  Game game(
      "def make(e):\n"
      "    e.Stats = {'hp': 3, 'name': 'orc'}\n"
      "    return (e.Stats.hp, e.Stats.name, e.has(Stats))\n");
  ASSERT_TRUE(game.registered);
  // The single component is Stats, known from the literal before make has run.
  ASSERT_EQ(game.module.components.size(), 1u);
  const TvEntityId e = game.spawn();
  RunResult made = game.call("make", {Game::entity(e)});
  ASSERT_TRUE(made.ok()) << made.error.format();
  EXPECT_EQ(game.repr(made.value), "(3, 'orc', True)");
  // The int takes 4 bytes and the text 32, the same sizes that a dict gets at run time.
  EXPECT_EQ(game.world().schema("Stats")->storage.stride, 36u);
}

}  // namespace
}  // namespace tavlo_script::binding_test
