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

using Rect = TvBodyRect;

// Half-open rectangles meet when each starts before the other ends, on both axes.
// All four tests are made (no short cut): in a crowd their outcomes follow no pattern
// a branch predictor could learn.
bool overlaps(const Rect& c, const Rect& r) {
  return (r.left < c.right) & (c.left < r.right) & (r.top < c.bottom) & (c.top < r.bottom);
}

struct BodyCandidate {
  Rect box;
  TvEntityId other;
};

// What one body may run into this step: tiles, then bodies, each in the order found.
struct Candidates {
  std::vector<TvTileCandidate> tiles;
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

TvBodyGridEntry gridEntry(TvEntityId id, std::uint32_t ordinal, const TvBodyData& body) {
  return {body.x, body.y, body.w, body.h, id, ordinal, 1u << (body.layer % kLayerCount)};
}

// The shifts under which a swept box meets the other copies of a wrapping map: 0, and
// the world's size towards each edge the box crosses.
struct WrapOffsets {
  std::int64_t x[3] = {0}, y[3] = {0};
  int xCount = 1, yCount = 1;
};

// Where one move ends: the body's new corner and carries.
struct MoveEnd {
  std::int32_t x, y, carryX, carryY;
};

// One map's turn in the step: its bodies move in child order.
struct MapStep {
  World& world;
  const TvGridMapData& map;
  TvBodyMapMemory& memory;
  TvBodyGridScratch& scratch;
  GridMapCollisions& collisions;
  Candidates& candidates;
  const TvBodyMemoLists& was;  // the memo lists of this map's last step
  TvBodyMemoLists& now;
  std::int64_t worldW, worldH;
  bool wrapX, wrapY;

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

  WrapOffsets wrapOffsets(const Rect& swept) const {
    WrapOffsets offsets;
    if (wrapX && swept.left < 0) offsets.x[offsets.xCount++] = -worldW;
    if (wrapX && swept.right > worldW) offsets.x[offsets.xCount++] = worldW;
    if (wrapY && swept.top < 0) offsets.y[offsets.yCount++] = -worldH;
    if (wrapY && swept.bottom > worldH) offsets.y[offsets.yCount++] = worldH;
    return offsets;
  }

  void gatherBodies(std::uint32_t self, const TvBodyData& body, const Rect& swept, const WrapOffsets& offsets) {
    scratch.foundCount = 0;
    // Only bodies that meet the swept box are collected: every rectangle tested later
    // lies inside it, so a body outside it can never block or be hit.
    for (int i = 0; i < offsets.xCount; ++i) {
      for (int j = 0; j < offsets.yCount; ++j) {
        tvBodyGridQuery(memory.grid, scratch, swept.left - offsets.x[i], swept.top - offsets.y[j],
                        swept.right - offsets.x[i], swept.bottom - offsets.y[j], self);
      }
    }
    tvBodyGridSortFound(scratch);
    // The bodies found are read from their placements, which hold their layers.
    const TvBodyGridEntry* placed = memory.placed.data();
    const std::uint32_t* found = scratch.found.data();
    if (offsets.xCount == 1 && offsets.yCount == 1) {
      // Unshifted, the query already kept only the bodies that meet the swept box. Each
      // is written and only those of the mask's layers are kept: no branch to mispredict.
      candidates.bodies.resize(scratch.foundCount);
      BodyCandidate* to = candidates.bodies.data();
      std::size_t count = 0;
      for (std::size_t at = 0; at < scratch.foundCount; ++at) {
        const TvBodyGridEntry& other = placed[found[at]];
        to[count] = {{other.x, std::int64_t{other.x} + other.w, other.y, std::int64_t{other.y} + other.h}, other.id};
        count += static_cast<std::size_t>((body.mask & other.layerBit) != 0);
      }
      candidates.bodies.resize(count);
      return;
    }
    for (std::size_t at = 0; at < scratch.foundCount; ++at) {
      const TvBodyGridEntry& other = placed[found[at]];
      if ((body.mask & other.layerBit) == 0) continue;
      for (int i = 0; i < offsets.xCount; ++i) {
        for (int j = 0; j < offsets.yCount; ++j) {
          const std::int64_t left = std::int64_t{other.x} + offsets.x[i];
          const std::int64_t top = std::int64_t{other.y} + offsets.y[j];
          const Rect box{left, left + other.w, top, top + other.h};
          if (overlaps(box, swept)) candidates.bodies.push_back({box, other.id});
        }
      }
    }
  }

