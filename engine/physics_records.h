// The tile-grid physics step's output (what the collision hooks receive) and its
// scratch grid of bodies, which the World owns and no copy carries.
#pragma once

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

// A uniform grid of one map's bodies, rebuilt for every map every tick.
struct TvBodyGridScratch {
  std::int32_t cellSize = 32;
  std::int32_t originX = 0, originY = 0;
  std::int32_t columns = 1, rows = 1;
  std::vector<std::vector<std::uint32_t>> cells;  // entity indices per cell; only grows
  std::vector<std::uint32_t> usedCells;  // cells that received an index since the last reset
  std::vector<std::uint32_t> ordinal;    // per slot: position in its map's child list
  std::vector<std::int32_t> stamp;       // per slot: collected by the running query
  std::int32_t currentStamp = 0;
  std::vector<std::uint32_t> found;      // indices collected by a query
};
