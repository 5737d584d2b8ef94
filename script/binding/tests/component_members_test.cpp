/*
 * Checks the built-in members that scripts reach through an entity, such as e.body.pos or
 * e.mesh.indices, against the engine's own data. A test puts the engine record in the world, calls
 * a script function that writes a member and reads it back, then looks at both the script's answer
 * and the raw record. This shows where the two differ, as with fixed point numbers, bit masks and
 * out of range alignments. Entities that lack the component, or that are gone, are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/binding/member_natives.h"
#include "script/binding/tests/engine_ticker.h"

namespace tavlo_script::binding_test {
namespace {

// The setters return what reads back after the write. In missing, the zoom is read twice so that a
// repeated warning within one frame would be noticed.
const char* const kMembers =
    "def set_move(e, v):\n    e.body.move = v\n    return e.body.move\n"
    "def set_pos(e, v):\n    e.body.pos = v\n    return (e.body.pos, e.body.size, e.x, e.y)\n"
    "def set_mask(e, v):\n    e.body.mask = v\n    return e.body.mask\n"
    "def set_align(e, v):\n    e.text.align = v\n    return e.text.align\n"
    "def text_members(e):\n"
    "    t = e.text\n    t.content = 'hi'\n    t.font = 'big'\n    t.color = (0.5, 0.25, 1, 1)\n"
    "    c = t.color\n"
    "    return (t.content, t.font, (c.r, c.g, c.b, c.a), t.align)\n"
    "def set_zoom(e, v):\n    e.camera.zoom = v\n    return e.camera.zoom\n"
    "def map_members(e):\n"
    "    m = e.map\n    m.wrap_x = 1\n    m.active = 0\n"
    "    return (m.rows, m.columns, m.wrap_x, m.wrap_y, m.active)\n"
    "def set_mesh(e, member, v):\n"
    "    if member == 'vertices':\n        e.mesh.vertices = v\n"
    "    elif member == 'indices':\n        e.mesh.indices = v\n"
    "    elif member == 'points':\n        e.mesh.points = v\n"
    "    else:\n        e.mesh.visible = v\n"
    "    return (e.mesh.visible, e.mesh.mode)\n"
    "def missing(e):\n    return (e.camera.zoom, e.text.content, e.map.rows, e.mesh.mode, e.camera.zoom)\n"
    "def write_missing(e):\n    e.camera.zoom = 2\n    e.map.wrap_x = True\n    e.text.content = 'x'\n"
    "def body_tag(e):\n    return e.body.tag\n";

// Holds one Game per test, so the log and the world start fresh each time.
class ComponentMembers : public ::testing::Test {
 protected:
  // Gives the repr of the returned value, or the error's kind and message joined as
  // "AttributeError: entity has no mesh".
  std::string result(std::string_view function, std::vector<Value> args) {
    RunResult run = game.call(function, std::move(args));
    if (!run.ok()) return std::string(runtime_error_name(run.error.kind)) + ": " + run.error.message;
    return game.repr(run.value);
  }
  // Every item becomes a float, even when the test writes a whole number, so results read back as
  // -2.0 rather than -2.
  Value tuple(std::initializer_list<double> numbers) {
    TupleObj* t = game.vm->heap().new_tuple(static_cast<std::uint32_t>(numbers.size()), false);
    std::uint32_t i = 0;
    for (double n : numbers) t->items()[i++] = Value::number(n);
    return Value::object(t);
  }

  Game game{kMembers};
};

// A move is stored in units of 1/65536: 1.5 becomes 98304 and -2 becomes -131072. Values beyond 32
// bits stop at the nearest limit instead of wrapping round.
TEST_F(ComponentMembers, BodyMoveIsFixedPointAndSaturates) {
  const TvEntityId e = game.spawn();
  EXPECT_EQ(result("set_move", {Game::entity(e), tuple({1.5, -2})}), "(1.5, -2.0)");
  EXPECT_EQ(game.world().bodies[e.index].moveX, 98304);
  EXPECT_EQ(game.world().bodies[e.index].moveY, -131072);
  result("set_move", {Game::entity(e), tuple({1e12, -1e12})});
  EXPECT_EQ(game.world().bodies[e.index].moveX, 2147483647);
  EXPECT_EQ(game.world().bodies[e.index].moveY, -2147483647 - 1);
  // Fewer than two numbers change nothing.
  result("set_move", {Game::entity(e), Value::integer(5)});
  EXPECT_EQ(game.world().bodies[e.index].moveX, 2147483647);
}

// Positions go to the next lower whole number, so 10.7 gives 10 and -0.5 gives -1, not 0. The
// transform then sits half a body further on: 10 + 8/2 = 14 and -1 + 8/2 = 3.
TEST_F(ComponentMembers, BodyPosRoundsDownAndCentresTheTransform) {
  const TvEntityId e = game.spawn();
  TvBodyData& body = game.world().bodies[e.index];
  body.present = 1;
  body.w = body.h = 8;
  // Set to something other than zero so that the checks below can tell that a new position drops
  // the carried remainder.
  body.carryX = body.carryY = 1234;
  EXPECT_EQ(result("set_pos", {Game::entity(e), tuple({10.7, -0.5})}),
            "((10.0, -1.0), (8.0, 8.0), 14.0, 3.0)");
  EXPECT_EQ(body.carryX, 0);
  EXPECT_EQ(body.carryY, 0);
  result("set_pos", {Game::entity(e), tuple({-1e300, 1e300})});
  EXPECT_EQ(body.x, -2147483647 - 1);
  EXPECT_EQ(body.y, 2147483647);
}

// A script names bits, not the mask itself: 3 sets 1 << 3, which is 8. Numbers outside 0 to 31 are
// skipped, so 40 leaves no bit in the list case and -1 alone gives an empty mask.
TEST_F(ComponentMembers, BodyMaskTakesBitNumbersAndReadsThemBack) {
  const TvEntityId e = game.spawn();
  const struct {
    Value value;
    std::uint32_t mask;
    std::string read;
  } cases[] = {
      {Value::integer(3), 8u, "(3,)"},
      {game.values().list({Value::integer(0), Value::integer(1), Value::integer(40)}), 3u, "(0, 1)"},
      {Value::integer(31), 0x80000000u, "(31,)"},
      {Value::integer(-1), 0u, "()"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(result("set_mask", {Game::entity(e), c.value}), c.read);
    EXPECT_EQ(game.world().bodies[e.index].mask, c.mask) << c.read;
  }
  // The script's body.tag reads the engine's layer.
  game.world().bodies[e.index].layer = 7;
  EXPECT_EQ(result("body_tag", {Game::entity(e)}), "7");
}

TEST_F(ComponentMembers, TextMembersReadAndWrite) {
  const TvEntityId e = game.spawn();
  // The text record has to exist first, because writing a text member does not create one.
  game.world().texts[e] = TvTextData{};
  EXPECT_EQ(result("text_members", {Game::entity(e)}), "('hi', 'big', (0.5, 0.25, 1.0, 1.0), 'left')");
  EXPECT_EQ(game.world().texts[e].g, 0.25f);
  EXPECT_EQ(game.world().textStrings[e], "hi");
  // Alignment is one byte: 0 left, 1 center, 2 right. An integer keeps its low byte, so 258 is
  // stored as 2. The 7 is stored as it is, yet reads as 'left' because it matches none of the
  // names.
  const struct {
    Value value;
    std::uint8_t stored;
    const char* read;
  } aligns[] = {
      {game.values().s("middle"), 0, "'left'"},
      {game.values().s("right"), 2, "'right'"},
      {game.values().s("center"), 1, "'center'"},
      {Value::integer(258), 2, "'right'"},
      {Value::integer(7), 7, "'left'"},
  };
  for (const auto& a : aligns) {
    EXPECT_EQ(result("set_align", {Game::entity(e), a.value}), a.read);
    EXPECT_EQ(game.world().texts[e].align, a.stored) << a.read;
  }
}

// The map's flags are set with plain numbers but read back as booleans, and rows and columns come
// straight from the record.
TEST_F(ComponentMembers, CameraZoomAndMapFlags) {
  const TvEntityId e = game.spawn();
  game.world().cameras[e] = TvCameraData{};
  EXPECT_EQ(result("set_zoom", {Game::entity(e), Value::number(2.5)}), "2.5");
  TvGridMapData map;
  map.rows = 3;
  map.columns = 4;
  map.active = 1;
  game.world().maps[e] = map;
  EXPECT_EQ(result("map_members", {Game::entity(e)}), "(3, 4, True, False, False)");
  EXPECT_EQ(game.world().maps[e].wrapX, 1);
  EXPECT_EQ(game.world().maps[e].active, 0);
}

TEST_F(ComponentMembers, MeshListsReplaceVerticesIndicesAndPoints) {
  const TvEntityId e = game.spawn();
  // Writing to a missing mesh is an error, while writes to a missing camera, map or text only
  // warn.
  EXPECT_EQ(result("set_mesh", {Game::entity(e), game.values().s("visible"), Value::boolean(true)}),
            "AttributeError: entity has no mesh");
  TvMeshData mesh;
  mesh.mode = kTvMeshQuads;
  game.world().meshes[e] = mesh;
  // A vertex takes eight numbers, so twelve give one whole vertex and the last four are dropped.
  const Value twelve = tuple({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(result("set_mesh", {Game::entity(e), game.values().s("vertices"), twelve}),
            "(False, 1)");
  // This reference is read again after later calls, so it relies on them changing the mesh in
  // place.
  const TvMeshData& stored = game.world().meshes[e];
  ASSERT_EQ(stored.vertices.size(), 1u);
  EXPECT_EQ(stored.vertices[0], (TvVertex{1, 2, 3, 4, 5, 6, 7, 8}));

  // Items convert one by one: 2.9 is cut to 2, -1 wraps to 0xFFFFFFFF and a string becomes 0, so
  // the list keeps its length.
  result("set_mesh", {Game::entity(e), game.values().s("indices"),
                      game.values().list({Value::number(2.9), Value::integer(-1), game.values().s("x")})});
  EXPECT_EQ(stored.indices, (std::vector<std::uint32_t>{2, 0xFFFFFFFFu, 0}));

  // Points move only the vertices there are; the rest of each vertex stays.
  result("set_mesh", {Game::entity(e), game.values().s("points"), tuple({-1, -2, 9, 9})});
  EXPECT_EQ(stored.vertices[0], (TvVertex{-1, -2, 3, 4, 5, 6, 7, 8}));

  // A buffer gives its items in use, not its capacity.
  struct {
    // The layout matches an engine buffer: the count, the capacity, then the items. The two 99s
    // lie past the count and must not appear in the mesh.
    std::uint32_t count = 2, capacity = 4;
    std::int32_t items[4] = {3, -7, 99, 99};
  } ints;
  result("set_mesh", {Game::entity(e), game.values().s("indices"), game.engine_value("IntBuffer", ints)});
  EXPECT_EQ(stored.indices, (std::vector<std::uint32_t>{3, static_cast<std::uint32_t>(-7)}));

  // Integer 0 makes the mesh visible, unlike the map's flags, where 0 means false. A real False is
  // what hides it.
  EXPECT_EQ(result("set_mesh", {Game::entity(e), game.values().s("visible"), Value::integer(0)}), "(True, 1)");
  EXPECT_EQ(result("set_mesh", {Game::entity(e), game.values().s("visible"), Value::boolean(false)}), "(False, 1)");
}

// No tick runs between the two calls, so they share a frame. Each component is named once, in the
// order of first use, although the camera alone is touched three times.
TEST_F(ComponentMembers, MissingComponentsReadNilAndWarnOncePerFrame) {
  const TvEntityId e = game.spawn();
  EXPECT_EQ(result("missing", {Game::entity(e)}), "(None, None, None, None, None)");
  EXPECT_EQ(result("write_missing", {Game::entity(e)}), "None");
  std::vector<std::string> names;
  // Only the part before the semicolon is compared, so the rest of the wording may change.
  for (const std::string& warning : game.log_at(kTvLogWarning)) names.push_back(warning.substr(0, warning.find(';')));
  EXPECT_EQ(names, (std::vector<std::string>{"entity has no 'camera'", "entity has no 'text'", "entity has no 'map'",
                                             "entity has no 'mesh'"}));
  // A write to a missing camera must not create one on the way.
  EXPECT_TRUE(game.world().cameras.empty());

  game.world().destroy(e);
  std::string error;
  Value out;
  EXPECT_FALSE(read_component_member(*game.host, script_entity(e), Receiver::body, "pos", &out, &error));
  EXPECT_EQ(error, "entity no longer exists");
  // Cleared so that the next check cannot pass on the message left by the read.
  error.clear();
  EXPECT_FALSE(write_component_member(*game.host, script_entity(e), Receiver::body, "pos", tuple({1, 2}), &error));
  EXPECT_EQ(error, "entity no longer exists");
}

}  // namespace
}  // namespace tavlo_script::binding_test
