// The near query: nearest-first answers from the grid, entities that move after the
// build, rebuilds, huge worlds, bad arguments and World copies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "engine/world.h"

namespace {

using Ids = std::vector<TvEntityId>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Writes the transform directly and never calls nearMoved. An entity spawned after the grid is
// built must therefore be picked up through the spawn itself, and later tests rely on that.
TvEntityId spawnAt(World& world, float x, float y) {
  const TvEntityId id = world.spawn(0);
  world.transforms[id.index] = {x, y, 1, 1, 0};
  return id;
}

// Reports the move once both coordinates are written. Without the report a built grid keeps
// answering with the old place, as the copy test at the end shows.
void moveTo(World& world, TvEntityId id, float x, float y) {
  world.transforms[id.index].x = x;
  world.transforms[id.index].y = y;
  world.nearMoved(id);
}

Ids near(World& world, double x, double y, double radius) {
  Ids out{TvEntityId{99, 99}};  // the query empties what was there
  world.near(x, y, radius, nullptr, nullptr, out);
  return out;
}

// The unnamed last parameter is the filter's context pointer. It goes unused, so callers pass
// nullptr for it.
bool hasNoSprite(const World& world, TvEntityId id, const void*) { return world.sprites[id.index].image == 0; }

}  // namespace

TEST(NearQuery, NearestFirstWithinTheRadiusAndEqualDistancesByIndex) {
  World world;
  const TvEntityId origin = spawnAt(world, 0, 0);
  const TvEntityId right = spawnAt(world, 10, 0);
  // The radius is inclusive: right is exactly 10 away and counts, while 9.9 drops it. A radius of
  // 0 still finds an entity exactly on the point.
  EXPECT_EQ(near(world, 0, 0, 10), (Ids{origin, right}));
  EXPECT_EQ(near(world, 0, 0, 9.9), (Ids{origin}));
  EXPECT_EQ(near(world, 10, 0, 0), (Ids{right}));

  // Spawned in an order no position follows: ties come back by index.
  const TvEntityId up = spawnAt(world, 100, 105);
  const TvEntityId left = spawnAt(world, 95, 100);
  const TvEntityId down = spawnAt(world, 100, 95);
  const TvEntityId closest = spawnAt(world, 101, 100);
  // closest is 1 away and comes first although it was spawned last. The other three are all
  // exactly 5 away, so only their indices order them.
  EXPECT_EQ(near(world, 100, 100, 5), (Ids{closest, up, left, down}));
}

TEST(NearQuery, BadArgumentsFindNothingAndAnInfiniteRadiusFindsEveryMatch) {
  World world;
  EXPECT_EQ(near(world, 0, 0, 100), Ids{});  // no entity at all
  const TvEntityId a = spawnAt(world, 0, 0);
  // Its distance from the origin is about 4.2e38, which overflows a float but fits a double.
  const TvEntityId far = spawnAt(world, 3e38f, -3e38f);
  const TvEntityId b = spawnAt(world, -1e6f, 2e6f);
  // An entity at an infinite position is expected in no answer, not even for an infinite radius.
  // It gets a sprite below so that the sprite filter cannot be what leaves it out.
  const TvEntityId lost = spawnAt(world, std::numeric_limits<float>::infinity(), 0);
  world.sprites[far.index].image = 1;
  world.sprites[b.index].image = 1;
  world.sprites[lost.index].image = 1;

  const double nan = std::nan("");
  // Negative radius, NaN radius, NaN centre, infinite centre, and an infinite centre that even an
  // infinite radius does not make valid.
  const struct {
    double x, y, radius;
  } refused[] = {{0, 0, -1}, {0, 0, nan}, {nan, 0, 10}, {0, kInfinity, 10}, {-kInfinity, 0, kInfinity}};
  for (const auto& c : refused) EXPECT_EQ(near(world, c.x, c.y, c.radius), Ids{}) << c.x << " " << c.y << " " << c.radius;

  EXPECT_EQ(near(world, 0, 0, kInfinity), (Ids{a, b, far}));
  Ids withSprite;
  TvEntityQuery sprites;
  sprites.withBuiltins = kTvBuiltinSprite;
  world.near(0, 0, kInfinity, sprites, withSprite);
  EXPECT_EQ(withSprite, (Ids{b, far}));
  // The square of 1e300 overflows a double to infinity, so this finite radius has to give the same
  // answer as the infinite one.
  world.near(0, 0, 1e300, sprites, withSprite);
  EXPECT_EQ(withSprite, (Ids{b, far}));
  // b lies about 2.2e6 away, well inside the radius, so only the filter can reject it.
  world.near(1, 0, 1e7, hasNoSprite, nullptr, withSprite);
  EXPECT_EQ(withSprite, (Ids{a}));
}

