// The body grid: reset, insert, remove and stamped queries over half-open rectangles.
#include "engine/physics_body_grid.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMaxBodyGridCells = 65536;

struct CellRange {
  std::int64_t column0, column1, row0, row1;
};

std::int64_t firstOrLast(std::int64_t coordinate, std::int64_t origin, std::int64_t cellSize, std::int64_t count) {
  if (coordinate < origin) return 0;
  return std::min((coordinate - origin) / cellSize, count - 1);
}

CellRange cellRange(const TvBodyGridScratch& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                    std::int64_t y1) {
  return {firstOrLast(x0, grid.originX, grid.cellSize, grid.columns),
          firstOrLast(std::max(x0, x1 - 1), grid.originX, grid.cellSize, grid.columns),
          firstOrLast(y0, grid.originY, grid.cellSize, grid.rows),
          firstOrLast(std::max(y0, y1 - 1), grid.originY, grid.cellSize, grid.rows)};
}

template <typename Visit>
void forEachCell(const TvBodyGridScratch& grid, const CellRange& range, Visit visit) {
  for (std::int64_t row = range.row0; row <= range.row1; ++row) {
    for (std::int64_t column = range.column0; column <= range.column1; ++column) {
      visit(static_cast<std::uint32_t>(row * grid.columns + column));
    }
  }
}

std::int64_t ceilDivide(std::int64_t extent, std::int64_t cellSize) { return (extent + cellSize - 1) / cellSize; }

}  // namespace

void tvBodyGridReset(TvBodyGridScratch& grid, std::int32_t cellSize, std::int64_t minX, std::int64_t minY,
                     std::int64_t maxX, std::int64_t maxY, std::uint32_t slotCount) {
  for (const std::uint32_t cell : grid.usedCells) grid.cells[cell].clear();
  grid.usedCells.clear();
  const std::int64_t extentX = std::max<std::int64_t>(maxX - minX, 1);
  const std::int64_t extentY = std::max<std::int64_t>(maxY - minY, 1);
  std::int64_t size = cellSize;
  std::int64_t columns = ceilDivide(extentX, size);
  std::int64_t rows = ceilDivide(extentY, size);
  while (columns * rows > kMaxBodyGridCells) {
    size *= 2;
    columns = ceilDivide(extentX, size);
    rows = ceilDivide(extentY, size);
  }
  // Positions are int32, so the extents stay below 2^33 and the size below 2^31.
  grid.cellSize = static_cast<std::int32_t>(size);
  grid.originX = static_cast<std::int32_t>(minX);
  grid.originY = static_cast<std::int32_t>(minY);
  grid.columns = static_cast<std::int32_t>(columns);
  grid.rows = static_cast<std::int32_t>(rows);
  const std::size_t cellCount = static_cast<std::size_t>(columns * rows);
  if (grid.cells.size() < cellCount) grid.cells.resize(cellCount);
  if (grid.ordinal.size() < slotCount) grid.ordinal.resize(slotCount);
  if (grid.stamp.size() < slotCount) grid.stamp.resize(slotCount);
}

void tvBodyGridInsert(TvBodyGridScratch& grid, std::uint32_t index, std::int64_t x0, std::int64_t y0,
                      std::int64_t x1, std::int64_t y1) {
  forEachCell(grid, cellRange(grid, x0, y0, x1, y1), [&](std::uint32_t cell) {
    if (grid.cells[cell].empty()) grid.usedCells.push_back(cell);
    grid.cells[cell].push_back(index);
  });
}

void tvBodyGridRemove(TvBodyGridScratch& grid, std::uint32_t index, std::int64_t x0, std::int64_t y0,
                      std::int64_t x1, std::int64_t y1) {
  forEachCell(grid, cellRange(grid, x0, y0, x1, y1), [&](std::uint32_t cell) {
    std::vector<std::uint32_t>& entries = grid.cells[cell];
    const auto at = std::find(entries.begin(), entries.end(), index);
    if (at == entries.end()) return;
    *at = entries.back();
    entries.pop_back();
  });
}

void tvBodyGridQuery(TvBodyGridScratch& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  forEachCell(grid, cellRange(grid, x0, y0, x1, y1), [&](std::uint32_t cell) {
    for (const std::uint32_t index : grid.cells[cell]) {
      if (grid.stamp[index] == grid.currentStamp) continue;
      grid.stamp[index] = grid.currentStamp;
      grid.found.push_back(index);
    }
  });
}

void tvBodyGridNextStamp(TvBodyGridScratch& grid) {
  grid.currentStamp = static_cast<std::int32_t>(static_cast<std::uint32_t>(grid.currentStamp) + 1u);
  if (grid.currentStamp == 0) {
    std::fill(grid.stamp.begin(), grid.stamp.end(), 0);
    grid.currentStamp = 1;
  }
  grid.found.clear();
}

void tvBodyGridSortFoundByOrdinal(TvBodyGridScratch& grid) {
  std::sort(grid.found.begin(), grid.found.end(),
            [&](std::uint32_t a, std::uint32_t b) { return grid.ordinal[a] < grid.ordinal[b]; });
}
