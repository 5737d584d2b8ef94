/*
 * Checks how scripts read and write the attributes of an entity, and what the World holds
 * afterwards. The script is generated: a getter for each attribute and a setter for the ones
 * written here, which the fixture calls by name on one spawned entity. Results are compared as
 * repr text, so a case shows the converted value and its type at once. Other tests change the
 * World directly and read through the script, or call the host without a script.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

// Each name must work as part of a function name, as in get_x, and as an attribute after a dot.
constexpr const char* kAttributes[] = {"x",      "y",    "rotation", "scale",  "layer",      "name",
                                       "flip",   "color", "parent",  "visible", "is_visible", "children"};

// set_<attribute>(e, v) assigns and reads back; get_<attribute>(e) reads.
std::string attribute_source() {
  std::string source = "def read_sound(e):\n    return e.sound\n";
  for (const char* name : kAttributes) {
    const std::string n = name;
    // A colour reads back as its lanes.
    const std::string read = n == "color" ? "(e.color.r, e.color.g, e.color.b, e.color.a)" : "e." + n;
    source += "def get_" + n + "(e):\n    return " + read + "\n";
    // These two get a getter and no setter, so there is no set_children to call.
    if (n == "is_visible" || n == "children") continue;
    // The setter reads the attribute again instead of returning v, so a test sees what was stored:
    // writing 300 to layer gives 44.
    source += "def set_" + n + "(e, v):\n    e." + n + " = v\n    return " + read + "\n";
  }
  return source;
}

class EntityAttributes : public ::testing::Test {
 protected:
  // Declared before e, since members are initialised in order and e is spawned from this game.
  Game game{attribute_source()};
  TvEntityId e = game.spawn();

  // What set_<name>(e, value) reads back, or the error it raised.
  std::string set(const std::string& name, Value value) {
    RunResult result = game.call("set_" + name, {Game::entity(e), value});
    // The kind goes in front of the message, so an expected text also fixes which error was
    // raised.
    if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
    return game.repr(result.value);
  }
  std::string get(const std::string& name, TvEntityId id) {
    RunResult result = game.call("get_" + name, {Game::entity(id)});
    return result.ok() ? game.repr(result.value) : "error: " + result.error.message;
  }
};

TEST_F(EntityAttributes, WritesConvertWhateverTheyAreGiven) {
  vm_test::ValueBuilder v = game.values();
  const float two_three[] = {2.0f, 3.0f};
  const Value vector2i = game.vm->make_numeric_block(game.vm->engine_type(VM::vector2i), 2, true, two_three);
  // Conversions rather than refusals are the rule: layer keeps the low 8 bits (300 - 256 = 44) and
  // takes 128 for a string. A single number fills both lanes of scale, while a single boolean sets
  // only the first lane of flip. In flip a lane counts as 1 when it is not zero, so -1 reads as 1.
  // Missing colour lanes become 0, and a missing alpha becomes 1.
  const struct {
    const char* attribute;
    Value value;
    const char* reads;
  } cases[] = {
      {"layer", Value::integer(300), "44"},
      {"layer", v.s("top"), "128"},
      {"x", Value::integer(5), "5.0"},
      {"x", v.s("a"), "0.0"},
      {"y", Value::number(0.1), "0.1"},
      {"rotation", Value::number(90.5), "90.5"},
      {"scale", Value::integer(2), "(2.0, 2.0)"},
      {"scale", v.tuple({Value::integer(2), Value::integer(3)}), "(2.0, 3.0)"},
      {"scale", vector2i, "(2.0, 3.0)"},
      {"scale", v.list({Value::number(1.5)}), "(1.5, 1.5)"},
      {"flip", Value::boolean(true), "(1.0, 0.0)"},
      {"flip", v.tuple({Value::boolean(false), Value::boolean(true)}), "(0.0, 1.0)"},
      {"flip", Value::vec2(0.0f, -1.0f), "(0.0, 1.0)"},
      {"flip", v.list({}), "(0.0, 0.0)"},
      {"name", v.s("hero"), "'hero'"},
      {"name", Value::integer(5), "''"},
      {"visible", Value::integer(0), "False"},
      {"visible", v.s("yes"), "True"},
      {"color", v.tuple({Value::integer(1), Value::integer(0), Value::integer(0)}), "(1.0, 0.0, 0.0, 1.0)"},
      {"color", Value::vec2(0.5f, 0.25f), "(0.5, 0.25, 0.0, 1.0)"},
      {"color", Value::integer(5), "AttributeError: cannot set 'color' on an entity"},
  };
  for (const auto& c : cases) EXPECT_EQ(set(c.attribute, c.value), c.reads) << c.attribute << " = " << game.repr(c.value);

  // The cases share one entity and run in order, so these are the last writes: the integer 5
  // emptied the name after 'hero', "top" replaced layer 44, and the list with one number set the
  // scale. Reordering the cases changes these values.
  EXPECT_EQ(game.world().entityName(e), "");
  EXPECT_EQ(game.world().layers[e.index], 128);
  EXPECT_EQ(game.world().transforms[e.index].sx, 1.5f);
}

TEST_F(EntityAttributes, ReadsShowTheWorld) {
  const TvEntityId child = game.spawn();
  ASSERT_EQ(game.world().setParent(child, e), TvParentOutcome::Done);
  // Hiding the parent leaves the child's own flag alone: visible still reads True on the child,
  // while is_visible also takes the ancestors into account and reads False.
  game.world().setVisible(e, false);
  game.world().transforms[e.index].rotation = 45.0f;
  game.world().sprites[e.index].flipY = 1;
  EXPECT_EQ(get("children", e), std::string("(").append(game.repr(Game::entity(child))).append(",)"));
  EXPECT_EQ(get("children", child), "()");
  EXPECT_EQ(get("parent", child), game.repr(Game::entity(e)));
  // An entity without a parent reads as the null entity, not as None.
  EXPECT_EQ(get("parent", e), "<entity 0>");
  EXPECT_EQ(get("visible", child), "True");
  EXPECT_EQ(get("is_visible", child), "False");
  EXPECT_EQ(get("rotation", e), "45.0");
  EXPECT_EQ(get("flip", e), "(0.0, 1.0)");
  EXPECT_EQ(get("name", e), "''");
}

TEST_F(EntityAttributes, AMissingComponentIsWarnedAboutOncePerFrame) {
  const TvEntityId quiet = game.spawn();
  const std::string warning =
      "entity has no 'sound'; reading gives nil and writing does nothing (said once per frame)\n"
      "  in read_sound, line 2";
  // Two different entities read the same missing component in one frame and share one warning, so
  // the limit is not counted per entity.
  for (TvEntityId id : {e, quiet}) {
    RunResult sound = game.call("read_sound", {Game::entity(id)});
    ASSERT_TRUE(sound.ok()) << sound.error.format();
    EXPECT_FALSE(sound.value.is_nil());
  }
  EXPECT_EQ(game.log_at(kTvLogWarning), std::vector<std::string>{warning});

  game.next_frame();
  ASSERT_TRUE(game.call("read_sound", {Game::entity(quiet)}).ok());
  // The log keeps its lines across frames, so the second frame's warning is added to the first.
  EXPECT_EQ(game.log_at(kTvLogWarning), (std::vector<std::string>{warning, warning}));
}

TEST_F(EntityAttributes, ParentsStayATree) {
  const TvEntityId child = game.spawn();
  const TvEntityId grandchild = game.spawn();
  const TvEntityId gone = game.spawn();
  ASSERT_EQ(game.call("set_parent", {Game::entity(child), Game::entity(e)}).ok(), true);
  ASSERT_EQ(game.call("set_parent", {Game::entity(grandchild), Game::entity(child)}).ok(), true);
  // Hidden before the shape is taken, so that all three start out hidden and the detached child
  // can be seen to reappear at the end.
  game.world().setVisible(e, false);
  game.world().destroy(gone);

  // One text for the whole tree: parent index, depth and world visibility of each entity.
  // Comparing it before and after catches a refused write that changed some of these and not
  // others.
  auto shape = [&] {
    std::string text;
    for (TvEntityId id : {e, child, grandchild}) {
      text += std::to_string(game.world().parentOf(id).index) + "/" + std::to_string(game.world().depthOf(id)) + "/" +
              (game.world().isWorldVisible(id) ? "v " : "h ");
    }
    return text;
  };
  const std::string before = shape();
  const std::string own = "OverflowError: an entity cannot become its own ancestor";
  EXPECT_EQ(game.outcome("set_parent", {Game::entity(e), Game::entity(e)}), own);
  // The longer cycle: the grandchild already hangs below the child, so the new parent's whole line
  // of ancestors matters, not just the entity itself.
  EXPECT_EQ(game.outcome("set_parent", {Game::entity(child), Game::entity(grandchild)}), own);
  EXPECT_EQ(game.outcome("set_parent", {Game::entity(child), Game::entity(gone)}),
            "OverflowError: the parent entity no longer exists");
  EXPECT_EQ(game.outcome("set_parent", {Game::entity(child), Value::integer(1)}),
            "AttributeError: cannot set 'parent' on an entity");
  // All four refusals must leave links, depths and visibility as they were.
  EXPECT_EQ(shape(), before);

  // The null entity removes the parent as None does.
  EXPECT_EQ(game.outcome("set_parent", {Game::entity(grandchild), Value::entity(0, 0)}), "ok");
  EXPECT_EQ(game.outcome("set_parent", {Game::entity(child), Value{}}), "ok");
  EXPECT_EQ(game.world().parentOf(grandchild).index, 0u);
  EXPECT_EQ(game.world().parentOf(child).index, 0u);
  // The child was hidden only through e, so it shows again once it is detached.
  EXPECT_TRUE(game.world().isWorldVisible(child));
}

TEST_F(EntityAttributes, DeadEntitiesHaveNoAttributes) {
  // Taken while the entity is alive; after destroy the id refers to an entity that is gone.
  const EntityId id = script_entity(e);
  game.world().destroy(e);
  Value out;
  // The host is asked directly, so a refusal shows as a plain false rather than as a script error.
  EXPECT_FALSE(game.host->get_attr(id, "x", &out));
  EXPECT_FALSE(game.host->set_attr(id, "x", Value::integer(1)));
  // A living entity gives the same false for a name that is no attribute.
  EXPECT_FALSE(game.host->get_attr(script_entity(game.spawn()), "nothing", &out));
}

}  // namespace
}  // namespace tavlo_script::binding_test
