// The body grid: reset, insert, remove and queries over half-open rectangles.
#include "engine/physics_body_grid.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::int64_t kMaxBodyGridCells = 65536;
// Spread-out bodies get larger cells: a query then looks at fewer mostly empty cells.
constexpr std::int64_t kCellsPerBody = 4;
constexpr std::size_t kBitsPerWord = 64;
constexpr std::uint64_t kLastBit = std::uint64_t{1} << (kBitsPerWord - 1);
// Scanning a word costs about what placing one body costs in a sort.
constexpr std::size_t kWordsScannedPerBody = 4;

// The column (or row) of a coordinate, clamped into the grid.
std::int64_t clampedCell(std::int64_t coordinate, std::int64_t origin, std::int64_t cellSize, std::int64_t count) {
  if (coordinate < origin) return 0;
  return std::min((coordinate - origin) / cellSize, count - 1);
}

std::uint32_t cellOf(const TvBodyGridScratch& grid, std::int64_t x, std::int64_t y) {
  return static_cast<std::uint32_t>(clampedCell(y, grid.originY, grid.cellSize, grid.rows) * grid.columns +
                                    clampedCell(x, grid.originX, grid.cellSize, grid.columns));
}

std::int64_t ceilDivide(std::int64_t extent, std::int64_t cellSize) { return (extent + cellSize - 1) / cellSize; }

}  // namespace

