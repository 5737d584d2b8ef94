// The uniform grid of one map's bodies that the physics step queries for body-body
// candidates. Rectangles are half-open, [x0, x1) by [y0, y1), in 64 bits so that no
// position or size a script gives can overflow an extent.
#pragma once

#include <cstdint>

#include "engine/physics_records.h"

// An empty grid over [minX, maxX) by [minY, maxY) of cells of at least `cellSize`,
// doubled while there are more cells than the bodies need, for a map of
// `childCount` children.
void tvBodyGridReset(TvBodyGridScratch& grid, std::int32_t cellSize, std::int64_t minX, std::int64_t minY,
                     std::int64_t maxX, std::int64_t maxY, std::uint32_t slotCount, std::size_t bodyCount,
                     std::uint32_t childCount);
void tvBodyGridInsert(TvBodyGridScratch& grid, const TvBodyGridEntry& entry);
// Forgets the body of this slot, inserted with its top-left corner at (x, y).
void tvBodyGridRemove(TvBodyGridScratch& grid, std::uint32_t index, std::int64_t x, std::int64_t y);
// Appends to `found` every body but `self` whose layer is in `mask` and whose
// rectangle meets the given one.
void tvBodyGridQuery(TvBodyGridScratch& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                     std::uint32_t self, std::uint32_t mask);
// Sorts the found bodies into child-list order, each body once.
void tvBodyGridSortFoundByOrdinal(TvBodyGridScratch& grid);
// The slot of one found body.
inline std::uint32_t tvBodyGridFoundSlot(std::uint64_t found) { return static_cast<std::uint32_t>(found); }