  // Records a hit for every candidate the probe overlaps, tiles first; false when it
  // overlaps none (and nothing was recorded).
  bool recordHits(TvEntityId self, const Rect& probe) {
    const bool tiles = appendHits(collisions.tileHits, candidates.tiles, probe, [&](const TvTileCandidate& c) {
      return TvTileHit{self, c.row, c.column, c.layer};
    });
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
                       [&](const TvTileCandidate& c) { return overlaps(c.box, r); }) ||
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

  // The move itself, against the tile candidates already gathered and the bodies the
  // grid finds; its hits are appended to the collisions.
  MoveEnd search(std::uint32_t ordinal, TvEntityId self, const TvBodyData& body, std::int64_t dx, std::int64_t dy,
                 const Rect& swept, const WrapOffsets& offsets) {
    MoveEnd end{0, 0, static_cast<std::int32_t>((std::int64_t{body.moveX} + body.carryX) & kCarryMask),
                static_cast<std::int32_t>((std::int64_t{body.moveY} + body.carryY) & kCarryMask)};
    candidates.bodies.clear();
    gatherBodies(ordinal, body, swept, offsets);
    const std::int64_t w = body.w, h = body.h;
    std::int64_t x = body.x, y = body.y;
    if (candidates.tiles.empty() && candidates.bodies.empty()) {
      x += dx;
      y += dy;
    } else {
      if (resolveAxis(self, &x, dx, [&](std::int64_t left, std::int64_t extra) {
            return Rect{left, left + w + extra, y, y + h};
          })) {
        end.carryX = 0;
      }
      if (resolveAxis(self, &y, dy, [&](std::int64_t top, std::int64_t extra) {
            return Rect{x, x + w, top, top + h + extra};
          })) {
        end.carryY = 0;
      }
    }
    if (wrapX) x = wrapInto(x, worldW);
    if (wrapY) y = wrapInto(y, worldH);
    end.x = clampToInt32(x);
    end.y = clampToInt32(y);
    return end;
  }

  // Whether the body's last move, which left it at rest, would be made again: it
  // starts from the same state, meets the same cells, and no body its search could
  // find has changed since.
  bool replays(const TvBodyMoveMemo& memo, const TvBodyData& body, const Rect& swept,
               const WrapOffsets& offsets) const {
    if (memo.seen < memory.validFrom || !(memo.before == body)) return false;
    const std::vector<TvTileCandidate>& tiles = candidates.tiles;
    if (memo.tileCount != tiles.size() || !std::equal(tiles.begin(), tiles.end(), was.tiles.begin() + memo.tileFrom)) {
      return false;
    }
    for (int i = 0; i < offsets.xCount; ++i) {
      for (int j = 0; j < offsets.yCount; ++j) {
        if (!tvBodyGridUnchangedSince(memory.grid, swept.left - offsets.x[i], swept.top - offsets.y[j],
                                      swept.right - offsets.x[i], swept.bottom - offsets.y[j], memo.seen)) {
          return false;
        }
      }
    }
    return true;
  }

  template <typename T>
  static std::uint32_t appendRange(std::vector<T>& to, const std::vector<T>& from, std::size_t first,
                                   std::size_t count) {
    const auto start = from.begin() + static_cast<std::ptrdiff_t>(first);
    const auto at = static_cast<std::uint32_t>(to.size());
    to.insert(to.end(), start, start + static_cast<std::ptrdiff_t>(count));
    return at;
  }

  // Keeps what the move saw and recorded for the next step, when the body ends the
  // move as it started it: only then can the next step start from the same state.
  void remember(TvBodyMoveMemo& memo, const TvBodyData& body, const MoveEnd& end, std::size_t tileHitsFrom,
                std::size_t bodyHitsFrom) {
    if (end.x != body.x || end.y != body.y || end.carryX != body.carryX || end.carryY != body.carryY) {
      memo.seen = 0;
      return;
    }
    memo.seen = scratch.changes;
    memo.before = body;
    memo.tileFrom = appendRange(now.tiles, candidates.tiles, 0, candidates.tiles.size());
    memo.tileCount = static_cast<std::uint32_t>(candidates.tiles.size());
    memo.tileHitCount = static_cast<std::uint32_t>(collisions.tileHits.size() - tileHitsFrom);
    memo.tileHitFrom = appendRange(now.tileHits, collisions.tileHits, tileHitsFrom, memo.tileHitCount);
    memo.bodyHitCount = static_cast<std::uint32_t>(collisions.bodyHits.size() - bodyHitsFrom);
    memo.bodyHitFrom = appendRange(now.bodyHits, collisions.bodyHits, bodyHitsFrom, memo.bodyHitCount);
  }

