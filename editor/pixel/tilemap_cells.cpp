// The tiles layer's tools on a tilemap document: pencil, eraser, tags, the
// repeating multi-tile stamp, flood fill, rectangles and the eyedropper; the
// rectangular cell selection, floating cells and the tile clipboard.
#include <algorithm>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

// 0 .. n-1 also for negative values, so a stamp's pattern repeats backwards too.
int wrap(int value, int n) { return ((value % n) + n) % n; }

}  // namespace

void TilemapDoc::setCell(int row, int column, int tileX, int tileY, int tag) {
  if (!inside(row, column)) return;
  set(row, column, {static_cast<int16_t>(tileX), static_cast<int16_t>(tileY), static_cast<uint8_t>(std::clamp(tag, 0, kMaxTag)), 1});
}

// Keeps the rule that a cell with a tag but no tile is stored as filled with tile (-1, -1). The
// tag is narrowed to a byte without clamping, so callers must pass one in range.
void TilemapDoc::setTag(int row, int column, int tag) {
  if (!inside(row, column)) return;
  TileCell cell = cellAt(row, column);
  if (!cell.filled) {
    if (tag == 0) return;
    set(row, column, {-1, -1, static_cast<uint8_t>(tag), 1});
    return;
  }
  // Taking the tag off a cell that has no tile leaves nothing in it, so it goes back to being
  // empty instead of staying filled.
  if (tag == 0 && cell.tileX < 0 && cell.tileY < 0) {
    set(row, column, kEmptyCell);
    return;
  }
  cell.tag = static_cast<uint8_t>(tag);
  set(row, column, cell);
}

void TilemapDoc::erase(int row, int column) { set(row, column, kEmptyCell); }

// Places the one tile of the brush block that falls on this cell when the block repeats from the
// origin. With brush {2, 1, 3, 2} and origin column 5, column 4 gives wrap(-1, 3) = 2 and so tile
// column 2 + 2 = 4. The cell's tag is kept.
void TilemapDoc::stamp(int row, int column, int originRow, int originColumn) {
  if (!inside(row, column)) return;
  if (paintTags) {
    setTag(row, column, tagBrush);
    return;
  }
  // A size of at least 1 keeps wrap from dividing by zero.
  const int width = std::max(brush[2], 1), height = std::max(brush[3], 1);
  const TileCell& current = cellAt(row, column);
  setCell(row, column, brush[0] + wrap(column - originColumn, width), brush[1] + wrap(row - originRow, height),
          current.filled ? current.tag : 0);
}

void TilemapDoc::fillRect(const CellRect& rect) {
  if (rect.empty()) return;
  // The map must have at least one row and one column, since clamp needs its upper bound not to
  // lie below 0. The clamped corner is also the pattern's origin, so a rectangle starting at row
  // -2 shows the brush's first row at row 0.
  const int row0 = std::clamp(rect.row0, 0, rows - 1), row1 = std::clamp(rect.row1, 0, rows - 1);
  const int column0 = std::clamp(rect.column0, 0, columns - 1), column1 = std::clamp(rect.column1, 0, columns - 1);
  for (int r = row0; r <= row1; ++r) {
    for (int c = column0; c <= column1; ++c) stamp(r, c, row0, column0);
  }
}

// An empty cell changes just the tool. A tag of 0 leaves the tag brush alone, so picking an
// untagged tile doesn't lose the chosen tag.
void TilemapDoc::pick(int row, int column) {
  if (!inside(row, column)) return;
  const TileCell& cell = cellAt(row, column);
  if (cell.filled) {
    brush[0] = cell.tileX;
    brush[1] = cell.tileY;
    brush[2] = brush[3] = 1;
    if (cell.tag != 0) tagBrush = cell.tag;
  }
  tool = kToolPencil;
}

