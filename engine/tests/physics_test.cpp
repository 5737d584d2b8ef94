// Tile-grid and body physics: sub-pixel carry, landing on cells, sliding, layers,
// wrapping, body-body hits, who takes part, 64-bit safety and the map operation.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/world.h"

namespace {

// Each test builds a small world through the fixture, advances World::processBodies and compares
// positions, sub-pixel carries and reported hits with values worked out by hand. Positions and
// sizes are whole pixels, while velocities are 16.16 fixed point, so kOnePixel moves a body one
// pixel a tick. makeMap has to run before solid, which writes into the map remembered last, and
// body takes its parent explicitly. Tests with several scenarios assign a fresh World between
// them, so entities and cells of one scenario cannot reach the next.
constexpr std::int32_t kOnePixel = 0x10000;
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

struct Physics : ::testing::Test {
  // A map of rows x columns 16-pixel cells, all empty; `solid` cells get kind 1.
  TvEntityId makeMap(std::uint16_t rows, std::uint16_t columns, bool wrapX = false) {
    TvGridMapData header;
    header.rows = rows;
    header.columns = columns;
    header.cellWidth = header.cellHeight = 16;
    header.wrapX = wrapX ? 1 : 0;
    // The id is kept in the fixture because solid() and most body() calls refer to the latest map.
    map = world.spawn(0);
    // The empty cell list is filled up to rows x columns empty cells, which is what lets solid()
    // index them afterwards.
    EXPECT_TRUE(world.setGridMap(map, header, {}, {}));
    return map;
  }
  void solid(std::uint32_t row, std::uint32_t column, std::uint8_t layer = 0) {
    TvGridMapData& data = world.maps[map];
    // Cells lie row by row: with 10 columns, row 9 and column 3 give index 93. The index is not
    // checked, so row and column must lie inside the map.
    data.cells[row * data.columns + column] = {1, layer, 0};
  }
  TvEntityId body(TvEntityId parent, std::int32_t x, std::int32_t y, std::int32_t moveX, std::int32_t moveY,
                  std::int32_t w = 8, std::int32_t h = 8, std::uint32_t mask = 1, std::uint8_t layer = 0) {
    const TvEntityId id = world.spawn(0);
    // Index 0 stands for no entity, so passing {} as the parent leaves the body without one.
    if (parent.index != 0) {
      EXPECT_EQ(world.setParent(id, parent), TvParentOutcome::Done);
    }
    // The values are matched to the fields by position, so reordering TvBodyData would silently
    // change what each test sets up.
    world.bodies[id.index] = {1, layer, {}, mask, x, y, w, h, moveX, moveY, 0, 0};
    return id;
  }
  // Looked up anew on each use, so no test holds a reference while it spawns entities or replaces
  // the world.
  TvBodyData& of(TvEntityId id) { return world.bodies[id.index]; }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // Cleared before each tick, so after step(18) the hits are those of the 18th tick alone.
      hits = {};
      world.processBodies(&hits);
    }
  }

  World world;
  TvEntityId map;
  GridMapCollisions hits;
};

TEST_F(Physics, SubPixelVelocityCarriesOverTicks) {
  struct Case {
    std::int32_t moveX;
    std::vector<std::int32_t> moves, carries;
  };
  // The carry stays in 0..0xFFFF, so whole pixels are rounded down, not towards zero. At -0x8000
  // the first tick gives -1 pixel plus a carry of 0x8000, and the second adds up to exactly 0. At
  // 0x18000 the moves are 1, then 1.5 + 0.5 = 2.
  const Case cases[] = {
      {0x8000, {0, 1, 0, 1}, {0x8000, 0, 0x8000, 0}},
      {-0x8000, {-1, 0, -1, 0}, {0x8000, 0, 0x8000, 0}},
      {0x18000, {1, 2, 1, 2}, {0x8000, 0, 0x8000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveX);
    World fresh;
    world = fresh;
    const TvEntityId id = body(makeMap(10, 10), 50, 50, c.moveX, 0);
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      const std::int32_t before = of(id).x;
      step();
      EXPECT_EQ(of(id).x - before, c.moves[i]) << "tick " << i;
      EXPECT_EQ(of(id).carryX, c.carries[i]) << "tick " << i;
    }
    EXPECT_TRUE(hits.tileHits.empty() && hits.bodyHits.empty());
  }
}

TEST_F(Physics, AFallingBodyLandsOnTheSolidRowAndHitsItEveryTickAfter) {
  makeMap(10, 10);
  for (std::uint32_t column = 0; column < 10; ++column) solid(9, column);
  const TvEntityId id = body(map, 0, 100, 0, 2 * kOnePixel);
  // Eighteen ticks of 2 pixels take y from 100 to 136, where the bottom edge is 144 = 9 * 16, the
  // top of row 9. Touching that edge is not yet a hit; only the 19th tick, which tries to enter
  // the row, reports one.
  step(18);
  EXPECT_EQ(of(id).y, 136);
  EXPECT_TRUE(hits.tileHits.empty());
  step();
  EXPECT_EQ(hits.tileHits, (std::vector<TvTileHit>{{id, 9, 0, 0}}));
  EXPECT_EQ(of(id).y, 136);
  EXPECT_EQ(of(id).carryY, 0);
  // The transform holds the centre of the box: 0 + 8 / 2 = 4 and 136 + 8 / 2 = 140.
  EXPECT_EQ(world.transforms[id.index].x, 4.0f);
  EXPECT_EQ(world.transforms[id.index].y, 140.0f);
  step();
  EXPECT_EQ(hits.tileHits.size(), 1u);
  EXPECT_EQ(of(id).y, 136);
}

