// The near query: a uniform grid over the entities' world positions, counting-sorted
// into cells at most once per tick, with the entities that move after the build kept
// in a short list that every query checks where they are now.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world.h"

namespace {

constexpr double kFirstCellSize = 32.0;
// The grid never has more cells than this; wider worlds get larger cells.
constexpr std::int64_t kMaxCells = 65536;
// Cells counted along one axis before the cell size is checked against kMaxCells.
constexpr double kMaxCellsPerAxis = 65537.0;
// Moved entities tracked after a build; one more and the next query rebuilds.
constexpr std::size_t kMaxDirty = 256;

// The cell holding a position given in cells from the origin: positions before the
// first cell fall into it, positions past the last into the last. Clamping happens
// in float64, so an infinite or huge reach never converts out of range.
std::int32_t clampedNearCell(double cells, std::int32_t count) {
  if (!(cells >= 0)) return 0;
  if (cells >= count) return count - 1;
  return static_cast<std::int32_t>(cells);
}

std::int32_t cellsAcross(double extent, double cellSize) {
  return static_cast<std::int32_t>(std::min(kMaxCellsPerAxis, extent / cellSize + 1));
}

}  // namespace

void World::_nearBuild() {
  TvNearGridScratch& grid = *nearScratch;
  for (const std::uint32_t index : grid.dirtyList) {
    if (index < grid.dirtyMark.size()) grid.dirtyMark[index] = 0;
  }
  grid.dirtyList.clear();
  grid.dirtyMark.resize(capacity, 0);
  grid.built = 1;
  grid.rawEntries.clear();
  grid.sorted.clear();
  grid.columns = grid.rows = 0;
  if (capacity <= 1) return;

  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -minX, maxY = -minX;
  for (std::uint32_t i = 1; i < capacity; ++i) {
    const TvEntityId id = slots[i].self;
    if (id.index == 0) continue;
    float x = 0, y = 0;
    worldPosition(id, &x, &y);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    grid.rawEntries.push_back({i, id.generation, x, y});
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  if (grid.rawEntries.empty()) return;

  grid.originX = minX;
  grid.originY = minY;
  const double extentX = static_cast<double>(maxX) - static_cast<double>(minX);
  const double extentY = static_cast<double>(maxY) - static_cast<double>(minY);
  grid.cellSize = kFirstCellSize;
  grid.columns = cellsAcross(extentX, grid.cellSize);
  grid.rows = cellsAcross(extentY, grid.cellSize);
  while (std::int64_t{grid.columns} * grid.rows > kMaxCells) {
    grid.cellSize *= 2;
    grid.columns = cellsAcross(extentX, grid.cellSize);
    grid.rows = cellsAcross(extentY, grid.cellSize);
  }

  // Counting sort: count per cell, running sums, then place in raw (index) order.
  const std::size_t cellCount = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
  grid.cellStart.assign(cellCount + 1, 0);
  grid.rawCells.resize(grid.rawEntries.size());
  for (std::size_t k = 0; k < grid.rawEntries.size(); ++k) {
    const TvNearEntry& entry = grid.rawEntries[k];
    const std::int32_t column = clampedNearCell((entry.x - grid.originX) / grid.cellSize, grid.columns);
    const std::int32_t row = clampedNearCell((entry.y - grid.originY) / grid.cellSize, grid.rows);
    const std::uint32_t cell = static_cast<std::uint32_t>(column + row * grid.columns);
    grid.rawCells[k] = cell;
    ++grid.cellStart[cell + 1];
  }
  for (std::size_t k = 0; k < cellCount; ++k) grid.cellStart[k + 1] += grid.cellStart[k];
  grid.cellCursor.assign(grid.cellStart.begin(), grid.cellStart.end() - 1);
  grid.sorted.resize(grid.rawEntries.size());
  for (std::size_t k = 0; k < grid.rawEntries.size(); ++k) {
    grid.sorted[grid.cellCursor[grid.rawCells[k]]++] = grid.rawEntries[k];
  }
}

void World::nearMoved(TvEntityId id) {
  TvNearGridScratch& grid = *nearScratch;
  if (id.index == 0 || grid.built == 0 || id.index >= capacity) return;
  grid.dirtyMark.resize(capacity, 0);
  for (TvEntityId node = id; node.index != 0; node = _dfsNext(node, id)) {
    if (grid.dirtyMark[node.index] != 0) continue;
    if (grid.dirtyList.size() >= kMaxDirty) {
      grid.built = 0;
      return;
    }
    grid.dirtyMark[node.index] = 1;
    grid.dirtyList.push_back(node.index);
  }
}

void World::near(double x, double y, double radius, const TvEntityQuery& query, std::vector<TvEntityId>& out) {
  const TvNearFilter matches = [](const World& world, TvEntityId id, const void* context) {
    return world.entityMatchesQuery(id, *static_cast<const TvEntityQuery*>(context));
  };
  near(x, y, radius, matches, &query, out);
}

void World::near(double x, double y, double radius, TvNearFilter filter, const void* context,
                 std::vector<TvEntityId>& out) {
  out.clear();
  if (!std::isfinite(x) || !std::isfinite(y) || !(radius >= 0)) return;
  TvNearGridScratch& grid = *nearScratch;
  if (grid.built == 0) _nearBuild();
  grid.results.clear();

  const double radiusSquared = radius * radius;
  const auto distanceSquaredTo = [&](double atX, double atY) {
    const double dx = atX - x;
    const double dy = atY - y;
    return dx * dx + dy * dy;
  };
  const auto consider = [&](TvEntityId id, double distanceSquared) {
    if (radiusSquared >= distanceSquared && (!filter || filter(*this, id, context))) {
      grid.results.push_back({distanceSquared, id});
    }
  };

  if (grid.columns > 0) {
    // One cell wider than the radius on every side.
    const double cell = grid.cellSize;
    const std::int32_t firstColumn = clampedNearCell((x - radius - cell - grid.originX) / cell, grid.columns);
    const std::int32_t lastColumn = clampedNearCell((x + radius + cell - grid.originX) / cell, grid.columns);
    const std::int32_t firstRow = clampedNearCell((y - radius - cell - grid.originY) / cell, grid.rows);
    const std::int32_t lastRow = clampedNearCell((y + radius + cell - grid.originY) / cell, grid.rows);
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
      const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
      const std::uint32_t begin = grid.cellStart[rowStart + static_cast<std::size_t>(firstColumn)];
      const std::uint32_t end = grid.cellStart[rowStart + static_cast<std::size_t>(lastColumn) + 1];
      for (std::uint32_t k = begin; k < end; ++k) {
        const TvNearEntry& entry = grid.sorted[k];
        // Distance first: most entries of the window lie outside the radius, and the
        // checks below read the slot tables out of order.
        const double distanceSquared = distanceSquaredTo(entry.x, entry.y);
        if (!(radiusSquared >= distanceSquared) || grid.dirtyMark[entry.index] != 0) continue;
        const TvEntityId id{entry.index, entry.generation};
        if (slots[entry.index].self != id) continue;
        consider(id, distanceSquared);
      }
    }
  }

  for (const std::uint32_t index : grid.dirtyList) {
    if (!slotInUse(index)) continue;
    const TvEntityId id = slots[index].self;
    float atX = 0, atY = 0;
    worldPosition(id, &atX, &atY);
    if (!std::isfinite(atX) || !std::isfinite(atY)) continue;
    consider(id, distanceSquaredTo(atX, atY));
  }

  std::sort(grid.results.begin(), grid.results.end(), [](const TvNearResult& a, const TvNearResult& b) {
    if (a.distanceSquared != b.distanceSquared) return a.distanceSquared < b.distanceSquared;
    return a.id.index < b.id.index;
  });
  out.reserve(grid.results.size());
  for (const TvNearResult& result : grid.results) out.push_back(result.id);
}