// Fills the region joined to the cell through its four sides, using a stack instead of recursion
// so that a large map can't exhaust the call stack. It lays down the brush's first tile everywhere
// and does not repeat a larger block.
void TilemapDoc::bucket(int row, int column) {
  if (!inside(row, column)) return;
  // This has to be a copy: the start cell is overwritten first, and its neighbours are still
  // compared with what it held.
  const TileCell start = cellAt(row, column);
  const auto key = [](const TileCell& cell) {
    // Empty cells and cells with just a tag share the key (-1, -1), so a tile fill runs across
    // both.
    return cell.filled ? std::pair<int, int>(cell.tileX, cell.tileY) : std::pair<int, int>(-1, -1);
  };
  // A tag fill needs a filled cell to start from, and a tile fill stops if the region already
  // shows the brush's tile.
  if (paintTags ? !start.filled : key(start) == std::pair<int, int>(brush[0], brush[1])) return;
  const auto belongs = [&](const TileCell& cell) {
    // A tag fill follows equal tiles whatever tags they carry, so differently tagged cells of one
    // tile form one region.
    return paintTags ? cell.filled && cell.tileX == start.tileX && cell.tileY == start.tileY : key(cell) == key(start);
  };
  // Cells are tested as they are reached, so the stack holds only cells to fill.
  std::vector<uint8_t> visited(cells.size(), 0);
  std::vector<int32_t> stack;
  // Marking cells as visited means each is pushed at most once, so the stack never outgrows this
  // reservation.
  stack.reserve(cells.size());
  const int startIndex = row * columns + column;
  visited[static_cast<size_t>(startIndex)] = 1;
  stack.push_back(startIndex);
  const auto reach = [&](int r, int c) {
    const size_t at = static_cast<size_t>(r) * columns + c;
    if (visited[at]) return;
    visited[at] = 1;
    if (belongs(cells[at])) stack.push_back(static_cast<int32_t>(at));
  };
  while (!stack.empty()) {
    const int index = stack.back();
    stack.pop_back();
    // Undoes row * columns + column: with 6 columns, index 15 is row 2, column 3.
    const int r = index / columns, c = index % columns;
    const TileCell cell = cells[static_cast<size_t>(index)];
    if (paintTags) {
      setTag(r, c, tagBrush);
    } else {
      set(r, c, {static_cast<int16_t>(brush[0]), static_cast<int16_t>(brush[1]), cell.filled ? cell.tag : uint8_t{0}, 1});
    }
    if (r > 0) reach(r - 1, c);
    if (r + 1 < rows) reach(r + 1, c);
    if (c > 0) reach(r, c - 1);
    if (c + 1 < columns) reach(r, c + 1);
  }
}

void TilemapDoc::selectAll() {
  begin();
  // Floating cells are written down before the selection that outlines them is replaced, and
  // within the same begin and end.
  dropFloating();
  selection = {0, 0, rows - 1, columns - 1};
  ++viewGeneration;
  end();
}

void TilemapDoc::deselect() {
  begin();
  dropFloating();
  selection = CellRect{};
  ++viewGeneration;
  end();
}

// Moves the selected cells out of the map into the floating block and leaves empty cells behind.
// It does nothing if a block is already floating, which would otherwise be overwritten.
void TilemapDoc::lift() {
  if (selection.empty() || floating) return;
  // join tells whether it opened a step here; end is called only in that case, so a step begun by
  // the caller stays open.
  const bool opened = join();
  const int height = selection.row1 - selection.row0 + 1, width = selection.column1 - selection.column0 + 1;
  floatCells.assign(static_cast<size_t>(height) * width, kEmptyCell);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int mapRow = selection.row0 + r, mapColumn = selection.column0 + c;
      // Parts of the selection beyond the map stay empty in the block, which keeps its full
      // rectangular size.
      if (!inside(mapRow, mapColumn)) continue;
      floatCells[static_cast<size_t>(r) * width + c] = cellAt(mapRow, mapColumn);
      set(mapRow, mapColumn, kEmptyCell);
    }
  }
  floating = true;
  floatRow = selection.row0;
  floatColumn = selection.column0;
  floatRows = height;
  floatColumns = width;
  ++viewGeneration;
  if (opened) end();
}

