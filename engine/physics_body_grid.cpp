// The body grid: layout, reset, insert, remove, queries over half-open rectangles and
// the question whether a query's cells changed.
#include "engine/physics_body_grid.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr std::int64_t kMaxBodyGridCells = 65536;
// Spread-out bodies get larger cells: a query then looks at fewer mostly empty cells.
constexpr std::int64_t kCellsPerBody = 4;
constexpr std::size_t kBitsPerWord = 64;
constexpr std::uint64_t kLastBit = std::uint64_t{1} << (kBitsPerWord - 1);
// A grid keeps a quarter of its extent of room on every side of the bodies it was
// built for: a few bodies leaving a crowd at rest rebuild it, which voids every memo,
// only now and then rather than every tick.
constexpr std::int64_t kRoomShare = 4;
constexpr std::int64_t kLowestOrigin = std::numeric_limits<std::int32_t>::min();
// Scanning a word costs about what placing one body costs in a sort.
constexpr std::size_t kWordsScannedPerBody = 4;
// Bits taken from a word of found bodies before asking whether it holds more.
constexpr std::size_t kTakenPerWord = 2;

// The column (or row) of a coordinate, clamped into the grid.
std::int64_t clampedBodyCell(std::int64_t coordinate, std::int64_t origin, std::int64_t cellSize, std::int64_t count) {
  if (coordinate < origin) return 0;
  return std::min((coordinate - origin) / cellSize, count - 1);
}

std::uint32_t cellOf(const TvBodyGrid& grid, std::int64_t x, std::int64_t y) {
  return static_cast<std::uint32_t>(clampedBodyCell(y, grid.originY, grid.cellSize, grid.rows) * grid.columns +
                                    clampedBodyCell(x, grid.originX, grid.cellSize, grid.columns));
}

std::int64_t ceilDivide(std::int64_t extent, std::int64_t cellSize) { return (extent + cellSize - 1) / cellSize; }

struct CellRange {
  std::int64_t column0, column1, row0, row1;
};

// The cells that can hold a body meeting the rectangle; false when there are none. A
// body at (x, y) of size (w, h) meets it when x0 < x + w, x < x1, y0 < y + h and
// y < y1: its corner lies above and left of (x1, y1) by at least one and below and
// right of (x0, y0) by less than its size, so less than the reach.
bool queryCells(const TvBodyGrid& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                CellRange* range) {
  const std::int64_t firstX = x0 - grid.reachX + 1, lastX = x1 - 1;
  const std::int64_t firstY = y0 - grid.reachY + 1, lastY = y1 - 1;
  if (firstX > lastX || firstY > lastY) return false;
  *range = {clampedBodyCell(firstX, grid.originX, grid.cellSize, grid.columns),
            clampedBodyCell(lastX, grid.originX, grid.cellSize, grid.columns),
            clampedBodyCell(firstY, grid.originY, grid.cellSize, grid.rows),
            clampedBodyCell(lastY, grid.originY, grid.cellSize, grid.rows)};
  return true;
}

}  // namespace

TvBodyGridLayout tvBodyGridLayout(std::int64_t cellSize, std::int64_t extentX, std::int64_t extentY,
                                  std::size_t bodyCount) {
  extentX = std::max<std::int64_t>(extentX, 1);
  extentY = std::max<std::int64_t>(extentY, 1);
  const std::int64_t enough =
      std::min(kMaxBodyGridCells, std::max<std::int64_t>(1, static_cast<std::int64_t>(bodyCount) * kCellsPerBody));
  TvBodyGridLayout layout{cellSize, ceilDivide(extentX, cellSize), ceilDivide(extentY, cellSize)};
  while (layout.columns * layout.rows > enough) {
    layout.cellSize *= 2;
    layout.columns = ceilDivide(extentX, layout.cellSize);
    layout.rows = ceilDivide(extentY, layout.cellSize);
  }
  return layout;
}

