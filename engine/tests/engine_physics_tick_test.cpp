// Physics and the collision hooks inside Engine::update, with the fake runtime: the
// pause gate, the hits handed over, failures and the near grid after the step.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"

namespace {

constexpr std::int32_t kOnePixelFixed = 0x10000;

class EnginePhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    World& world = engine.world;
    map = world.spawn(0);
    world.transforms[map.index] = {0, 0, 1, 1, 0};
    TvGridMapData header;
    header.rows = header.columns = 10;
    header.cellWidth = header.cellHeight = 16;
    ASSERT_TRUE(world.setGridMap(map, header, {}, {}));
    world.maps[map].cells[2] = {1, 0, 0};  // row 0, column 2: x 32 to 48
    mover = world.spawn(0);
    ASSERT_EQ(world.setParent(mover, map), TvParentOutcome::Done);
    world.bodies[mover.index] = {1, 0, {}, 1u, 21, 0, 8, 8, 2 * kOnePixelFixed, 0, 0, 0};
    engine.setScriptRuntime(&runtime);
    engine.start();
  }
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) engine.update(TvInputData{}, nullptr);
  }
  std::int32_t moverX() { return engine.world.bodies[mover.index].x; }

  TestDelegate host;
  FakeScriptRuntime runtime;
  Engine engine{&host};
  TvEntityId map, mover;
};

TEST_F(EnginePhysics, TheFirstScriptedTickMovesWithoutTheGateAndANoKeepsBodiesStill) {
  runtime.gate = false;
  tick();
  EXPECT_EQ(moverX(), 23);
  tick(2);
  EXPECT_EQ(moverX(), 23);
  runtime.gate = true;
  tick();
  EXPECT_EQ(moverX(), 24);
}

TEST_F(EnginePhysics, HitsReachTheCollisionHooksOnlyWhenThereAreAny) {
  std::vector<GridMapCollisions> seen;
  runtime.onCollisions = [&](GridMapCollisions& collisions) -> std::optional<TvException> {
    seen.push_back(collisions);
    return std::nullopt;
  };
  tick();  // 21 -> 23, nothing in the way
  EXPECT_TRUE(seen.empty());
  tick();  // one pixel, then against the cell
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tileHits, (std::vector<TvTileHit>{{mover, 0, 2, 0}}));
  EXPECT_TRUE(seen[0].bodyHits.empty());
  EXPECT_FALSE(engine.hasError);
}

TEST_F(EnginePhysics, ATickWithoutPhysicsHandsOverNoHitsOfAnEarlierTick) {
  std::size_t calls = 0;
  runtime.onCollisions = [&](GridMapCollisions& collisions) -> std::optional<TvException> {
    ++calls;
    EXPECT_EQ(collisions.tileHits, (std::vector<TvTileHit>{{mover, 0, 2, 0}}));
    return std::nullopt;
  };
  tick(3);  // against the cell on the second tick and again on the third
  EXPECT_EQ(calls, 2u);
  runtime.gate = false;
  tick();
  EXPECT_EQ(calls, 2u);
}

TEST_F(EnginePhysics, AFailingHookSetsTheErrorAndANearQueryInItFindsTheMovedBody) {
  std::vector<TvEntityId> nearby, scratch;
  // The scripts build the near grid with the body's centre at (27, 4); physics then
  // moves it to (28, 4) and hits the cell.
  runtime.onFrame = [&](std::uint32_t) -> std::optional<TvException> {
    engine.world.near(0, 0, 1000, nullptr, nullptr, scratch);
    return std::nullopt;
  };
  runtime.onCollisions = [&](GridMapCollisions&) -> std::optional<TvException> {
    engine.world.near(28, 4, 0.5, nullptr, nullptr, nearby);
    return makeTestException("ValueError", "hook");
  };
  tick(2);
  EXPECT_EQ(nearby, std::vector<TvEntityId>{mover});
  EXPECT_TRUE(engine.hasError);
  EXPECT_STREQ(engine.error.message, "hook");
}

}  // namespace
