// The tile-grid physics step: every body under an active map moves in whole pixels
// with a 16.16 velocity and a sub-pixel carry, stops against the solid cells and the
// bodies its mask names, wraps on wrapping maps and reports what it touched. All
// sums and extents are 64-bit, and positions are clamped into the int32 range.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

#include "engine/physics_body_grid.h"
#include "engine/world.h"

namespace {

// Cells as large as the largest body keep a query to a few cells of a few bodies.
constexpr std::int32_t kFirstBodyCellSize = 8;
constexpr std::int64_t kLargestBodyCellSize = 1 << 20;
constexpr std::int64_t kFixedShift = 16;
constexpr std::int64_t kCarryMask = 0xFFFF;
constexpr std::uint32_t kLayerCount = 32;

struct Rect {
  std::int64_t left, right, top, bottom;
};

// Half-open rectangles meet when each starts before the other ends, on both axes.
// All four tests are made (no short cut): in a crowd their outcomes follow no pattern
// a branch predictor could learn.
bool overlaps(const Rect& c, const Rect& r) {
  return (r.left < c.right) & (c.left < r.right) & (r.top < c.bottom) & (c.top < r.bottom);
}

struct TileCandidate {
  Rect box;
  std::uint32_t row, column, layer;
};

struct BodyCandidate {
  Rect box;
  TvEntityId other;
};

// What one body may run into this step: tiles, then bodies, each in the order found.
struct Candidates {
  std::vector<TileCandidate> tiles;
  std::vector<BodyCandidate> bodies;
};

std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  // Cells are nearly always a power of two wide: an arithmetic shift floors without a division.
  if (b > 0 && (b & (b - 1)) == 0) return a >> std::countr_zero(static_cast<std::uint64_t>(b));
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t wrapInto(std::int64_t value, std::int64_t period) {
  // Nearly every value is within one period of the range: no division for those.
  if (value >= 0 && value < period) return value;
  if (value < 0 && value >= -period) return value + period;
  return ((value % period) + period) % period;
}

std::int32_t clampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool hasLayer(std::uint32_t mask, std::uint32_t layer) { return (mask >> (layer % kLayerCount)) & 1u; }

// The cell range one axis of a swept box walks: clamped to the map without wrap, at
// most one wrap period with it. Empty when first > last.
void axisRange(std::int64_t low, std::int64_t high, std::int64_t cell, std::int64_t count, bool wrap,
               std::int64_t* first, std::int64_t* last) {
  *first = floorDivide(low, cell);
  *last = floorDivide(high, cell);
  if (wrap) {
    *last = std::min(*last, *first + count - 1);
  } else {
    *first = std::max<std::int64_t>(*first, 0);
    *last = std::min(*last, count - 1);
  }
}

TvBodyGridEntry gridEntry(std::uint32_t index, std::uint32_t ordinal, const TvBodyData& body) {
  return {body.x, body.y, body.w, body.h, index, ordinal, 1u << (body.layer % kLayerCount)};
}

struct Mover {
  World& world;
  const TvGridMapData& map;
  GridMapCollisions& collisions;
  Candidates& candidates;

  bool mapHasCells() const {
    return map.rows != 0 && map.columns != 0 && map.cellWidth != 0 && map.cellHeight != 0;
  }

  void gatherTiles(const TvBodyData& body, const Rect& swept) {
    if (!mapHasCells()) return;
    const std::int64_t cw = map.cellWidth, ch = map.cellHeight, columns = map.columns, rows = map.rows;
    std::int64_t c0, c1, r0, r1;
    axisRange(swept.left, swept.right, cw, columns, map.wrapX != 0, &c0, &c1);
    axisRange(swept.top, swept.bottom, ch, rows, map.wrapY != 0, &r0, &r1);
    for (std::int64_t r = r0; r <= r1; ++r) {
      const std::int64_t row = map.wrapY ? wrapInto(r, rows) : r;
      for (std::int64_t c = c0; c <= c1; ++c) {
        const std::int64_t column = map.wrapX ? wrapInto(c, columns) : c;
        const std::size_t at = static_cast<std::size_t>(row * columns + column);
        if (at >= map.cells.size()) continue;
        const TvGridCell& cell = map.cells[at];
        if (cell.kind == 0 || !hasLayer(body.mask, cell.layer)) continue;
        candidates.tiles.push_back({{c * cw, (c + 1) * cw, r * ch, (r + 1) * ch}, static_cast<std::uint32_t>(row),
                                    static_cast<std::uint32_t>(column), cell.layer});
      }
    }
  }