void tvBodyGridReset(TvBodyGridScratch& grid, std::int32_t cellSize, std::int64_t minX, std::int64_t minY,
                     std::int64_t maxX, std::int64_t maxY, std::uint32_t slotCount, std::size_t bodyCount,
                     std::uint32_t childCount) {
  for (const std::uint32_t cell : grid.usedCells) grid.cells[cell].clear();
  grid.usedCells.clear();
  grid.reachX = grid.reachY = 0;
  const std::int64_t extentX = std::max<std::int64_t>(maxX - minX, 1);
  const std::int64_t extentY = std::max<std::int64_t>(maxY - minY, 1);
  std::int64_t size = cellSize;
  std::int64_t columns = ceilDivide(extentX, size);
  std::int64_t rows = ceilDivide(extentY, size);
  const std::int64_t enough =
      std::min(kMaxBodyGridCells, std::max<std::int64_t>(1, static_cast<std::int64_t>(bodyCount) * kCellsPerBody));
  while (columns * rows > enough) {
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
  const std::size_t words = (std::size_t{childCount} + kBitsPerWord - 1) / kBitsPerWord;
  if (grid.foundBits.size() < words) grid.foundBits.resize(words);
  // Every bit of every word has an entry, so reading one for an empty word is safe.
  if (grid.slotOfOrdinal.size() < words * kBitsPerWord) grid.slotOfOrdinal.resize(words * kBitsPerWord);
}

void tvBodyGridInsert(TvBodyGridScratch& grid, const TvBodyGridEntry& entry) {
  std::vector<TvBodyGridEntry>& cell = grid.cells[cellOf(grid, entry.x, entry.y)];
  if (cell.empty()) grid.usedCells.push_back(cellOf(grid, entry.x, entry.y));
  cell.push_back(entry);
  grid.reachX = std::max<std::int64_t>(grid.reachX, entry.w);
  grid.reachY = std::max<std::int64_t>(grid.reachY, entry.h);
}

void tvBodyGridRemove(TvBodyGridScratch& grid, std::uint32_t index, std::int64_t x, std::int64_t y) {
  std::vector<TvBodyGridEntry>& entries = grid.cells[cellOf(grid, x, y)];
  const auto at = std::find_if(entries.begin(), entries.end(),
                               [&](const TvBodyGridEntry& entry) { return entry.index == index; });
  if (at == entries.end()) return;
  *at = entries.back();
  entries.pop_back();
}

void tvBodyGridQuery(TvBodyGridScratch& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                     std::uint32_t self, std::uint32_t mask) {
  // A body at (x, y) of size (w, h) meets the rectangle when x0 < x + w, x < x1,
  // y0 < y + h and y < y1: its corner lies above and left of (x1, y1) by at least one
  // and below and right of (x0, y0) by less than its size, so less than the reach.
  const std::int64_t firstX = x0 - grid.reachX + 1, lastX = x1 - 1;
  const std::int64_t firstY = y0 - grid.reachY + 1, lastY = y1 - 1;
  if (firstX > lastX || firstY > lastY) return;
  const std::int64_t column0 = clampedCell(firstX, grid.originX, grid.cellSize, grid.columns);
  const std::int64_t column1 = clampedCell(lastX, grid.originX, grid.cellSize, grid.columns);
  const std::int64_t row0 = clampedCell(firstY, grid.originY, grid.cellSize, grid.rows);
  const std::int64_t row1 = clampedCell(lastY, grid.originY, grid.cellSize, grid.rows);
  std::size_t count = grid.foundCount;
  for (std::int64_t row = row0; row <= row1; ++row) {
    for (std::int64_t column = column0; column <= column1; ++column) {
      const std::vector<TvBodyGridEntry>& entries = grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
      if (grid.found.size() < count + entries.size()) grid.found.resize(2 * (count + entries.size()));
      // Every entry is written and only those that count are kept: no branch to mispredict.
      std::uint64_t* out = grid.found.data();
      std::uint64_t* bits = grid.foundBits.data();
      for (const TvBodyGridEntry& entry : entries) {
        out[count] = std::uint64_t{entry.ordinal} << 32 | entry.index;
        const bool meets = (x0 < std::int64_t{entry.x} + entry.w) & (entry.x < x1) &
                           (y0 < std::int64_t{entry.y} + entry.h) & (entry.y < y1);
        const bool kept = meets & ((mask & entry.layerBit) != 0) & (entry.index != self);
        count += static_cast<std::size_t>(kept);
        bits[entry.ordinal / kBitsPerWord] |= std::uint64_t{kept} << (entry.ordinal % kBitsPerWord);
      }
    }
  }
  grid.foundCount = count;
}

void tvBodyGridSortFoundByOrdinal(TvBodyGridScratch& grid) {
  if (grid.foundCount == 0) return;
  std::uint64_t* found = grid.found.data();
  std::uint64_t* bits = grid.foundBits.data();
  std::uint64_t lowest = found[0], highest = found[0];
  for (std::size_t at = 1; at < grid.foundCount; ++at) {
    lowest = std::min(lowest, found[at]);
    highest = std::max(highest, found[at]);
  }
  const std::size_t firstWord = (lowest >> 32) / kBitsPerWord;
  const std::size_t lastWord = (highest >> 32) / kBitsPerWord;
  if (lastWord - firstWord <= kWordsScannedPerBody * grid.foundCount) {
    // Each set bit is one body (found twice under two wrap offsets, it is set once).
    std::size_t count = 0;
    for (std::size_t word = firstWord; word <= lastWord; ++word) {
      // Most words hold no body or one: the first bit is taken without asking whether
      // there is one (an empty word writes past the kept bodies and counts nothing),
      // so only a word of two or more bodies takes a branch that may be mispredicted.
      std::uint64_t set = bits[word];
      do {
        const std::uint64_t ordinal =
            word * kBitsPerWord + static_cast<std::uint64_t>(std::countr_zero(set | kLastBit));
        found[count] = ordinal << 32 | grid.slotOfOrdinal[ordinal];
        count += static_cast<std::size_t>(set != 0);
        set &= set - 1;
      } while (set != 0);
      bits[word] = 0;
    }
    grid.foundCount = count;
    return;
  }
  for (std::size_t at = 0; at < grid.foundCount; ++at) bits[(found[at] >> 32) / kBitsPerWord] = 0;
  std::sort(found, found + grid.foundCount);
  // A body met under two wrap offsets was found twice, with the same number.
  grid.foundCount = static_cast<std::size_t>(std::unique(found, found + grid.foundCount) - found);
}