// Only the block's position and the selection around it change; map cells are written when the
// block is dropped.
void TilemapDoc::moveFloating(int row, int column) {
  if (!floating) return;
  floatRow = row;
  floatColumn = column;
  selection = {row, column, row + floatRows - 1, column + floatColumns - 1};
  ++viewGeneration;
}

void TilemapDoc::dropFloating() {
  if (!floating) return;
  const bool opened = join();
  for (int r = 0; r < floatRows; ++r) {
    for (int c = 0; c < floatColumns; ++c) {
      const TileCell& cell = floatCells[static_cast<size_t>(r) * floatColumns + c];
      // Empty cells of the block are skipped, so the map shows through its holes instead of being
      // erased.
      if (cell.filled) set(floatRow + r, floatColumn + c, cell);
    }
  }
  clearFloating();
  ++viewGeneration;
  if (opened) end();
}

// The floating cells are discarded, and nothing is written back to the map here.
void TilemapDoc::cancelFloating() {
  begin();
  clearFloating();
  selection = CellRect{};
  ++viewGeneration;
  end();
}

void TilemapDoc::deleteSelection() {
  begin();
  if (floating) {
    // Floating cells are not in the map, so discarding the block is enough to delete them.
    clearFloating();
    ++viewGeneration;
  } else if (!selection.empty()) {
    for (int r = selection.row0; r <= selection.row1; ++r) {
      for (int c = selection.column0; c <= selection.column1; ++c) set(r, c, kEmptyCell);
    }
  }
  end();
}

bool TilemapDoc::copy() {
  TileClipboard& board = tileClipboard();
  // A floating block takes precedence because the map beneath the selection doesn't hold its
  // cells. The block is copied, so it goes on floating.
  if (floating) {
    board = {floatCells, floatRow, floatColumn, floatRows, floatColumns, true};
    return true;
  }
  if (selection.empty()) return false;
  const int height = selection.row1 - selection.row0 + 1, width = selection.column1 - selection.column0 + 1;
  std::vector<TileCell> block(static_cast<size_t>(height) * width, kEmptyCell);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      if (inside(selection.row0 + r, selection.column0 + c)) {
        block[static_cast<size_t>(r) * width + c] = cellAt(selection.row0 + r, selection.column0 + c);
      }
    }
  }
  board = {std::move(block), selection.row0, selection.column0, height, width, true};
  return true;
}

bool TilemapDoc::cut() {
  // The copy comes first because the cells are cleared below; with nothing to copy, no step is
  // begun.
  if (!copy()) return false;
  begin();
  if (floating) {
    clearFloating();
  } else {
    for (int r = selection.row0; r <= selection.row1; ++r) {
      for (int c = selection.column0; c <= selection.column1; ++c) set(r, c, kEmptyCell);
    }
  }
  selection = CellRect{};
  ++viewGeneration;
  end();
  return true;
}

bool TilemapDoc::paste() {
  const TileClipboard& board = tileClipboard();
  if (!board.full) return false;
  begin();
  // Must run before floatCells is replaced, or the earlier floating block would be lost. It leaves
  // the selection in place, so the new block appears at the old one's corner.
  dropFloating();
  const int row = selection.empty() ? 0 : selection.row0;
  const int column = selection.empty() ? 0 : selection.column0;
  floatCells = board.cells;
  floating = true;
  floatRow = row;
  floatColumn = column;
  floatRows = board.rows;
  floatColumns = board.columns;
  // The selection takes the size of the pasted block: 2 rows by 3 columns at (1, 2) gives {1, 2,
  // 2, 4}.
  selection = {row, column, row + board.rows - 1, column + board.columns - 1};
  ++viewGeneration;
  end();
  return true;
}

}  // namespace tvu::pixel
