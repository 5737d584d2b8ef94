// The tile-grid physics step's output (what the collision hooks receive) and its
// scratch grid of bodies, which the World owns and no copy carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/entity_id.h"

struct TvTileHit {
  TvEntityId entity;  // the body
  std::uint32_t row = 0;     // wrapped into the map
  std::uint32_t column = 0;
  std::uint32_t layer = 0;
  friend bool operator==(const TvTileHit&, const TvTileHit&) = default;
};

struct TvBodyHit {
  TvEntityId entity;  // the moving body
  TvEntityId other;
  friend bool operator==(const TvBodyHit&, const TvBodyHit&) = default;
};

// One tick's hits; the Engine passes it in empty.
struct GridMapCollisions {
  std::vector<TvTileHit> tileHits;
  std::vector<TvBodyHit> bodyHits;
};

// One body as the body grid keeps it, so that a query reads no other memory.
struct TvBodyGridEntry {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint32_t index = 0;     // the entity's slot
  std::uint32_t ordinal = 0;   // its place in the map's child list
  std::uint32_t layerBit = 0;  // 1 << (layer % 32)
};

// A uniform grid of one map's bodies, rebuilt for every map every tick. Each body is
// kept once, in the cell of its top-left corner; a query looks as far up and left of
// a rectangle as the widest and tallest body reaches.
struct TvBodyGridScratch {
  std::int32_t cellSize = 32;
  std::int32_t originX = 0, originY = 0;
  std::int32_t columns = 1, rows = 1;
  std::int64_t reachX = 0, reachY = 0;  // the largest w and h inserted since the reset
  std::vector<std::vector<TvBodyGridEntry>> cells;  // only grows
  std::vector<std::uint32_t> usedCells;  // cells that received a body since the last reset
  std::vector<std::uint32_t> ordinal;    // per slot: position in its map's child list
  // Bodies collected by queries, as ordinal << 32 | slot, so that plain numbers sort
  // them into child-list order: the first foundCount entries (the vector only grows).
  std::vector<std::uint64_t> found;
  std::size_t foundCount = 0;
  // The same bodies as one bit per ordinal, zero again after every sort, and the slot
  // of every ordinal: a crowd's few found bodies come out in order by scanning a few
  // words instead of sorting.
  std::vector<std::uint64_t> foundBits;
  std::vector<std::uint32_t> slotOfOrdinal;
};