TEST_F(Physics, ADiagonalMoveSlidesAlongAWallAndLayersOutsideTheMaskDoNotBlock) {
  makeMap(10, 10);
  for (std::uint32_t row = 0; row < 10; ++row) solid(row, 2);  // wall at x 32..48
  // The right edge starts at 28 and would reach 36, so the body stops at 24 with its edge on the
  // wall at 32. The y move of 3 is still made in full.
  const TvEntityId slider = body(map, 20, 40, 8 * kOnePixel, 3 * kOnePixel);
  step();
  EXPECT_EQ(of(slider).x, 24);
  EXPECT_EQ(of(slider).y, 43);
  EXPECT_EQ(of(slider).carryX, 0);
  // The box spans one row before the y move and two after it, so just the column of the first hit
  // is pinned, not the number of hits.
  ASSERT_FALSE(hits.tileHits.empty());
  EXPECT_EQ(hits.tileHits[0].column, 2u);

  // A cell of layer 35 counts as layer 3: blocks a mask with bit 3, not one without.
  World fresh;
  world = fresh;
  makeMap(10, 10);
  solid(0, 2, 35);
  const TvEntityId blocked = body(map, 20, 0, 8 * kOnePixel, 0, 8, 8, 1u << 3);
  const TvEntityId passes = body(map, 20, 20, 8 * kOnePixel, 0, 8, 8, 1u);
  step();
  EXPECT_EQ(of(blocked).x, 24);
  // The hit reports the layer as stored in the cell, 35, not the reduced 3 used for the mask.
  EXPECT_EQ(hits.tileHits, (std::vector<TvTileHit>{{blocked, 0, 2, 35}}));
  EXPECT_EQ(of(passes).x, 28);
}

