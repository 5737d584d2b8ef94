// Crowded and wrapping scenes stepped by the World and by a plain model of the step
// that tests every body under the map, with no spatial index: the index may only
// make the step faster, never change a position, a carry, a hit or the hits' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "engine/world.h"

namespace {

// Edges are half-open: boxes that only touch, such as 0 to 16 and 16 to 24, do not meet. The
// 64-bit sides keep sums of 32-bit positions and sizes from overflowing.
struct Box {
  std::int64_t left, right, top, bottom;
  bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Something that can stop the mover, with its box in the mover's own unwrapped coordinates.
// tileHit is filled in only for a tile and other only for a body.
struct Blocker {
  Box box;
  bool tile;
  TvTileHit tileHit;
  TvEntityId other;
};

// Rounds down where plain division rounds towards zero: -1 / 16 gives -1, the cell left of the
// origin, and not 0. modulo matches it for a positive divisor, taking -1 in 16 columns to column
// 15.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t modulo(std::int64_t a, std::int64_t b) { return ((a % b) + b) % b; }
// The remainder keeps the shift below 32, where a larger one would be undefined; layer 33 tests
// bit 1.
bool inMask(std::uint32_t mask, std::uint32_t layer) { return (mask >> (layer % 32)) & 1u; }

// One step of one body, against every cell and every other body of its map.
void modelMove(World& world, const TvGridMapData& map, const std::vector<std::uint32_t>& bodies,
               std::uint32_t self, GridMapCollisions& out) {
  TvBodyData& body = world.bodies[self];
  const std::int64_t sumX = std::int64_t{body.moveX} + body.carryX, sumY = std::int64_t{body.moveY} + body.carryY;
  // Moves are 16.16 fixed point. The shift rounds down and the carry keeps the low 16 bits, so it
  // is never negative. A move of -0x8000 steps -1 and carries 0x8000; on the next tick the sum is
  // 0 and nothing moves, which makes one pixel in two ticks.
  const std::int64_t dx = sumX >> 16, dy = sumY >> 16;
  body.carryX = static_cast<std::int32_t>(sumX & 0xFFFF);
  body.carryY = static_cast<std::int32_t>(sumY & 0xFFFF);
  const std::int64_t w = body.w, h = body.h;
  std::int64_t x = body.x, y = body.y;
  // Covers the start and the end on both axes, so anything the x pass or the y pass can touch lies
  // inside it.
  const Box swept{x + std::min<std::int64_t>(dx, 0), x + w + std::max<std::int64_t>(dx, 0),
                  y + std::min<std::int64_t>(dy, 0), y + h + std::max<std::int64_t>(dy, 0)};
  const std::int64_t cw = map.cellWidth, ch = map.cellHeight, columns = map.columns, rows = map.rows;
  std::vector<Blocker> blockers;
  std::int64_t c0 = floorDiv(swept.left, cw), c1 = floorDiv(swept.right, cw);
  std::int64_t r0 = floorDiv(swept.top, ch), r1 = floorDiv(swept.bottom, ch);
  // On a wrapping axis the range stops after one full turn, so no cell is gathered twice.
  // Otherwise it is cut off at the edge of the map, and outside it nothing is solid.
  c1 = map.wrapX ? std::min(c1, c0 + columns - 1) : std::min(c1, columns - 1);
  r1 = map.wrapY ? std::min(r1, r0 + rows - 1) : std::min(r1, rows - 1);
  if (!map.wrapX) c0 = std::max<std::int64_t>(c0, 0);
  if (!map.wrapY) r0 = std::max<std::int64_t>(r0, 0);
  // Row by row, then column by column. This order becomes the order of the tile hits, which the
  // tests compare as well.
  for (std::int64_t r = r0; r <= r1; ++r) {
    for (std::int64_t c = c0; c <= c1; ++c) {
      const std::int64_t row = map.wrapY ? modulo(r, rows) : r, column = map.wrapX ? modulo(c, columns) : c;
      const TvGridCell& cell = map.cells[static_cast<std::size_t>(row * columns + column)];
      if (cell.kind == 0 || !inMask(body.mask, cell.layer)) continue;
      const TvTileHit hit{world.slots[self].self, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column),
                          cell.layer};
      // The box keeps the unwrapped column while the hit names the wrapped one. With 16 columns of
      // 16 pixels, c = -1 reads column 15 but blocks from -16 to 0.
      blockers.push_back({{c * cw, (c + 1) * cw, r * ch, (r + 1) * ch}, true, hit, {}});
    }
  }
  const std::int64_t worldW = cw * columns, worldH = ch * rows;
  // Offsets at which other bodies are tested. When the sweep crosses an edge, a copy one world
  // away is added: in a world 256 wide, a body at 250 also stands at -6 for a mover that reaches
  // below 0.
  std::vector<std::int64_t> xs{0}, ys{0};
  if (map.wrapX && swept.left < 0) xs.push_back(-worldW);
  if (map.wrapX && swept.right > worldW) xs.push_back(worldW);
  if (map.wrapY && swept.top < 0) ys.push_back(-worldH);
  if (map.wrapY && swept.bottom > worldH) ys.push_back(worldH);
  for (const std::uint32_t other : bodies) {
    const TvBodyData& o = world.bodies[other];
    // Only the mover's mask counts. A body can be blocked by another that would itself pass
    // through.
    if (other == self || !inMask(body.mask, o.layer)) continue;
    for (const std::int64_t ox : xs) {
      for (const std::int64_t oy : ys) {
        const Box box{o.x + ox, o.x + ox + o.w, o.y + oy, o.y + oy + o.h};
        if (box.meets(swept)) blockers.push_back({box, false, {}, world.slots[other].self});
      }
    }
  }
  const auto blocked = [&](const Box& b) {
    return std::any_of(blockers.begin(), blockers.end(), [&](const Blocker& k) { return k.box.meets(b); });
  };
  // Reports every blocker the probe meets, not just the first, in the order gathered. A body met
  // in two of its wrapped copies is reported twice.
  const auto hitAll = [&](const Box& b) {
    for (const Blocker& k : blockers) {
      if (k.tile && k.box.meets(b)) out.tileHits.push_back(k.tileHit);
    }
    for (const Blocker& k : blockers) {
      if (!k.tile && k.box.meets(b)) out.bodyHits.push_back({world.slots[self].self, k.other});
    }
  };
  // x first, then y from the new x; pixel by pixel once the whole move is blocked.
  const auto boxAt = [&](bool onX, std::int64_t at, std::int64_t extra) {
    // x and y are captured by reference, so the second pass already tests y at the new x.
    return onX ? Box{at, at + w + extra, y, y + h} : Box{x, x + w, at, at + h + extra};
  };
  for (const bool onX : {true, false}) {
    std::int64_t& at = onX ? x : y;
    const std::int64_t d = onX ? dx : dy;
    // Tests the whole path as one box: d = -3 starts 3 pixels lower and is 3 pixels longer. When
    // it is clear the body takes the full move and keeps its carry.
    if (!blocked(boxAt(onX, at + std::min<std::int64_t>(d, 0), std::llabs(d)))) {
      at += d;
      continue;
    }
    (onX ? body.carryX : body.carryY) = 0;
    // Stops at the pixel before the first blocked one. With d = 0 the loop does not run, so a body
    // that already overlaps something loses its carry on that axis but reports no hit.
    for (std::int64_t i = 0; i < std::llabs(d); ++i) {
      const Box probe = boxAt(onX, at + (d < 0 ? -1 : 1), 0);
      if (blocked(probe)) {
        hitAll(probe);
        break;
      }
      at += d < 0 ? -1 : 1;
    }
  }
  // Wraps only after both axes have moved, because the blockers' boxes were laid out around the
  // unwrapped position.
  if (map.wrapX && worldW > 0) x = modulo(x, worldW);
  if (map.wrapY && worldH > 0) y = modulo(y, worldH);
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  // Without wrapping a body can run past the 32-bit range; it stays at the limit instead of
  // overflowing in the cast.
  body.x = static_cast<std::int32_t>(std::clamp(x, kLow, kHigh));
  body.y = static_cast<std::int32_t>(std::clamp(y, kLow, kHigh));
  // The body stores its top-left corner and the transform its middle. The half is a whole number,
  // so a width of 7 adds 3.
  world.transforms[self].x = static_cast<float>(std::int64_t{body.x} + w / 2);
  world.transforms[self].y = static_cast<float>(std::int64_t{body.y} + h / 2);
}

// Moves the bodies of each active map one after another in child order. Each sees the new places
// of those before it and the old places of those after it, so another order would give other
// results.
void modelStep(World& world, GridMapCollisions& out) {
  for (const auto& [id, map] : world.maps) {
    if (!world.isAlive(id) || map.active != 1) continue;
    std::vector<std::uint32_t> bodies;
    // Follows the direct children only; index 0 ends the chain.
    for (TvEntityId c = world.slots[id.index].firstChild; c.index != 0; c = world.slots[c.index].nextSibling) {
      if (world.bodies[c.index].present) bodies.push_back(c.index);
    }
    for (const std::uint32_t self : bodies) modelMove(world, map, bodies, self, out);
  }
}

struct Scene {
  const char* name;
  std::uint16_t columns, rows, cell;
  bool wrapX, wrapY;
  int bodies;
  std::int32_t spreadFrom, spreadTo;  // top-left corners in [from, to)
  std::int32_t smallest, largest;     // sides
  int layers;                         // layers and masks drawn from the first n
  int ticks;
  std::int32_t giant = 0;             // when not 0, the first body's side
};

// The same scene and seed build the same world again, which lets a slot index found in one world
// be used in another.
World sceneWorld(const Scene& scene, std::uint32_t seed) {
  std::mt19937 random(seed);
  World world;
  TvGridMapData header;
  header.columns = scene.columns;
  header.rows = scene.rows;
  header.cellWidth = header.cellHeight = scene.cell;
  header.wrapX = scene.wrapX;
  header.wrapY = scene.wrapY;
  std::vector<TvGridCell> cells(std::size_t{scene.columns} * scene.rows);
  for (TvGridCell& cell : cells) {
    if (random() % 12 == 0) cell = {1, static_cast<std::uint8_t>(random() % scene.layers), 0};
  }
  const TvEntityId map = world.spawn(0);
  world.setGridMap(map, header, std::move(cells), {});
  // The distribution includes both its ends, hence the -1 for a range that excludes spreadTo.
  std::uniform_int_distribution<std::int32_t> place(scene.spreadFrom, scene.spreadTo - 1);
  std::uniform_int_distribution<std::int32_t> side(scene.smallest, scene.largest);
  // Up to 8 pixels per tick in either direction, in 16.16 fixed point.
  std::uniform_int_distribution<std::int32_t> speed(-8 << 16, 8 << 16);
  for (int i = 0; i < scene.bodies; ++i) {
    const TvEntityId id = world.spawn(0);
    world.setParent(id, map);
    if (i % 9 == 4) continue;  // a child without a body still takes a place in the child order
    const auto layer = static_cast<std::uint8_t>(random() % scene.layers);
    // All the scene's layers, except that each fifth entity leaves out layer 0: with 4 layers that
    // is 15 or 14. With a single layer it is 0, and such a body is never blocked itself.
    const std::uint32_t mask = (1u << scene.layers) - 1 - (i % 5 == 0 ? 1u : 0u);
    // A braced list is evaluated from left to right, so the order of the random draws is fixed.
    world.bodies[id.index] = {1, layer, {}, mask, place(random), place(random), side(random), side(random),
                              speed(random), speed(random), 0, 0};
    // Set after the sides are drawn, so the later bodies get the same random numbers. The first
    // entity has the mask without layer 0, so in its one-layer scene the giant passes through
    // everything while others still run into it.
    if (i == 0 && scene.giant != 0) world.bodies[id.index].w = world.bodies[id.index].h = scene.giant;
  }
  return world;
}

TEST(PhysicsCrowd, EveryBodyMovesAndHitsAsIfAllOthersWereTested) {
  // The first scene spawns 400 children, 44 of them without a body, and puts 356 bodies of 8 by 8
  // with their corners in a 60 pixel square. Many therefore overlap from the start.
  const Scene scenes[] = {
      {"packed and wrapping", 16, 16, 16, true, true, 400, 0, 60, 8, 8, 1, 40},
      {"sizes, layers and masks, no wrap", 20, 20, 16, false, false, 300, -40, 200, 1, 40, 4, 30},
      {"a world smaller than its bodies", 3, 3, 8, true, true, 40, 0, 24, 6, 14, 2, 20},
      {"wrapping on y only", 8, 30, 16, false, true, 200, 0, 128, 4, 12, 2, 30},
      {"one body far larger than the rest", 30, 30, 16, true, false, 300, 0, 120, 8, 8, 1, 30, 300},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    World stepped = sceneWorld(scene, 11);
    // Copied before the first step, so both start out equal and only the way of stepping differs.
    World modelled = stepped;
    std::size_t bodyHits = 0;
    for (int tick = 0; tick < scene.ticks; ++tick) {
      GridMapCollisions real, expected;
      stepped.processBodies(&real);
      modelStep(modelled, expected);
      bodyHits += real.bodyHits.size();
      // ASSERT ends the test at the first tick that differs, since every later one would start
      // from different worlds.
      ASSERT_EQ(real.tileHits, expected.tileHits) << "tick " << tick;
      ASSERT_EQ(real.bodyHits, expected.bodyHits) << "tick " << tick;
      ASSERT_EQ(stepped.bodies, modelled.bodies) << "tick " << tick;
      ASSERT_EQ(stepped.transforms, modelled.transforms) << "tick " << tick;
    }
    EXPECT_GT(bodyHits, 0u);  // the scene is crowded enough for bodies to meet
  }
}

// The n-th child of the world's first map that has a body.
TvEntityId nthBody(World& world, int n) {
  const TvEntityId map = world.maps.begin()->first;
  for (TvEntityId c = world.slots[map.index].firstChild; c.index != 0; c = world.slots[c.index].nextSibling) {
    // n is counted down only for a child with a body, because the left side of the test is checked
    // first.
    if (world.bodies[c.index].present && n-- == 0) return c;
  }
  return {};
}

TvGridMapData& firstMap(World& world) { return world.maps.begin()->second; }

// Steps both worlds once and compares everything the step produces; false when
// anything differs.
bool sameStep(World& stepped, World& modelled, int tick) {
  GridMapCollisions real, expected;
  stepped.processBodies(&real);
  modelStep(modelled, expected);
  EXPECT_EQ(real.tileHits, expected.tileHits) << "tick " << tick;
  EXPECT_EQ(real.bodyHits, expected.bodyHits) << "tick " << tick;
  EXPECT_EQ(stepped.bodies, modelled.bodies) << "tick " << tick;
  EXPECT_EQ(stepped.transforms, modelled.transforms) << "tick " << tick;
  // Compared again for the return value, as EXPECT reports a difference but does not hand it back.
  // Callers use it to stop stepping.
  return real.tileHits == expected.tileHits && real.bodyHits == expected.bodyHits &&
         stepped.bodies == modelled.bodies && stepped.transforms == modelled.transforms;
}

// A crowd at rest makes the same moves tick after tick, and the step may remember
// them; whatever a script, a copy or a move changes between two ticks must be seen.
TEST(PhysicsCrowd, ChangesBetweenTicksReachTheCrowdAtRest) {
  // Corners from -12 to 43 put the crowd across the wrapping corner. The tick count is 0 because
  // the test below steps the worlds itself.
  const Scene jam{"jammed at the wrapping corner", 16, 16, 16, true, true, 160, -12, 44, 6, 10, 2, 0};
  World probe = sceneWorld(jam, 11);
  // The worlds below come from the same seed, so this index names the same body in each of them.
  const std::uint32_t edited = nthBody(probe, 40).index;
  const auto grow = [&](World& w) {
    TvBodyData& b = w.bodies[edited];
    b.w = b.h = 30;
  };
  const auto solidAroundTheCrowd = [](World& w) {
    TvGridMapData& map = firstMap(w);
    // With 16 columns, 0 to 2 and 15 lie in the first row, 16 and 17 in the second, and 240 and
    // 255 at the two ends of the last. Through the wrap they all surround the corner.
    for (const std::uint32_t cell : {0u, 1u, 2u, 15u, 16u, 17u, 240u, 255u}) map.cells[cell] = {1, 0, 0};
  };
  const auto noSolidCells = [](World& w) {
    for (TvGridCell& cell : firstMap(w).cells) cell = {};
  };
  struct Edit {
    const char* name;
    std::function<void(World&)> first, then;  // before the first tick after the rest, and the next
  };
  const Edit edits[] = {
      {"a body pushed by a script", [&](World& w) { w.bodies[edited].x += 3; }, {}},
      {"a body pushed and put back", [&](World& w) { w.bodies[edited].y += 2; },
       [&](World& w) { w.bodies[edited].y -= 2; }},
      {"a body grown past every other", grow, {}},
      {"a body's layer changed", [&](World& w) { w.bodies[edited].layer ^= 1; }, {}},
      {"a body's mask emptied", [&](World& w) { w.bodies[edited].mask = 0; }, {}},
      {"a body's velocity reversed",
       [&](World& w) {
         TvBodyData& b = w.bodies[edited];
         b.moveX = -b.moveX;
         b.moveY = -b.moveY;
       },
       {}},
      {"a body's carry set", [&](World& w) { w.bodies[edited].carryX = 0xC000; }, {}},
      {"a body taken out and given back", [&](World& w) { w.bodies[edited].present = 0; },
       [&](World& w) { w.bodies[edited].present = 1; }},
      {"a body moved to another parent", [&](World& w) { w.setParent(w.slots[edited].self, nthBody(w, 41)); }, {}},
      {"a body destroyed", [&](World& w) { w.destroy(w.slots[edited].self); }, {}},
      {"the last body replaced by a new entity in its slot",
       [&](World& w) {
         const TvEntityId map = w.maps.begin()->first;
         TvEntityId last;
         for (TvEntityId c = w.slots[map.index].firstChild; c.index != 0; c = w.slots[c.index].nextSibling) last = c;
         // Copied before the destroy, so the new entity can be given exactly the same body.
         const TvBodyData body = w.bodies[last.index];
         w.destroy(last);
         const TvEntityId id = w.spawn(0);
         w.setParent(id, map);
         w.bodies[id.index] = body;
         // Parented again it is also the last child, so only its handle is new. Hits that still
         // name the old handle would differ from the model's.
         EXPECT_EQ(id.index, last.index);  // the same place, the same body, another handle
       },
       {}},
      {"a body spawned into the crowd",
       [](World& w) {
         const TvEntityId id = w.spawn(0);
         w.setParent(id, w.maps.begin()->first);
         // An 8 by 8 body at (10, 10) on layer 0 that meets both layers and moves 2 pixels right
         // and 1 towards smaller y per tick.
         w.bodies[id.index] = {1, 0, {}, 3u, 10, 10, 8, 8, 0x20000, -0x10000, 0, 0};
       },
       {}},
      {"solid cells placed around the crowd", solidAroundTheCrowd, {}},
      {"every solid cell cleared", noSolidCells, {}},
      {"a solid cell's layer changed", [](World& w) { firstMap(w).cells[0] = {1, 1, 0}; },
       [](World& w) { firstMap(w).cells[0].layer = 0; }},
      {"the cells made narrower", [](World& w) { firstMap(w).cellWidth = 8; }, {}},
      {"the map no longer wrapping on x", [](World& w) { firstMap(w).wrapX = 0; }, {}},
      {"the map switched off for a tick", [](World& w) { firstMap(w).active = 0; },
       [](World& w) { firstMap(w).active = 1; }},
      {"the world replaced by another history",
       [&](World& w) {
         World other = sceneWorld(jam, 12);
         GridMapCollisions ignored;
         // Stepped by the model alone, so this world has its own past without processBodies ever
         // having run on it.
         for (int tick = 0; tick < 20; ++tick) modelStep(other, ignored);
         w = other;
       },
       {}},
      {"the world moved in from its own copy with a body pushed",
       [&](World& w) {
         World other = w;
         other.bodies[edited].x += 1;
         // Everything held by the moved-from copy arrives here together with a body that no longer
         // matches the last step.
         w = std::move(other);
       },
       {}},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    World stepped = sceneWorld(jam, 11);
    World modelled = stepped;
    bool same = true;
    for (int tick = 0; same && tick < 30; ++tick) same = sameStep(stepped, modelled, tick);
    // The crowd has come to rest: most bodies no longer move.
    const std::vector<TvBodyData> before = stepped.bodies;
    same = same && sameStep(stepped, modelled, 30);
    std::size_t resting = 0;
    // A body counts as resting when position, carry and velocity all stay equal over tick 30. The
    // scene has 142 bodies, so more than 100 means most of the crowd is jammed.
    for (std::size_t i = 0; i < before.size(); ++i) resting += before[i].present && before[i] == stepped.bodies[i];
    ASSERT_GT(resting, 100u);

    // Both worlds get the same edit after the same ticks. If the step kept using something it had
    // remembered from before, it would part from the model, which remembers nothing.
    edit.first(stepped);
    edit.first(modelled);
    same = same && sameStep(stepped, modelled, 31);
    // An empty function means there is no second edit; calling it would throw. The others undo the
    // first edit after one tick has seen it.
    if (edit.then) {
      edit.then(stepped);
      edit.then(modelled);
    }
    // A few more ticks, for a difference that shows only once the change has spread through the
    // crowd.
    for (int tick = 32; same && tick < 36; ++tick) same = sameStep(stepped, modelled, tick);
  }
}

}  // namespace
