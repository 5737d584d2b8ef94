// The uniform grid of one map's bodies that the physics step queries for body-body
// candidates. Rectangles are half-open, [x0, x1) by [y0, y1), in 64 bits so that no
// position or size a script gives can overflow an extent.
#pragma once

#include <cstdint>

#include "engine/physics_records.h"

void tvBodyGridReset(TvBodyGridScratch& grid, std::int32_t cellSize, std::int64_t minX, std::int64_t minY,
                     std::int64_t maxX, std::int64_t maxY, std::uint32_t slotCount);
void tvBodyGridInsert(TvBodyGridScratch& grid, std::uint32_t index, std::int64_t x0, std::int64_t y0,
                      std::int64_t x1, std::int64_t y1);
void tvBodyGridRemove(TvBodyGridScratch& grid, std::uint32_t index, std::int64_t x0, std::int64_t y0,
                      std::int64_t x1, std::int64_t y1);
// Adds to `found` every index in the rectangle's cells not yet stamped with the
// current stamp, stamping it.
void tvBodyGridQuery(TvBodyGridScratch& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
// Starts a new query: the next stamp (clearing every stamp when it wraps to 0) and an
// empty `found`.
void tvBodyGridNextStamp(TvBodyGridScratch& grid);
void tvBodyGridSortFoundByOrdinal(TvBodyGridScratch& grid);