TEST_F(Physics, WrappingOnXCarriesBodiesAcrossTheSeamAndBlocksAtColumnZero) {
  struct Case {
    std::int32_t x, pixels, endX;
    bool solidColumnZero;
  };
  // The map is 160 pixels wide: 156 + 8 = 164 becomes 4, and 2 - 8 = -6 becomes 154. At 152 the
  // right edge already lies on the seam, so a solid column 0 stops the body there.
  const Case cases[] = {{156, 8, 4, false}, {2, -8, 154, false}, {152, 4, 152, true}, {158, 4, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    World fresh;
    world = fresh;
    makeMap(10, 10, true);
    if (c.solidColumnZero) solid(0, 0);
    const TvEntityId id = body(map, c.x, 0, c.pixels * kOnePixel, 0);
    step();
    EXPECT_EQ(of(id).x, c.endX);
    EXPECT_EQ(hits.tileHits.size(), c.solidColumnZero ? 1u : 0u);
    if (c.solidColumnZero) {
      EXPECT_EQ(hits.tileHits[0], (TvTileHit{id, 0, 0, 0}));
    }
  }
}

TEST_F(Physics, BodiesBlockEachOtherOnlyWhenTheMaskNamesTheirLayer) {
  makeMap(10, 10);
  const TvEntityId left = body(map, 0, 0, kOnePixel, 0);
  const TvEntityId right = body(map, 8, 0, -kOnePixel, 0);
  step();
  EXPECT_EQ(of(left).x, 0);
  EXPECT_EQ(of(right).x, 8);
  // Both bodies move, so each reports its own hit, in the order in which they were spawned.
  EXPECT_EQ(hits.bodyHits, (std::vector<TvBodyHit>{{left, right}, {right, left}}));

  World fresh;
  world = fresh;
  makeMap(10, 10);
  const TvEntityId mover = body(map, 0, 0, 4 * kOnePixel, 0, 8, 8, 1u, 0);
  // Mask 1 names layer 0 alone, so the mover enters this layer 5 body. The ghost's own mask does
  // name the mover's layer, but the ghost has no velocity and reports nothing.
  const TvEntityId ghost = body(map, 8, 0, 0, 0, 8, 8, 1u, 5);
  step();
  EXPECT_EQ(of(mover).x, 4);
  EXPECT_TRUE(hits.bodyHits.empty());
  EXPECT_EQ(of(ghost).x, 8);

  // Across the seam of a wrapping map a body still blocks.
  World again;
  world = again;
  makeMap(10, 10, true);
  // Its right edge goes from 158 towards 162, while the body at 0 also stands at 160 across the
  // seam, so it stops at 152.
  const TvEntityId atEnd = body(map, 150, 0, 4 * kOnePixel, 0);
  const TvEntityId atStart = body(map, 0, 0, 0, 0);
  step();
  EXPECT_EQ(of(atEnd).x, 152);
  EXPECT_EQ(hits.bodyHits, (std::vector<TvBodyHit>{{atEnd, atStart}}));
}

TEST_F(Physics, OnlyDirectChildrenOfAnActiveMapMove) {
  makeMap(10, 10);
  const TvEntityId child = body(map, 0, 0, 0, 0);
  const TvEntityId grandchild = body(child, 10, 10, kOnePixel, kOnePixel);
  const TvEntityId orphan = body({}, 10, 10, kOnePixel, kOnePixel);
  const TvEntityId otherMap = world.spawn(0);
  TvGridMapData header;
  header.rows = header.columns = 4;
  header.cellWidth = header.cellHeight = 16;
  world.setGridMap(otherMap, header, {}, {});
  // Has to follow setGridMap, which switches the map on.
  world.maps[otherMap].active = 0;
  const TvEntityId underInactive = body(otherMap, 10, 10, kOnePixel, kOnePixel);
  step(3);
  for (const TvEntityId id : {grandchild, orphan, underInactive}) {
    EXPECT_EQ(of(id).x, 10);
    EXPECT_EQ(of(id).y, 10);
    EXPECT_EQ(of(id).carryX, 0);
  }
  EXPECT_TRUE(hits.tileHits.empty() && hits.bodyHits.empty());
  // The transform follows the centre even of a body that does not move.
  EXPECT_EQ(world.transforms[child.index].x, 4.0f);
}

TEST_F(Physics, HugeVelocitiesPositionsAndSizesSaturateInsteadOfOverflowing) {
  struct Case {
    std::int32_t x, w, moveX, carryX;
    bool wrap, solidCell;
    std::int32_t endX;
  };
  // Sums here leave 32 bits: kInt32Max plus a carry of 0xFFFF is 32768 whole pixels, far past the
  // 1000 left before the limit, so x ends at the limit. A body of width kInt32Max at x 0 covers
  // column 5 from the start, so with a solid cell there it stays at 0 and reports one hit.
  const Case cases[] = {
      {kInt32Max - 1000, 8, kInt32Max, 0xFFFF, false, false, kInt32Max},
      {kInt32Min + 1000, 8, kInt32Min, 0, false, false, kInt32Min},
      {0, kInt32Max, kOnePixel, 0, false, false, 1},
      {0, kInt32Max, kOnePixel, 0, false, true, 0},
      {0, kInt32Max, kInt32Max, 0xFFFF, true, true, 0},
      {kInt32Max - 8, kInt32Max, kInt32Max, 0xFFFF, false, false, kInt32Max},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    World fresh;
    world = fresh;
    makeMap(10, 10, c.wrap);
    if (c.solidCell) solid(0, 5);
    const TvEntityId id = body(map, c.x, 0, c.moveX, 0, c.w);
    of(id).carryX = c.carryX;
    body(map, 20, 20, 0, 0);  // a second body makes the grid span both extremes
    step();
    EXPECT_EQ(of(id).x, c.endX);
    EXPECT_GE(of(id).carryX, 0);
    EXPECT_LE(of(id).carryX, 0xFFFF);
    EXPECT_EQ(hits.tileHits.size(), c.solidCell ? 1u : 0u);
  }
}

TEST_F(Physics, GivingAMapKeepsExactlyRowsTimesColumnsCellsAndActivatesIt) {
  const TvEntityId id = world.spawn(0);
  TvGridMapData header;
  header.rows = 2;
  header.columns = 3;
  std::vector<TvGridCell> tooMany(10, TvGridCell{1, 0, 0});
  ASSERT_TRUE(world.setGridMap(id, header, tooMany, {TvGridMapThing{"door", 1, 2, {}}}));
  // Ten cells are given for a 2 x 3 map and the last four are dropped; below, one given cell is
  // padded with five empty ones.
  EXPECT_EQ(world.maps[id].cells.size(), 6u);
  EXPECT_EQ(world.maps[id].active, 1);
  EXPECT_EQ(world.maps[id].things.size(), 1u);
  ASSERT_TRUE(world.setGridMap(id, header, {TvGridCell{1, 0, 0}}, {}));
  EXPECT_EQ(world.maps[id].cells, (std::vector<TvGridCell>{{1, 0, 0}, {}, {}, {}, {}, {}}));
  world.destroy(id);
  // A destroyed entity's id is refused, and the caller learns it from the return value.
  EXPECT_FALSE(world.setGridMap(id, header, {}, {}));

  // A map without cells or with cells of size 0 moves bodies without tile tests.
  header.cellWidth = 0;
  const TvEntityId empty = world.spawn(0);
  ASSERT_TRUE(world.setGridMap(empty, header, {}, {}));
  map = empty;
  const TvEntityId id2 = body(empty, 0, 0, kOnePixel, 0);
  step();
  EXPECT_EQ(of(id2).x, 1);
}

}  // namespace