  void gatherBodies(std::uint32_t self, const TvBodyData& body, const Rect& swept, const std::int64_t* xOffsets,
                    int xCount, const std::int64_t* yOffsets, int yCount) {
    TvBodyGridScratch& grid = *world.bodyScratch;
    grid.foundCount = 0;
    // Only bodies that meet the swept box are collected: every rectangle tested later
    // lies inside it, so a body outside it can never block or be hit.
    for (int i = 0; i < xCount; ++i) {
      for (int j = 0; j < yCount; ++j) {
        tvBodyGridQuery(grid, swept.left - xOffsets[i], swept.top - yOffsets[j], swept.right - xOffsets[i],
                        swept.bottom - yOffsets[j], self, body.mask);
      }
    }
    tvBodyGridSortFoundByOrdinal(grid);
    for (std::size_t at = 0; at < grid.foundCount; ++at) {
      const std::uint32_t slot = tvBodyGridFoundSlot(grid.found[at]);
      const TvBodyData& other = world.bodies[slot];
      for (int i = 0; i < xCount; ++i) {
        for (int j = 0; j < yCount; ++j) {
          const std::int64_t left = std::int64_t{other.x} + xOffsets[i];
          const std::int64_t top = std::int64_t{other.y} + yOffsets[j];
          const Rect box{left, left + other.w, top, top + other.h};
          if (overlaps(box, swept)) candidates.bodies.push_back({box, world.slots[slot].self});
        }
      }
    }
  }

  // Records a hit for every candidate the probe overlaps, tiles first; false when it
  // overlaps none (and nothing was recorded).
  bool recordHits(TvEntityId self, const Rect& probe) {
    const bool tiles = appendHits(collisions.tileHits, candidates.tiles, probe,
                                  [&](const TileCandidate& c) { return TvTileHit{self, c.row, c.column, c.layer}; });
    const bool bodies = appendHits(collisions.bodyHits, candidates.bodies, probe,
                                   [&](const BodyCandidate& c) { return TvBodyHit{self, c.other}; });
    return tiles || bodies;
  }

  // Appends the hit of every candidate the probe overlaps, in candidate order. Each
  // hit is written and kept only when it counts: about half the candidates of a
  // crowd overlap, which no branch predicts.
  template <typename Hit, typename Candidate, typename MakeHit>
  static bool appendHits(std::vector<Hit>& hits, const std::vector<Candidate>& from, const Rect& probe,
                         MakeHit makeHit) {
    const std::size_t before = hits.size();
    std::size_t count = before;
    hits.resize(before + from.size());
    for (const Candidate& c : from) {
      hits[count] = makeHit(c);
      count += overlaps(c.box, probe) ? 1 : 0;
    }
    hits.resize(count);
    return count != before;
  }

  bool anyOverlap(const Rect& r) const {
    return std::any_of(candidates.tiles.begin(), candidates.tiles.end(),
                       [&](const TileCandidate& c) { return overlaps(c.box, r); }) ||
           std::any_of(candidates.bodies.begin(), candidates.bodies.end(),
                       [&](const BodyCandidate& c) { return overlaps(c.box, r); });
  }

  // Moves one axis by `delta`, pixel by pixel once the swept area is blocked. `rectAt`
  // gives the body's rectangle at a position on that axis, stretched by an extra
  // length. Returns whether the swept test found an overlap.
  template <typename RectAt>
  bool resolveAxis(TvEntityId self, std::int64_t* position, std::int64_t delta, RectAt rectAt) {
    const Rect swept = rectAt(*position + std::min<std::int64_t>(delta, 0), std::llabs(delta));
    if (!anyOverlap(swept)) {
      *position += delta;
      return false;
    }
    const std::int64_t step = delta < 0 ? -1 : 1;
    for (std::int64_t i = 0; i < std::llabs(delta); ++i) {
      if (recordHits(self, rectAt(*position + step, 0))) break;
      *position += step;
    }
    return true;
  }