TEST(NearQuery, EntitiesMovedAfterTheBuildAreFoundWhereTheyAreNow) {
  World world;
  const TvEntityId parent = spawnAt(world, 0, 0);
  const TvEntityId child = spawnAt(world, 5, 0);
  const TvEntityId other = spawnAt(world, 1000, 1000);
  ASSERT_EQ(world.setParent(child, parent), TvParentOutcome::Done);
  EXPECT_EQ(near(world, 0, 0, 10), (Ids{parent, child}));

  moveTo(world, parent, 500, 0);  // the child moves with it
  EXPECT_EQ(near(world, 0, 0, 10), Ids{});
  EXPECT_EQ(near(world, 500, 0, 10), (Ids{parent, child}));
  // One report for the parent listed the child as well, which makes two entries.
  EXPECT_EQ(world.nearScratch->dirtyList.size(), 2u);  // no rebuild for two moves

  // Spawned, reparented, destroyed and respawned after the build.
  const TvEntityId fresh = spawnAt(world, 1000, 1001);
  EXPECT_EQ(near(world, 1000, 1000, 2), (Ids{other, fresh}));
  world.setParent(other, parent);  // its local (1000, 1000) now counts from (500, 0)
  EXPECT_EQ(near(world, 1500, 1000, 1), (Ids{other}));
  world.destroy(fresh);
  // other now sits at (1500, 1000) and fresh is gone, so neither may still be found through its
  // old cell.
  EXPECT_EQ(near(world, 1000, 1000, 2), Ids{});
  const TvEntityId reused = spawnAt(world, 0, 0);
  // The new entity takes over the slot of the destroyed one. A grid entry left under that index at
  // (1000, 1001) must not bring it back there.
  ASSERT_EQ(reused.index, fresh.index);
  EXPECT_EQ(near(world, 1000, 1000, 2), Ids{});
  EXPECT_EQ(near(world, 0, 0, 1), (Ids{reused}));
  world.unsetParent(other);
  EXPECT_EQ(near(world, 1000, 1000, 1), (Ids{other}));
  // Every change above was answered from the first build, without a rebuild.
  EXPECT_EQ(world.nearScratch->built, 1);
}

TEST(NearQuery, ThreeHundredMovesForceARebuildThatFindsThemAll) {
  World world;
  Ids ids;
  for (int i = 0; i < 300; ++i) ids.push_back(spawnAt(world, float(i * 10), 0));
  EXPECT_EQ(near(world, 0, 0, 5).size(), 1u);
  for (int i = 0; i < 300; ++i) {
    moveTo(world, ids[i], float(i * 10), 5000);
    // Moves 0 to 255 fit on the dirty list. The 257th, i = 256, drops the build, which then stays
    // dropped until the next query.
    EXPECT_EQ(world.nearScratch->built, i < 256 ? 1 : 0) << i;
  }
  EXPECT_EQ(near(world, 0, 0, 100), Ids{});
  // Seen from x = -1 the distances are 1, 11, 21 up to 2991, so nearest-first order is spawn order
  // and all 300 lie within 3000.
  EXPECT_EQ(near(world, -1, 5000, 3000), ids);
  EXPECT_EQ(world.nearScratch->built, 1);
  EXPECT_TRUE(world.nearScratch->dirtyList.empty());
}

TEST(NearQuery, WideWorldsGetLargerCellsUpToTheCellLimit) {
  // The counts fit floor(span / cellSize) + 1, with the cell size doubling from 32 until an axis
  // needs at most 256 cells. A span of 8160 gives 255 + 1 = 256, while 8192 would give 257 and so
  // moves to 64 and 128 + 1 = 129.
  const struct {
    float span;
    double cellSize;
    std::int32_t cells;  // along each axis
  } cases[] = {{100, 32, 4}, {8160, 32, 256}, {8192, 64, 129}, {1000000, 4096, 245}, {1005000, 4096, 246}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span);
    World world;
    const TvEntityId low = spawnAt(world, -c.span / 2, -c.span / 2);
    const TvEntityId high = spawnAt(world, c.span / 2, c.span / 2);
    EXPECT_EQ(near(world, -c.span / 2, -c.span / 2, 1), (Ids{low}));
    EXPECT_EQ(near(world, c.span / 2, c.span / 2, 1), (Ids{high}));
    // Read only after the queries, since it is a query that builds the grid.
    const TvNearGridScratch& grid = *world.nearScratch;
    EXPECT_EQ(grid.cellSize, c.cellSize);
    EXPECT_EQ(grid.columns, c.cells);
    EXPECT_EQ(grid.rows, c.cells);
    EXPECT_LE(grid.columns * grid.rows, 65536);
  }
}

TEST(NearQuery, ACopyRebuildsOnItsFirstQueryAndTheTickInvalidates) {
  World world;
  const TvEntityId a = spawnAt(world, 0, 0);
  EXPECT_EQ(near(world, 0, 0, 1), (Ids{a}));
  world.transforms[a.index].x = 50;  // not reported: the built grid still has it at 0

  World copy = world;
  EXPECT_EQ(copy.nearScratch->built, 0);
  EXPECT_NE(copy.nearScratch.get(), world.nearScratch.get());
  EXPECT_EQ(near(copy, 50, 0, 1), (Ids{a}));
  // The original still answers from its old build, although the entity's transform already says
  // 50.
  EXPECT_EQ(near(world, 0, 0, 1), (Ids{a}));

  // Each tick starts unbuilt, so tweens that move entities need not report it.
  TestDelegate host;
  Engine engine{&host};
  const TvEntityId moving = spawnAt(engine.world, 0, 0);
  EXPECT_EQ(near(engine.world, 0, 0, 1), (Ids{moving}));
  // Bypasses nearMoved. No duration is given, and the value is expected at its end, 40, after a
  // single tick.
  engine.world.addTween({.entity = moving, .property = TvTweenProp::X, .from = 0, .to = 40});
  engine.update(TvInputData{}, nullptr);
  EXPECT_EQ(near(engine.world, 40, 0, 1), (Ids{moving}));
}