  void move(std::uint32_t ordinal) {
    const TvEntityId self = memory.children[ordinal];
    const std::uint32_t index = self.index;
    TvBodyData& body = world.bodies[index];
    const std::int64_t dx = (std::int64_t{body.moveX} + body.carryX) >> kFixedShift;
    const std::int64_t dy = (std::int64_t{body.moveY} + body.carryY) >> kFixedShift;
    const std::int64_t x = body.x, y = body.y, w = body.w, h = body.h;
    const Rect swept{x + std::min<std::int64_t>(dx, 0), x + w + std::max<std::int64_t>(dx, 0),
                     y + std::min<std::int64_t>(dy, 0), y + h + std::max<std::int64_t>(dy, 0)};
    candidates.tiles.clear();
    gatherTiles(body, swept);
    const WrapOffsets offsets = wrapOffsets(swept);

    TvBodyMoveMemo& memo = memory.memos[ordinal];
    const std::size_t tileHitsFrom = collisions.tileHits.size(), bodyHitsFrom = collisions.bodyHits.size();
    MoveEnd end;
    if (replays(memo, body, swept, offsets)) {
      end = {body.x, body.y, body.carryX, body.carryY};
      appendRange(collisions.tileHits, was.tileHits, memo.tileHitFrom, memo.tileHitCount);
      appendRange(collisions.bodyHits, was.bodyHits, memo.bodyHitFrom, memo.bodyHitCount);
    } else {
      end = search(ordinal, self, body, dx, dy, swept, offsets);
    }

    remember(memo, body, end, tileHitsFrom, bodyHitsFrom);
    body.carryX = end.carryX;
    body.carryY = end.carryY;
    body.x = end.x;
    body.y = end.y;
    if (end.x != x || end.y != y) {
      TvBodyGridEntry& placed = memory.placed[ordinal];
      const std::uint64_t change = ++scratch.changes;
      tvBodyGridRemove(memory.grid, ordinal, placed.x, placed.y, change);
      placed.x = end.x;
      placed.y = end.y;
      tvBodyGridInsert(memory.grid, placed, change);
    }
    TvTransform& transform = world.transforms[index];
    transform.x = static_cast<float>(std::int64_t{body.x} + w / 2);
    transform.y = static_cast<float>(std::int64_t{body.y} + h / 2);
  }
};

TvBodyMapMemory& memoryOf(TvBodyGridScratch& scratch, TvEntityId map) {
  for (TvBodyMapMemory& memory : scratch.maps) {
    if (memory.map == map) return memory;
  }
  TvBodyMapMemory& memory = scratch.maps.emplace_back();
  memory.map = map;
  return memory;
}

// Brings the map's memory up to date with the World, which scripts, copies and moves
// may have changed in any way since the last step: its child list, its shape and where
// its bodies are. The grid is rebuilt (and every memo voided) when the bodies' places
// in the child list or the shape changed or the bodies outgrew the grid; otherwise
// only bodies that changed are placed again. `movers` receives the ordinals of the
// bodies, in child order.
void prepareMap(World& world, const TvGridMapData& map, TvBodyMapMemory& memory, TvBodyGridScratch& scratch,
                std::vector<std::uint32_t>& movers) {
  const TvBodyMapShape shape{map.rows, map.columns, map.cellWidth, map.cellHeight, map.wrapX, map.wrapY};
  bool same = shape == memory.shape;
  memory.shape = shape;
  movers.clear();
  std::int64_t minX = 0, minY = 0, maxX = 1, maxY = 1, largestSide = 0;
  std::uint32_t ordinal = 0;
  for (TvEntityId child = world.slots[memory.map.index].firstChild; child.index != 0;
       child = world.slots[child.index].nextSibling, ++ordinal) {
    const std::uint8_t isBody = world.slotInUse(child.index) && world.bodies[child.index].present ? 1 : 0;
    if (ordinal < memory.children.size()) {
      // Another entity in a body's place shows in its grid entry, which holds its handle.
      same = same && memory.isBody[ordinal] == isBody;
      memory.children[ordinal] = child;
      memory.isBody[ordinal] = isBody;
    } else {
      same = false;
      memory.children.push_back(child);
      memory.isBody.push_back(isBody);
    }
    if (!isBody) continue;
    const TvBodyData& body = world.bodies[child.index];
    const std::int64_t right = std::int64_t{body.x} + body.w, bottom = std::int64_t{body.y} + body.h;
    if (movers.empty()) {
      minX = body.x, minY = body.y, maxX = right, maxY = bottom;
    } else {
      minX = std::min<std::int64_t>(minX, body.x), minY = std::min<std::int64_t>(minY, body.y);
      maxX = std::max(maxX, right), maxY = std::max(maxY, bottom);
    }
    largestSide = std::max({largestSide, std::int64_t{body.w}, std::int64_t{body.h}});
    movers.push_back(ordinal);
  }
  if (ordinal != memory.children.size()) same = false;
  memory.children.resize(ordinal);
  memory.isBody.resize(ordinal);
  memory.placed.resize(ordinal);
  memory.memos.resize(ordinal);

  std::int64_t cellSize = kFirstBodyCellSize;
  while (cellSize < largestSide && cellSize < kLargestBodyCellSize) cellSize *= 2;
  const TvBodyGridLayout layout = tvBodyGridLayout(cellSize, maxX - minX, maxY - minY, movers.size());
  TvBodyGrid& grid = memory.grid;
  if (!same || layout.cellSize != grid.cellSize || !tvBodyGridCovers(grid, minX, minY, maxX, maxY)) {
    memory.validFrom = ++scratch.changes;
    tvBodyGridReset(grid, layout, minX, minY, maxX, maxY, memory.validFrom);
    for (const std::uint32_t at : movers) {
      memory.placed[at] = gridEntry(memory.children[at], at, world.bodies[memory.children[at].index]);
      tvBodyGridInsert(grid, memory.placed[at], memory.validFrom);
    }
    return;
  }
  // A body that grows past the grid's reach widens every later query; a memo's check
  // reads the wider range, which holds the grown body's cell, changed after the memo.
  for (const std::uint32_t at : movers) {
    const TvBodyGridEntry entry = gridEntry(memory.children[at], at, world.bodies[memory.children[at].index]);
    TvBodyGridEntry& placed = memory.placed[at];
    if (entry == placed) continue;
    const std::uint64_t change = ++scratch.changes;
    tvBodyGridRemove(grid, at, placed.x, placed.y, change);
    placed = entry;
    tvBodyGridInsert(grid, placed, change);
  }
}

}  // namespace

