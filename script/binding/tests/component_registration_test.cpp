/*
 * Checks how components declared in a script become records in the engine's world. Building a Game
 * registers them and leaves behind a success flag and a list of what could not be stored. The
 * tests compare field offsets and row sizes with that list, then write through a script to see
 * that the remaining fields still work, and finally register a second time.
 */
#include <gtest/gtest.h>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

// Big goes over the size limit, Full meets it exactly, and Inv has a field of a type the engine
// cannot store between two that it can.
const char* const kComponents =
    "component Pair:\n"
    "    n: int\n"
    "    who: Entity\n"
    "    label: str\n"
    "component Big:\n"
    "    a: str\n    b: str\n    c: str\n    d: str\n    e: str\n    f: str\n    g: str\n    h: str\n    i: str\n"
    "component Full:\n"
    "    a: str\n    b: str\n    c: str\n    d: str\n    e: str\n    f: str\n    g: str\n    h: str\n"
    "component Inv:\n"
    "    count: int\n"
    "    items: list[int]\n"
    "    label: str\n"
    "def tag(e, text):\n"
    "    e.Inv.label = text\n"
    "    e.Inv.count = 7\n"
    "    return (e.Inv.label, e.Inv.count)\n";

TEST(ComponentRegistration, FieldsLieBackToBackAndOversizedComponentsStayOut) {
  Game game(kComponents);
  // One unsupported part makes the whole result false, although Pair, Full and the rest of Inv are
  // registered.
  EXPECT_FALSE(game.registered);
  EXPECT_EQ(game.unsupported, (std::vector<std::string>{"Big : exceeds the engine's 256-byte limit", "Inv.items : list"}));

  const TvComponentRecord* pair = game.world().schema("Pair");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->schema.name, "Pair");
  // 4 + 8 + 32 bytes. There is no padding, so the entity starts at offset 4 and the string at 12.
  EXPECT_EQ(pair->storage.stride, 44u);
  ASSERT_EQ(pair->schema.fields.size(), 3u);
  const struct {
    const char* name;
    TvValueType type;
    std::uint32_t offset, size;
  } expected[] = {{"n", TvValueType::Int, 0, 4}, {"who", TvValueType::Entity, 4, 8}, {"label", TvValueType::Str, 12, 32}};
  for (std::size_t i = 0; i < 3; ++i) {
    const TvSchemaField& field = pair->schema.fields[i];
    EXPECT_STREQ(field.name, expected[i].name);
    EXPECT_EQ(field.type, expected[i].type) << expected[i].name;
    EXPECT_EQ(field.offset, expected[i].offset) << expected[i].name;
    EXPECT_EQ(field.size, expected[i].size) << expected[i].name;
    // Fields are looked up by the low 32 bits of their key.
    EXPECT_EQ(pair->schema.fieldIndex(tvComponentKey(expected[i].name) & 0xFFFFFFFFu), static_cast<int>(i));
  }

  // Nine strings are 288 bytes: no record, but the key is kept.
  EXPECT_EQ(game.world().schema("Big"), nullptr);
  // Big keeps its place at index 1, so the components after it keep theirs.
  EXPECT_EQ(game.host->component_keys()[1], tvComponentKey("Big"));
  ASSERT_NE(game.world().schema("Full"), nullptr);
  // Eight strings of 32 bytes fill the limit exactly, which is still allowed.
  EXPECT_EQ(game.world().schema("Full")->storage.stride, 256u);

  const TvComponentRecord* inv = game.world().schema("Inv");
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->storage.stride, 36u);
  ASSERT_EQ(inv->schema.fields.size(), 2u);
  // The label is the third field in the script but the second in the engine, since items was left
  // out.
  EXPECT_STREQ(inv->schema.fields[1].name, "label");
}

// The two numberings differ after the skipped list. Writing label and then count, and reading
// both, shows that each reaches its own bytes.
TEST(ComponentRegistration, AFieldAfterAnUnstorableOneIsStillReachable) {
  Game game(kComponents);
  const TvEntityId e = game.spawn();
  RunResult result = game.call("tag", {Game::entity(e), game.values().s("bag")});
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(game.repr(result.value), "('bag', 7)");
}

TEST(ComponentRegistration, RegisteringAgainReplacesTheRecordAndItsRows) {
  Game game(kComponents);
  const TvEntityId e = game.spawn();
  ASSERT_TRUE(game.call("tag", {Game::entity(e), game.values().s("bag")}).ok());
  EXPECT_TRUE(game.world().entityHasComponent(e, tvComponentKey("Inv")));

  // Still false, because the same two parts remain unsupported. The entity lives on but loses its
  // component.
  EXPECT_FALSE(game.host->register_components(nullptr));
  EXPECT_FALSE(game.world().entityHasComponent(e, tvComponentKey("Inv")));
  EXPECT_TRUE(game.world().schema("Inv")->storage.bytes.empty());
}

}  // namespace
}  // namespace tavlo_script::binding_test