void tvBodyGridReset(TvBodyGrid& grid, const TvBodyGridLayout& layout, std::int64_t minX, std::int64_t minY,
                     std::int64_t maxX, std::int64_t maxY, std::uint64_t change) {
  for (const std::uint32_t cell : grid.usedCells) grid.cells[cell].clear();
  grid.usedCells.clear();
  grid.resetAt = change;
  grid.reachX = grid.reachY = 0;
  const std::int64_t size = layout.cellSize;
  std::int64_t originX = minX, originY = minY, columns = layout.columns, rows = layout.rows;
  const std::int64_t roomX = (columns + kRoomShare - 1) / kRoomShare, roomY = (rows + kRoomShare - 1) / kRoomShare;
  if ((columns + 2 * roomX) * (rows + 2 * roomY) <= kMaxBodyGridCells) {
    originX = std::max(minX - roomX * size, kLowestOrigin);
    originY = std::max(minY - roomY * size, kLowestOrigin);
    columns = ceilDivide(std::max<std::int64_t>(maxX, minX + 1) + roomX * size - originX, size);
    rows = ceilDivide(std::max<std::int64_t>(maxY, minY + 1) + roomY * size - originY, size);
  }
  // Positions are int32, so the extents stay below 2^34 and the size below 2^31.
  grid.cellSize = static_cast<std::int32_t>(size);
  grid.originX = static_cast<std::int32_t>(originX);
  grid.originY = static_cast<std::int32_t>(originY);
  grid.columns = static_cast<std::int32_t>(columns);
  grid.rows = static_cast<std::int32_t>(rows);
  const std::size_t cellCount = static_cast<std::size_t>(columns * rows);
  if (grid.cells.size() < cellCount) grid.cells.resize(cellCount);
  if (grid.cellChanged.size() < cellCount) grid.cellChanged.resize(cellCount);
}

bool tvBodyGridCovers(const TvBodyGrid& grid, std::int64_t minX, std::int64_t minY, std::int64_t maxX,
                      std::int64_t maxY) {
  const std::int64_t size = grid.cellSize;
  return minX >= grid.originX && minY >= grid.originY && maxX <= grid.originX + size * grid.columns &&
         maxY <= grid.originY + size * grid.rows;
}

void tvBodyGridInsert(TvBodyGrid& grid, const TvBodyGridEntry& entry, std::uint64_t change) {
  const std::uint32_t at = cellOf(grid, entry.x, entry.y);
  // A cell emptied by removals is still listed.
  if (grid.cellChanged[at] < grid.resetAt) grid.usedCells.push_back(at);
  grid.cells[at].push_back({entry.x, entry.y, entry.w, entry.h, entry.ordinal});
  grid.cellChanged[at] = change;
  grid.reachX = std::max<std::int64_t>(grid.reachX, entry.w);
  grid.reachY = std::max<std::int64_t>(grid.reachY, entry.h);
}

void tvBodyGridRemove(TvBodyGrid& grid, std::uint32_t ordinal, std::int64_t x, std::int64_t y, std::uint64_t change) {
  const std::uint32_t at = cellOf(grid, x, y);
  std::vector<TvBodyGridSpot>& entries = grid.cells[at];
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const TvBodyGridSpot& entry) { return entry.ordinal == ordinal; });
  if (found == entries.end()) return;
  *found = entries.back();
  entries.pop_back();
  grid.cellChanged[at] = change;
}