void World::processBodies(GridMapCollisions* collisions) {
  TvBodyGridScratch& scratch = *bodyScratch;
  ++scratch.steps;
  std::vector<std::uint32_t> movers;
  Candidates candidates;
  for (const auto& [mapId, map] : maps) {
    if (!slotInUse(mapId.index) || slots[mapId.index].self != mapId || map.active != 1) continue;
    TvBodyMapMemory& memory = memoryOf(scratch, mapId);
    memory.visited = scratch.steps;
    prepareMap(*this, map, memory, scratch, movers);
    tvBodyGridFoundFor(scratch, memory.children.size());
    memory.current ^= 1;
    TvBodyMemoLists& now = memory.lists[memory.current];
    now.tiles.clear();
    now.tileHits.clear();
    now.bodyHits.clear();
    const std::int64_t worldW = std::int64_t{map.cellWidth} * map.columns;
    const std::int64_t worldH = std::int64_t{map.cellHeight} * map.rows;
    MapStep step{*this, map, memory, scratch, *collisions, candidates, memory.lists[memory.current ^ 1], now,
                 worldW, worldH, map.wrapX != 0 && worldW > 0, map.wrapY != 0 && worldH > 0};
    for (const std::uint32_t ordinal : movers) step.move(ordinal);
  }
  // The memory of a map no longer stepped (destroyed, switched off) is given back.
  std::erase_if(scratch.maps, [&](const TvBodyMapMemory& memory) { return memory.visited != scratch.steps; });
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