  void move(std::uint32_t index) {
    TvBodyData& body = world.bodies[index];
    const TvEntityId self = world.slots[index].self;
    const std::int64_t sumX = std::int64_t{body.moveX} + body.carryX;
    const std::int64_t sumY = std::int64_t{body.moveY} + body.carryY;
    const std::int64_t dx = sumX >> kFixedShift, dy = sumY >> kFixedShift;
    body.carryX = static_cast<std::int32_t>(sumX & kCarryMask);
    body.carryY = static_cast<std::int32_t>(sumY & kCarryMask);
    const std::int64_t oldX = body.x, oldY = body.y, w = body.w, h = body.h;
    const Rect swept{oldX + std::min<std::int64_t>(dx, 0), oldX + w + std::max<std::int64_t>(dx, 0),
                     oldY + std::min<std::int64_t>(dy, 0), oldY + h + std::max<std::int64_t>(dy, 0)};

    candidates.tiles.clear();
    candidates.bodies.clear();
    gatherTiles(body, swept);
    const std::int64_t worldW = std::int64_t{map.cellWidth} * map.columns;
    const std::int64_t worldH = std::int64_t{map.cellHeight} * map.rows;
    const bool wrapX = map.wrapX != 0 && worldW > 0, wrapY = map.wrapY != 0 && worldH > 0;
    std::int64_t xOffsets[3] = {0}, yOffsets[3] = {0};
    int xCount = 1, yCount = 1;
    if (wrapX && swept.left < 0) xOffsets[xCount++] = -worldW;
    if (wrapX && swept.right > worldW) xOffsets[xCount++] = worldW;
    if (wrapY && swept.top < 0) yOffsets[yCount++] = -worldH;
    if (wrapY && swept.bottom > worldH) yOffsets[yCount++] = worldH;
    gatherBodies(index, body, swept, xOffsets, xCount, yOffsets, yCount);

    std::int64_t x = oldX, y = oldY;
    if (candidates.tiles.empty() && candidates.bodies.empty()) {
      x += dx;
      y += dy;
    } else {
      if (resolveAxis(self, &x, dx, [&](std::int64_t left, std::int64_t extra) {
            return Rect{left, left + w + extra, y, y + h};
          })) {
        body.carryX = 0;
      }
      if (resolveAxis(self, &y, dy, [&](std::int64_t top, std::int64_t extra) {
            return Rect{x, x + w, top, top + h + extra};
          })) {
        body.carryY = 0;
      }
    }
    if (wrapX) x = wrapInto(x, worldW);
    if (wrapY) y = wrapInto(y, worldH);
    body.x = clampToInt32(x);
    body.y = clampToInt32(y);
    if (body.x != oldX || body.y != oldY) {
      TvBodyGridScratch& grid = *world.bodyScratch;
      tvBodyGridRemove(grid, index, oldX, oldY);
      tvBodyGridInsert(grid, gridEntry(index, grid.ordinal[index], body));
    }
    TvTransform& transform = world.transforms[index];
    transform.x = static_cast<float>(std::int64_t{body.x} + w / 2);
    transform.y = static_cast<float>(std::int64_t{body.y} + h / 2);
  }
};

}  // namespace

void World::processBodies(GridMapCollisions* collisions) {
  std::vector<std::uint32_t> movers;
  Candidates candidates;
  for (const auto& [mapId, map] : maps) {
    if (!slotInUse(mapId.index) || slots[mapId.index].self != mapId || map.active != 1) continue;
    movers.clear();
    std::int64_t minX = 0, minY = 0, maxX = 1, maxY = 1, largestSide = 0;
    std::uint32_t ordinal = 0;
    if (bodyScratch->ordinal.size() < capacity) bodyScratch->ordinal.resize(capacity);
    for (TvEntityId child = slots[mapId.index].firstChild; child.index != 0; child = slots[child.index].nextSibling) {
      bodyScratch->ordinal[child.index] = ordinal;
      if (bodyScratch->slotOfOrdinal.size() <= ordinal) bodyScratch->slotOfOrdinal.resize(2 * (ordinal + 1));
      bodyScratch->slotOfOrdinal[ordinal++] = child.index;
      if (!slotInUse(child.index) || !bodies[child.index].present) continue;
      const TvBodyData& body = bodies[child.index];
      const std::int64_t right = std::int64_t{body.x} + body.w, bottom = std::int64_t{body.y} + body.h;
      if (movers.empty()) {
        minX = body.x, minY = body.y, maxX = right, maxY = bottom;
      } else {
        minX = std::min<std::int64_t>(minX, body.x), minY = std::min<std::int64_t>(minY, body.y);
        maxX = std::max(maxX, right), maxY = std::max(maxY, bottom);
      }
      largestSide = std::max({largestSide, std::int64_t{body.w}, std::int64_t{body.h}});
      movers.push_back(child.index);
    }
    std::int64_t cellSize = kFirstBodyCellSize;
    while (cellSize < largestSide && cellSize < kLargestBodyCellSize) cellSize *= 2;
    tvBodyGridReset(*bodyScratch, static_cast<std::int32_t>(cellSize), minX, minY, maxX, maxY, capacity,
                    movers.size(), ordinal);
    for (const std::uint32_t index : movers) {
      tvBodyGridInsert(*bodyScratch, gridEntry(index, bodyScratch->ordinal[index], bodies[index]));
    }
    Mover mover{*this, map, *collisions, candidates};
    for (const std::uint32_t index : movers) mover.move(index);
  }
  nearInvalidate();
}

bool World::setGridMap(TvEntityId id, const TvGridMapData& header, std::vector<TvGridCell> cells,
                       std::vector<TvGridMapThing> things) {
  if (!isAlive(id)) return false;
  TvGridMapData map = header;
  cells.resize(static_cast<std::size_t>(header.rows) * header.columns);
  map.cells = std::move(cells);
  map.things = std::move(things);
  map.active = 1;
  maps[id] = std::move(map);
  return true;
}