void tvBodyGridQuery(const TvBodyGrid& grid, TvBodyGridScratch& scratch, std::int64_t x0, std::int64_t y0,
                     std::int64_t x1, std::int64_t y1, std::uint32_t self) {
  CellRange range;
  if (!queryCells(grid, x0, y0, x1, y1, &range)) return;
  std::size_t count = scratch.foundCount;
  // The cells' entries lie apart on the heap: asking for all of them before reading
  // any lets their loads overlap instead of waiting on one cell after another.
  std::size_t listed = 0;
  for (std::int64_t row = range.row0; row <= range.row1; ++row) {
    for (std::int64_t column = range.column0; column <= range.column1; ++column) {
      const std::vector<TvBodyGridSpot>& entries = grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
      __builtin_prefetch(entries.data());
      listed += entries.size();
    }
  }
  if (scratch.found.size() < count + listed) scratch.found.resize(2 * (count + listed));
  // Every entry is written and only those that count are kept: no branch to mispredict.
  std::uint32_t* out = scratch.found.data();
  for (std::int64_t row = range.row0; row <= range.row1; ++row) {
    for (std::int64_t column = range.column0; column <= range.column1; ++column) {
      const std::vector<TvBodyGridSpot>& entries = grid.cells[static_cast<std::size_t>(row * grid.columns + column)];
      for (const TvBodyGridSpot& entry : entries) {
        out[count] = entry.ordinal;
        const bool meets = (x0 < std::int64_t{entry.x} + entry.w) & (entry.x < x1) &
                           (y0 < std::int64_t{entry.y} + entry.h) & (entry.y < y1);
        const bool kept = meets & (entry.ordinal != self);
        count += static_cast<std::size_t>(kept);
      }
    }
  }
  scratch.foundCount = count;
}

bool tvBodyGridUnchangedSince(const TvBodyGrid& grid, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                              std::int64_t y1, std::uint64_t seen) {
  CellRange range;
  if (!queryCells(grid, x0, y0, x1, y1, &range)) return true;
  std::uint64_t latest = 0;
  for (std::int64_t row = range.row0; row <= range.row1; ++row) {
    const std::uint64_t* changed = grid.cellChanged.data() + row * grid.columns;
    for (std::int64_t column = range.column0; column <= range.column1; ++column) {
      latest = std::max(latest, changed[column]);
    }
  }
  return latest <= seen;
}

void tvBodyGridFoundFor(TvBodyGridScratch& scratch, std::size_t childCount) {
  const std::size_t words = (childCount + kBitsPerWord - 1) / kBitsPerWord;
  if (scratch.foundBits.size() < words) scratch.foundBits.resize(words);
  scratch.foundCount = 0;
}

void tvBodyGridSortFound(TvBodyGridScratch& scratch) {
  if (scratch.foundCount == 0) return;
  std::uint32_t* found = scratch.found.data();
  std::uint64_t* bits = scratch.foundBits.data();
  const auto [lowest, highest] = std::minmax_element(found, found + scratch.foundCount);
  const std::size_t firstWord = *lowest / kBitsPerWord;
  const std::size_t lastWord = *highest / kBitsPerWord;
  if (lastWord - firstWord <= kWordsScannedPerBody * scratch.foundCount) {
    // Each set bit is one body (found twice under two wrap offsets, it is set once).
    // Most words hold at most two bodies: their bits are taken without asking whether
    // there are any (a missing one writes past the kept bodies and counts nothing), so
    // only a word of three or more takes a branch that may be mispredicted. Such a write
    // lands at most one past the number found: the last word holds a found body.
    if (scratch.found.size() < scratch.foundCount + kTakenPerWord) {
      scratch.found.resize(scratch.foundCount + kTakenPerWord);
      found = scratch.found.data();
    }
    for (std::size_t at = 0; at < scratch.foundCount; ++at) {
      bits[found[at] / kBitsPerWord] |= std::uint64_t{1} << (found[at] % kBitsPerWord);
    }
    std::size_t count = 0;
    for (std::size_t word = firstWord; word <= lastWord; ++word) {
      std::uint64_t set = bits[word];
      do {
        for (std::size_t taken = 0; taken < kTakenPerWord; ++taken) {
          found[count] = static_cast<std::uint32_t>(word * kBitsPerWord +
                                                    static_cast<std::size_t>(std::countr_zero(set | kLastBit)));
          count += static_cast<std::size_t>(set != 0);
          set &= set - 1;
        }
      } while (set != 0);
      bits[word] = 0;
    }
    scratch.foundCount = count;
    return;
  }
  std::sort(found, found + scratch.foundCount);
  // A body met under two wrap offsets was found twice.
  scratch.foundCount = static_cast<std::size_t>(std::unique(found, found + scratch.foundCount) - found);
}
