/*
 * Checks the methods scripts call on an entity's mesh and camera and on engine buffers. Mesh and
 * buffer tests call a script function and then inspect the stored vertices or bytes. Camera
 * effects only show over time, so CameraFrames ticks the engine, makes the call on a fixed tick
 * and records what is rendered from then on. Its tests compare that record with the expected
 * length and fade.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/binding/tests/engine_ticker.h"

namespace tavlo_script::binding_test {
namespace {

// The short forms leave arguments out on purpose, to reach the default frame counts and the partly
// given vertex.
const char* const kComponentMethods =
    "def shake(e):\n    e.camera.shake(3)\n"
    "def shake_negative(e):\n    e.camera.shake(3, -5)\n"
    "def flash_none(e):\n    e.camera.flash(None)\n"
    "def flash_red(e):\n    e.camera.flash((1, 0, 0, 0.5), 4)\n"
    "def set_vertex(e, i):\n    e.mesh.set_vertex(i, 0, 0)\n"
    "def set_vertex_uv(e):\n    e.mesh.set_vertex(0, 1, 2, 3, 4)\n"
    "def set_vertex_all(e):\n    e.mesh.set_vertex(1, 1, 2, 3, 4, 5, 6, 7, 8)\n"
    "def count(e):\n    return e.mesh.count()\n"
    "def append(b, v):\n    b.append(v)\n"
    "def clear(b):\n    b.clear()\n";

class ComponentMethods : public ::testing::Test {
 protected:
  Game game{kComponentMethods};
};

// The methods refuse an entity without a mesh. An index must be an integer from 0 to count - 1, so
// with three vertices 3 is already too far, and the float 1.0 is refused although it is whole.
TEST_F(ComponentMethods, MeshVerticesAreSetByIndexAndCounted) {
  const TvEntityId e = game.spawn();
  EXPECT_EQ(game.outcome("count", {Game::entity(e)}), "TypeError: entity has no mesh");
  TvMeshData mesh;
  // Filled with nines so that numbers the call leaves out can be seen to keep their old value, as
  // in {1, 2, 3, 4, 9, 9, 9, 9}.
  mesh.vertices.assign(3, TvVertex{9, 9, 9, 9, 9, 9, 9, 9});
  game.world().meshes[e] = mesh;
  EXPECT_EQ(game.repr(game.call("count", {Game::entity(e)}).value), "3");
  for (Value bad : {Value::integer(5), Value::integer(3), Value::integer(-1), Value::number(1.0)}) {
    EXPECT_EQ(game.outcome("set_vertex", {Game::entity(e), bad}), "TypeError: vertex index out of range");
  }
  ASSERT_EQ(game.outcome("set_vertex", {Game::entity(e), Value::integer(2)}), "ok");
  ASSERT_EQ(game.outcome("set_vertex_uv", {Game::entity(e)}), "ok");
  ASSERT_EQ(game.outcome("set_vertex_all", {Game::entity(e)}), "ok");
  const std::vector<TvVertex>& vertices = game.world().meshes[e].vertices;
  EXPECT_EQ(vertices[0], (TvVertex{1, 2, 3, 4, 9, 9, 9, 9}));
  EXPECT_EQ(vertices[1], (TvVertex{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(vertices[2], (TvVertex{0, 0, 9, 9, 9, 9, 9, 9}));
}

TEST_F(ComponentMethods, BuffersFillToTheirCapacityAndClear) {
  // These structs mirror the bytes of an engine buffer, count and capacity first and the items
  // after them, so the order and width of the fields matter.
  struct FloatBuffer {
    std::uint32_t count = 0, capacity = 2;
    float items[2] = {};
  };
  struct IntBuffer {
    std::uint32_t count = 0, capacity = 3;
    std::int32_t items[3] = {};
  };
  const Value floats = game.engine_value("FloatBuffer", FloatBuffer{});
  const Value ints = game.engine_value("IntBuffer", IntBuffer{});
  // Points into the engine object itself, so each check copies the bytes out again after the calls
  // it wants to see.
  auto stored = [](const Value& buffer) {
    return static_cast<const EngineObj*>(object_of(buffer, ObjectKind::engine))->data();
  };
  EXPECT_EQ(game.outcome("append", {floats, Value::number(0.1)}), "ok");
  EXPECT_EQ(game.outcome("append", {floats, Value::integer(2)}), "ok");
  // The capacity is two, so the third append fails and the count stays at 2.
  EXPECT_EQ(game.outcome("append", {floats, Value::integer(3)}), "TypeError: FloatBuffer is full");
  FloatBuffer after;
  std::memcpy(&after, stored(floats), sizeof after);
  EXPECT_EQ(after.count, 2u);
  EXPECT_EQ(after.items[0], 0.1f);
  EXPECT_EQ(after.items[1], 2.0f);
  EXPECT_EQ(game.outcome("clear", {floats}), "ok");
  // After a clear the next value goes into slot 0 again and the full capacity is available.
  EXPECT_EQ(game.outcome("append", {floats, Value::integer(4)}), "ok");
  std::memcpy(&after, stored(floats), sizeof after);
  EXPECT_EQ(after.count, 1u);
  EXPECT_EQ(after.items[0], 4.0f);

  // Only the low 32 bits are kept: 2^40 + 7 is stored as 7.
  EXPECT_EQ(game.outcome("append", {ints, Value::integer((std::int64_t{1} << 40) + 7)}), "ok");
  EXPECT_EQ(game.outcome("append", {ints, Value::integer(-2)}), "ok");
  // A float is accepted but stored as 0, and it still uses up a slot, which is why the next append
  // finds the buffer full.
  EXPECT_EQ(game.outcome("append", {ints, Value::number(5.5)}), "ok");
  EXPECT_EQ(game.outcome("append", {ints, Value::integer(1)}), "TypeError: IntBuffer is full");
  IntBuffer int_after;
  std::memcpy(&int_after, stored(ints), sizeof int_after);
  EXPECT_EQ(int_after.count, 3u);
  EXPECT_EQ(int_after.items[0], 7);
  EXPECT_EQ(int_after.items[1], -2);
  EXPECT_EQ(int_after.items[2], 0);  // not an int

  // Bytes too short for the capacity they claim are no buffer.
  struct Lying {
    // The value holds eight bytes but claims room for 1000 items. An append that trusted the
    // capacity would write its first item past the end of the object.
    std::uint32_t count = 0, capacity = 1000;
  };
  EXPECT_NE(game.outcome("append", {game.engine_value("FloatBuffer", Lying{}), Value::integer(1)}), "ok");
}

// The camera's view and flash, tick by tick, after a script call on tick 2.
class CameraFrames : public ComponentMethods {
 protected:
  struct Seen {
    bool shaken;
    float flash[4];
  };
  // Runs the function once, on tick kCallFrame, and returns what was rendered on that tick and the
  // twelve after it, 13 entries in all.
  std::vector<Seen> run(const char* function) {
    const TvEntityId e = game.spawn();
    TvCameraData camera;
    camera.zoom = 1.0f;
    game.world().cameras[e] = camera;
    Ticker ticker(game, [&](std::uint32_t frame) {
      if (frame == kCallFrame) {
        EXPECT_EQ(game.outcome(function, {Game::entity(e)}), "ok");
      }
    });
    ticker.tick();
    // The view before any effect, against which each later frame is compared; a shake shows as any
    // difference from it.
    const TvMatrix4 still = game.engine.render().view;
    std::vector<Seen> seen;
    for (std::uint32_t frame = 1; frame <= kCallFrame + 12; ++frame) {
      ticker.tick();
      const TvRenderFrame rendered = game.engine.render();
      // Frames before the call must still be ticked, but they are not recorded.
      if (frame < kCallFrame) continue;
      Seen s{!(rendered.view == still), {}};
      std::copy(rendered.flash, rendered.flash + 4, s.flash);
      seen.push_back(s);
    }
    return seen;  // seen[0] is the call's tick
  }

  static constexpr std::uint32_t kCallFrame = 2;
};

// With no frame count given, a shake lasts ten ticks, so entries 0 to 9 differ from the still view
// and 10 to 12 match it again.
TEST_F(CameraFrames, AShakeMovesTheViewOnItsTickAndTheNineAfter) {
  const std::vector<Seen> seen = run("shake");
  for (std::size_t tick = 0; tick < seen.size(); ++tick) EXPECT_EQ(seen[tick].shaken, tick < 10) << tick;
}

TEST_F(CameraFrames, ANegativeFrameCountDoesNotShake) {
  for (const Seen& s : run("shake_negative")) EXPECT_FALSE(s.shaken);
  // The run spawned the only camera, so the first entry is the one that was shaken.
  EXPECT_EQ(game.world().cameras.begin()->second.shakeFramesTotal, 0u);
}

// Alpha falls by a tenth each tick, from 1.0 on the call's tick to 0.1 on the tenth. After that
// the colour is zero too, not just the alpha.
TEST_F(CameraFrames, FlashOfNoneIsWhiteFadingOverTenTicks) {
  const std::vector<Seen> seen = run("flash_none");
  for (std::size_t tick = 0; tick < seen.size(); ++tick) {
    const float alpha = tick < 10 ? static_cast<float>(10 - tick) / 10.0f : 0.0f;
    const float white = tick < 10 ? 1.0f : 0.0f;
    EXPECT_EQ(seen[tick].flash[0], white) << tick;
    EXPECT_EQ(seen[tick].flash[2], white) << tick;
    EXPECT_FLOAT_EQ(seen[tick].flash[3], alpha) << tick;
  }
}

// The given alpha is scaled by the ticks left: 0.5 at first, 0.5 * 1/4 = 0.125 on the fourth tick,
// then 0.
TEST_F(CameraFrames, FlashTakesAColourAndATickCount) {
  const std::vector<Seen> seen = run("flash_red");
  EXPECT_EQ(seen[0].flash[0], 1.0f);
  EXPECT_EQ(seen[0].flash[1], 0.0f);
  EXPECT_EQ(seen[0].flash[3], 0.5f);
  EXPECT_EQ(seen[3].flash[3], 0.125f);
  EXPECT_EQ(seen[4].flash[3], 0.0f);
}

}  // namespace
}  // namespace tavlo_script::binding_test
