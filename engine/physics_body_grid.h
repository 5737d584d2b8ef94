// The uniform grid of one map's bodies that the physics step queries for body-body
// candidates. Rectangles are half-open, [x0, x1) by [y0, y1), in 64 bits so that no
// position or size a script gives can overflow an extent.
#pragma once

#include <cstdint>

#include "engine/physics_records.h"

// The cells a grid of bodies over an extent gets: at least `cellSize` wide, doubled
// while there are more cells than `bodyCount` bodies need.
struct TvBodyGridLayout {
  std::int64_t cellSize, columns, rows;
};
TvBodyGridLayout tvBodyGridLayout(std::int64_t cellSize, std::int64_t extentX, std::int64_t extentY,
                                  std::size_t bodyCount);

// An empty grid of that layout's cells over [minX, maxX) by [minY, maxY) and some room
// around it, emptied at change count `change`.
void tvBodyGridReset(TvBodyGrid& grid, const TvBodyGridLayout& layout, std::int64_t minX, std::int64_t minY,
                     std::int64_t maxX, std::int64_t maxY, std::uint64_t change);
// Whether the grid's cells cover [minX, maxX) by [minY, maxY).
bool tvBodyGridCovers(const TvBodyGrid& grid, std::int64_t minX, std::int64_t minY, std::int64_t maxX,
                      std::int64_t maxY);
// Insert and remove mark the cell changed at `change`, which is not below the reset's.
void tvBodyGridInsert(TvBodyGrid& grid, const TvBodyGridEntry& entry, std::uint64_t change);
// Forgets the body of this child ordinal, inserted with its top-left corner at (x, y).
void tvBodyGridRemove(TvBodyGrid& grid, std::uint32_t ordinal, std::int64_t x, std::int64_t y, std::uint64_t change);
// Appends to the scratch's found ordinals every body but the one of ordinal `self`
// whose rectangle meets the given one, whatever its layer.
void tvBodyGridQuery(const TvBodyGrid& grid, TvBodyGridScratch& scratch, std::int64_t x0, std::int64_t y0,
                     std::int64_t x1, std::int64_t y1, std::uint32_t self);
// Whether no cell the same query reads has changed after change count `seen`.
bool tvBodyGridUnchangedSince(const TvBodyGrid& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                              std::int64_t y1, std::uint64_t seen);
// Makes the found lists ready for queries among `childCount` children.
void tvBodyGridFoundFor(TvBodyGridScratch& scratch, std::size_t childCount);
// Sorts the found ordinals into child-list order, each body once.
void tvBodyGridSortFound(TvBodyGridScratch& scratch);
