/*
 * Runs small scripts that write the fields of one declared component and checks what the engine
 * keeps. Each test builds its own Game, so no rows pass from one test to the next. Values travel
 * from C++ through a script setter into the component's storage and back out through a field read,
 * so conversions and refusals are seen as a script sees them. The last test asks the host directly
 * with component and field indexes, because it needs indexes and stale entities that no script
 * name can give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

// Each setter returns the field it has just written, so one call covers both the store and the
// load. Field indexes follow the order of declaration, from hp at 0 to target at 4.
const char* const kStats =
    "component Stats:\n"
    "    hp: int\n"
    "    speed: float\n"
    "    ready: bool\n"
    "    label: str\n"
    "    target: Entity\n"
    "def set_hp(e, v):\n"
    "    e.Stats.hp = v\n"
    "    return e.Stats.hp\n"
    "def set_speed(e, v):\n"
    "    e.Stats.speed = v\n"
    "    return e.Stats.speed\n"
    "def set_ready(e, v):\n"
    "    e.Stats.ready = v\n"
    "    return e.Stats.ready\n"
    "def set_label(e, v):\n"
    "    e.Stats.label = v\n"
    "    return e.Stats.label\n"
    "def set_target(e, v):\n"
    "    e.Stats.target = v\n"
    "    return e.Stats.target\n"
    "def all_fields(e):\n"
    "    s = e.Stats\n"
    "    return (s.hp, s.speed, s.ready, s.label, s.target)\n";

// An integer that does not fit is named in the message; a float is reported only as "this number".
const char* const kOverflow =
    "OverflowError: 3000000000 does not fit an int component field: the engine stores ints in 32 bits "
    "(-2147483648 to 2147483647)";

// Floats are cut toward zero before the range is judged: -2147483648.9 becomes -2147483648 and
// fits, while 2147483648.0 is one past the top and is refused.
TEST(ComponentFields, IntFieldsTakeNumbersThatFitThirtyTwoBits) {
  Game game(kStats);
  const TvEntityId e = game.spawn();
  const struct {
    Value value;
    std::string stored;  // repr of what reads back, or the error
  } cases[] = {
      {Value::number(2.9), "2"},
      {Value::number(-2.9), "-2"},
      {Value::boolean(true), "1"},
      {Value::integer(2147483647), "2147483647"},
      {Value::integer(-2147483648LL), "-2147483648"},
      {Value::number(-2147483648.9), "-2147483648"},
  };
  for (const auto& c : cases) {
    RunResult result = game.call("set_hp", {Game::entity(e), c.value});
    ASSERT_TRUE(result.ok()) << c.stored << ": " << result.error.format();
    EXPECT_EQ(game.repr(result.value), c.stored);
  }

  EXPECT_EQ(game.outcome("set_hp", {Game::entity(e), Value::integer(3000000000LL)}), kOverflow);
  EXPECT_EQ(game.outcome("set_hp", {Game::entity(e), Value::integer(2147483648LL)}).rfind(
                "OverflowError: 2147483648 does not fit an int component field: ", 0),
            0u);
  // NaN and infinity have no integer value, so they must be caught before any conversion to int.
  for (double refused : {std::nan(""), HUGE_VAL, 1e300, 2147483648.0}) {
    EXPECT_EQ(game.outcome("set_hp", {Game::entity(e), Value::number(refused)}),
              "OverflowError: this number does not fit an int component field: the engine stores ints in 32 bits "
              "(-2147483648 to 2147483647)")
        << refused;
  }
  EXPECT_EQ(game.outcome("set_hp", {Game::entity(e), game.values().s("x")}),
            "TypeError: cannot store that in this component field");
  // Refused writes kept the last value that fitted.
  EXPECT_EQ(game.repr(game.call("all_fields", {Game::entity(e)}).value), "(-2147483648, 0.0, False, '', <entity 0>)");
}

TEST(ComponentFields, EachTypeReadsBackWhatWasStored) {
  Game game(kStats);
  const TvEntityId e = game.spawn();
  const TvEntityId other = game.spawn();
  // Gives the repr of the field after the write, or the bare message without the error's type
  // name.
  auto stored = [&](const char* setter, Value v) {
    RunResult result = game.call(setter, {Game::entity(e), v});
    return result.ok() ? game.repr(result.value) : "error: " + result.error.message;
  };
  EXPECT_EQ(stored("set_speed", Value::number(0.1)), "0.1");
  EXPECT_EQ(stored("set_speed", Value::integer(3)), "3.0");
  // A float too large for the field turns into infinity; unlike an int field, it raises no error.
  EXPECT_EQ(stored("set_speed", Value::number(1e300)), "inf");
  EXPECT_EQ(stored("set_ready", Value::integer(2)), "True");
  EXPECT_EQ(stored("set_ready", Value{}), "False");
  // An empty string counts as true here, unlike in Python; among these cases only nil stores
  // False.
  EXPECT_EQ(stored("set_ready", game.values().s("")), "True");
  // A number given to a str field raises no error and the field reads as empty. Nothing was stored
  // there before, so this does not show whether an old label would survive.
  EXPECT_EQ(stored("set_label", Value::integer(5)), "''");
  EXPECT_EQ(stored("set_target", Game::entity(other)), game.repr(Game::entity(other)));
  EXPECT_EQ(stored("set_target", Value::integer(1)), "error: cannot store that in this component field");
  EXPECT_EQ(stored("set_speed", game.values().s("fast")), "error: cannot store that in this component field");
}

// A label keeps at most 31 bytes, and the cut moves back rather than split a character.
TEST(ComponentFields, StrFieldsKeepThirtyOneBytesEndingOnAWholeCharacter) {
  Game game(kStats);
  const TvEntityId e = game.spawn();
  const std::string ascii(40, 'a');
  RunResult cut = game.call("set_label", {Game::entity(e), game.values().s(ascii)});
  ASSERT_TRUE(cut.ok());
  EXPECT_EQ(string_of(cut.value), ascii.substr(0, 31));

  std::string accents;
  // Sixteen of these make 32 bytes. A cut at 31 would leave half of the last one, so 30 bytes
  // remain, which is 15 characters.
  for (int i = 0; i < 16; ++i) accents += "\xC3\xA9";  // é, two bytes
  RunResult whole = game.call("set_label", {Game::entity(e), game.values().s(accents)});
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(string_of(whole.value), accents.substr(0, 30));
  EXPECT_EQ(as_string(whole.value)->code_points, 15u);
}

// The bystander already owns a row with hp 9, so a new row that copied or shared another entity's
// data would show up as something other than zero.
TEST(ComponentFields, WritingOneFieldAddsTheComponentWithTheOthersZero) {
  Game game(kStats);
  const TvEntityId e = game.spawn();
  const TvEntityId bystander = game.spawn();
  ASSERT_TRUE(game.call("set_hp", {Game::entity(bystander), Value::integer(9)}).ok());
  ASSERT_FALSE(game.world().entityHasComponent(e, tvComponentKey("Stats")));

  ASSERT_TRUE(game.call("set_label", {Game::entity(e), game.values().s("hi")}).ok());
  EXPECT_TRUE(game.world().entityHasComponent(e, tvComponentKey("Stats")));
  EXPECT_EQ(game.repr(game.call("all_fields", {Game::entity(e)}).value), "(0, 0.0, False, 'hi', <entity 0>)");
  EXPECT_EQ(game.repr(game.call("all_fields", {Game::entity(bystander)}).value), "(9, 0.0, False, '', <entity 0>)");
}

TEST(ComponentFields, DeadEntitiesAndUnknownIndexesAnswerFalse) {
  Game game(kStats);
  const TvEntityId e = game.spawn();
  ASSERT_TRUE(game.call("set_hp", {Game::entity(e), Value::integer(4)}).ok());
  const EntityId live = script_entity(e);
  Value out;
  EXPECT_TRUE(game.host->get_field(live, 0, 0, &out));
  // Stats has five fields, so 5 is the first field index out of range, and as the only component
  // it makes 1 the first bad component index.
  EXPECT_FALSE(game.host->get_field(live, 0, 5, &out));
  EXPECT_FALSE(game.host->get_field(live, 1, 0, &out));
  EXPECT_FALSE(game.host->has_component(live, 1));
  EXPECT_TRUE(game.host->has_component(live, 0));

  game.world().destroy(e);
  const TvEntityId reused = game.spawn();
  // The rest of the test needs the new entity to take over the old index; otherwise the stale
  // handle would fail just for pointing at an empty slot.
  ASSERT_EQ(reused.index, e.index);
  EXPECT_FALSE(game.host->alive(live));
  EXPECT_FALSE(game.host->has_component(live, 0));
  EXPECT_FALSE(game.host->set_field(live, 0, 0, Value::integer(1)));
  // The refused write must not land on the entity that now lives at the same index.
  EXPECT_FALSE(game.world().entityHasComponent(reused, tvComponentKey("Stats")));
  EXPECT_FALSE(game.host->alive(EntityId{0, 0}));
  EXPECT_FALSE(game.host->alive(EntityId{1000, 0}));
}

}  // namespace
}  // namespace tavlo_script::binding_test
