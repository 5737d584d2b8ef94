// The near query's grid over entity world positions: scratch state the World owns,
// built at most once per tick and never carried by a World copy.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/entity_id.h"

struct TvNearEntry {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  float x = 0, y = 0;
};

struct TvNearResult {
  double distanceSquared = 0;
  TvEntityId id;
};

struct TvNearGridScratch {
  std::uint8_t built = 0;  // 1 while the grid is usable
  double cellSize = 32.0;
  double originX = 0, originY = 0;  // smallest x and y at the last build
  std::int32_t columns = 0, rows = 0;
  std::vector<std::uint32_t> cellStart;  // columns x rows + 1 running offsets into sorted
  std::vector<TvNearEntry> sorted;       // entries grouped by cell
  std::vector<std::uint8_t> dirtyMark;   // per slot: moved since the build
  std::vector<std::uint32_t> dirtyList;  // marked indices, at most 256
  std::vector<TvNearEntry> rawEntries;   // build scratch
  std::vector<std::uint32_t> rawCells;
  std::vector<std::uint32_t> cellCursor;
  std::vector<TvNearResult> results;     // reused by every query
};
