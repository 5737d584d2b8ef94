// The tilemap edit bracket: cell and thing writes recorded once per cell per
// flush, operations applied and inverted, steps undone and redone with their
// selection and floating state, the undo budget, and anchored resizing.
#include <algorithm>

#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

constexpr int kAnchorCount = 9;

// Counts only the four lists of cell and thing records, each at its fixed record size. Text held
// by the things is not added, and an operation that changes a name, a kind or a property counts as
// zero, so the sum is a measure for the budget and not exact memory use.
size_t opBytes(const TileOp& op) {
  return (op.cells.size() + op.lostCells.size()) * sizeof(CellChange) +
         (op.thingChanges.size() + op.lostThings.size()) * sizeof(ThingChange);
}

size_t stepSize(const TilemapDoc::Step& step) {
  size_t bytes = 0;
  for (const TileOp& op : step.ops) bytes += opBytes(op);
  return bytes;
}

// Keeps only the after side, because putThings wants the state to write. A removal needs no path
// of its own: its after is a thing with an empty name, which stands for no thing in operations.
std::vector<PlacedThing> afterThings(const std::vector<ThingChange>& changes) {
  std::vector<PlacedThing> writes;
  writes.reserve(changes.size());
  for (const ThingChange& change : changes) writes.push_back({change.row, change.column, change.after});
  return writes;
}

// Orders by row, then by column, so (1, 9) comes before (2, 0). Both the flush and the resize sort
// with it, which makes a recorded operation independent of the order the cells were touched in.
bool thingLess(const ThingChange& a, const ThingChange& b) { return std::pair(a.row, a.column) < std::pair(b.row, b.column); }

}  // namespace

// Swaps each before and after pair and walks the changes backwards. The reversal matters if one
// cell is listed twice: A to B, then B to C must end at A when inverted. lostCells is left as it
// is, because apply reads its before side whenever a resize grows over those cells. lostThings is
// swapped, because apply writes its after side in both directions.
TileOp TileOp::inverse() const {
  TileOp op = *this;
  for (CellChange& change : op.cells) std::swap(change.before, change.after);
  std::reverse(op.cells.begin(), op.cells.end());
  std::swap(op.fromRows, op.toRows);
  std::swap(op.fromColumns, op.toColumns);
  std::swap(op.fromCellWidth, op.toCellWidth);
  std::swap(op.fromCellHeight, op.toCellHeight);
  for (ThingChange& change : op.lostThings) std::swap(change.before, change.after);
  std::swap(op.fromName, op.toName);
  for (ThingChange& change : op.thingChanges) std::swap(change.before, change.after);
  std::reverse(op.thingChanges.begin(), op.thingChanges.end());
  std::swap(op.fromKind, op.toKind);
  std::swap(op.fromJson, op.toJson);
  std::swap(op.had, op.has);
  return op;
}

// The floating block is not described by operations. Steps keep whole copies of it from before and
// after the edit, and restore puts one of them back.
FloatState TilemapDoc::floatState() const { return {floatCells, floatRow, floatColumn, floatRows, floatColumns, floating}; }

void TilemapDoc::setFloatState(const FloatState& state) {
  floatCells = state.cells;
  floatRow = state.row;
  floatColumn = state.column;
  floatRows = state.rows;
  floatColumns = state.columns;
  floating = state.floating;
}

void TilemapDoc::clearFloating() { setFloatState(FloatState{}); }

// True when this call opened the bracket, false when it joined one already open. The caller can
// tell from it whether closing the bracket falls to it.
bool TilemapDoc::join() {
  if (editing) return false;
  begin();
  return true;
}

// Takes the snapshots that undo and cancel return to. A second call inside an open bracket does
// nothing, so the first snapshot stands. Calls are not counted: the first end() closes the bracket
// however often begin() ran.
void TilemapDoc::begin() {
  if (editing) return;
  step = Step{};
  step.selectionBefore = selection;
  step.floatBefore = floatState();
  step.thingSelectionBefore = thingSelection;
  touched.clear();
  pendingThings.clear();
  pendingIndex.clear();
  // One slot per cell, -1 while the cell has not been written since the last flush, otherwise its
  // place in touched.
  touchedIndex.assign(cells.size(), -1);
  editing = true;
}

// Writes outside the map and writes that change nothing are dropped. Outside a bracket the cell
// still changes, but nothing is recorded and there is no way to undo it.
void TilemapDoc::set(int row, int column, const TileCell& cell) {
  if (!inside(row, column)) return;
  const size_t index = static_cast<size_t>(row) * columns + column;
  if (cells[index] == cell) return;
  if (editing) {
    int32_t& at = touchedIndex[index];
    if (at < 0) {
      // The first write to a cell keeps the old value as before, and later writes replace only
      // after. A stroke that takes a cell from A to B to C is thus one record, A to C.
      at = static_cast<int32_t>(touched.size());
      touched.push_back({static_cast<uint32_t>(index), cells[index], cell});
    } else {
      touched[static_cast<size_t>(at)].after = cell;
    }
  }
  cells[index] = cell;
  ++viewGeneration;
}

// Turns the pending cell and thing writes into at most two operations, cells first. It has to run
// before the map changes size, since the stored indexes are split into row and column with the
// current width.
void TilemapDoc::flush() {
  TileOp cellOp;
  cellOp.type = TileOp::kCells;
  cellOp.cells.reserve(touched.size());
  const uint32_t width = static_cast<uint32_t>(columns);
  for (const Touched& record : touched) {
    // A cell written and then written back, A to B to A, leaves no change.
    if (record.before == record.after) continue;
    // With 16 columns, index 37 gives row 37 / 16 = 2 and column 37 - 2 * 16 = 5.
    const uint32_t row = record.index / width;
    cellOp.cells.push_back({static_cast<int32_t>(row), static_cast<int32_t>(record.index - row * width), record.before,
                            record.after});
  }
  // Only the touched cells have an index to forget: property and kind edits
  // flush once each, and a pass over the whole map each time would add up.
  for (const Touched& record : touched) {
    if (record.index < touchedIndex.size()) touchedIndex[record.index] = -1;
  }
  touched.clear();
  if (!cellOp.cells.empty()) step.ops.push_back(std::move(cellOp));
  std::stable_sort(pendingThings.begin(), pendingThings.end(), thingLess);
  TileOp thingOp;
  thingOp.type = TileOp::kThings;
  for (ThingChange& change : pendingThings) {
    if (!(change.before == change.after)) thingOp.thingChanges.push_back(std::move(change));
  }
  pendingThings.clear();
  // pendingIndex goes together with pendingThings, whose entries have just been moved out or
  // dropped.
  pendingIndex.clear();
  if (!thingOp.thingChanges.empty()) step.ops.push_back(std::move(thingOp));
}

// Files the finished step and forgets the redo list. A step with no operation, the same selection
// and the same floating block is discarded, and the redo list then survives. A change of the thing
// selection alone is not enough to make a step.
void TilemapDoc::record() {
  const bool changed = !step.ops.empty() || !(step.floatAfter == step.floatBefore);
  if (step.ops.empty() && step.selectionAfter == step.selectionBefore && step.floatAfter == step.floatBefore) return;
  // A step that only moves the selection can be undone but does not count as a change of the
  // document.
  if (changed) ++generation;
  undoSteps.push_back(std::move(step));
  redoSteps.clear();
  // Drop the oldest steps beyond the budget; the newest always stays.
  size_t total = 0;
  for (const Step& kept : undoSteps) total += stepSize(kept);
  // The sizes are summed once and the steps to drop are counted from the oldest. With a budget of
  // 100 and steps of 40, 30 and 50 the total is 120; dropping the first leaves 80, so one step
  // goes. A single step larger than the budget is kept.
  size_t dropped = 0;
  while (total > kTileUndoBudget && undoSteps.size() - dropped > 1) total -= stepSize(undoSteps[dropped++]);
  undoSteps.erase(undoSteps.begin(), undoSteps.begin() + static_cast<std::ptrdiff_t>(dropped));
}

// Flushes first so that the last writes are in the step, then takes the after snapshots. Calling
// it with no bracket open does nothing.
void TilemapDoc::end() {
  if (!editing) return;
  flush();
  editing = false;
  step.selectionAfter = selection;
  step.floatAfter = floatState();
  step.thingSelectionAfter = thingSelection;
  const uint8_t kind = step.kind;
  if (kind == kStepPlace || kind == kStepReplaceThing || kind == kStepRemoveThings || kind == kStepCutThings ||
      kind == kStepDropThings) {
    // For these kinds the count is the number of cells whose thing changed, added over all
    // operations. A move of one thing within such a step counts two, the cell left and the cell
    // reached.
    int32_t count = 0;
    for (const TileOp& op : step.ops) {
      if (op.type == TileOp::kThings) count += static_cast<int32_t>(op.thingChanges.size());
    }
    step.count = count;
  }
  record();
  step = Step{};
}

// Takes back everything done since begin() and records nothing, so both the undo and redo lists
// stay as they were. The flush is needed because only writes that have become operations can be
// inverted.
void TilemapDoc::cancel() {
  if (!editing) return;
  flush();
  editing = false;
  // The step is moved out and the bracket closed before replaying, so the inverse writes run
  // outside any edit.
  const Step undone = std::move(step);
  step = Step{};
  restore(undone, false);
}

// Carries out one operation, for a first run as well as for undo and redo. False means it did not
// fit the current document; the cases check before they write, so a refused operation leaves the
// data and both counters alone.
bool TilemapDoc::apply(const TileOp& op) {
  switch (op.type) {
    case TileOp::kCells:
      // All positions are checked before the first write, so one bad position cannot leave the
      // operation half done.
      for (const CellChange& change : op.cells) {
        if (!inside(change.row, change.column)) return false;
      }
      for (const CellChange& change : op.cells) cells[static_cast<size_t>(change.row) * columns + change.column] = change.after;
      break;
    case TileOp::kResize: {
      // The operation must start from the size the map has now, since its lost cells were recorded
      // against that size.
      if (op.fromRows != rows || op.fromColumns != columns || op.toRows < 1 || op.toRows > kMaxMapSide ||
          op.toColumns < 1 || op.toColumns > kMaxMapSide || op.toCellWidth < 1 || op.toCellHeight < 1) {
        return false;
      }
      // The grid is rebuilt because cells are stored row by row, and a new width moves the index
      // of every cell below the first row. The part common to both sizes is copied.
      std::vector<TileCell> grid(static_cast<size_t>(op.toRows) * op.toColumns, kEmptyCell);
      for (int r = 0; r < std::min(rows, op.toRows); ++r) {
        for (int c = 0; c < std::min(columns, op.toColumns); ++c) {
          grid[static_cast<size_t>(r) * op.toColumns + c] = cellAt(r, c);
        }
      }
      // Growing back fills in what the shrink cut off. Going from 4x4 to 2x2 records cell (3, 1)
      // as lost; on the way back it lies inside the new size and beyond the old one, so its before
      // value returns. On the shrink itself the same cell is outside the new size and is skipped.
      for (const CellChange& lost : op.lostCells) {
        const bool inNew = lost.row >= 0 && lost.row < op.toRows && lost.column >= 0 && lost.column < op.toColumns;
        if (inNew && (lost.row >= rows || lost.column >= columns)) {
          grid[static_cast<size_t>(lost.row) * op.toColumns + lost.column] = lost.before;
        }
      }
      cells = std::move(grid);
      rows = op.toRows;
      columns = op.toColumns;
      cellWidth = op.toCellWidth;
      cellHeight = op.toCellHeight;
      // The old slots were numbered with the old width, so inside a bracket they are made anew for
      // the new size.
      if (editing) touchedIndex.assign(cells.size(), -1);
      // Shrinking writes empty things here, which removes those cut off. The inverse carries the
      // things themselves and puts them back, after rows and columns have been set.
      putThings(afterThings(op.lostThings));
      pruneThingSel();
      break;
    }
    case TileOp::kTilesetName:
      if (op.fromName != image) return false;
      image = op.toName;
      break;
    case TileOp::kThings:
      putThings(afterThings(op.thingChanges));
      pruneThingSel();
      break;
    // An empty fromKind name means insert, an empty toKind name means remove, and two names mean
    // replace. Inverting swaps them, so an insert becomes a removal at the same index. Inserting
    // may use the index just past the end; the other two need an existing kind equal to fromKind.
    case TileOp::kKind: {
      const int count = static_cast<int>(kinds.size());
      if (op.kindIndex < 0 || op.kindIndex > count || (op.fromKind.name.empty() && op.toKind.name.empty())) return false;
      const auto at = kinds.begin() + op.kindIndex;
      if (op.fromKind.name.empty()) {
        kinds.insert(at, op.toKind);
      } else {
        if (op.kindIndex >= count || !(*at == op.fromKind)) return false;
        if (op.toKind.name.empty()) {
          kinds.erase(at);
        } else {
          *at = op.toKind;
        }
      }
      break;
    }
    case TileOp::kProperty: {
      const TileThing* current = thingAt(op.row, op.column);
      if (current == nullptr || op.key.empty()) return false;
      TileProp read;
      // The value goes into the file as it stands, so it must be one JSON value.
      if (op.has && (!wellFormed(op.toJson) || !TileProp::read(op.key, op.toJson, &read))) return false;
      // Works on a copy and hands it to putThing, since current points into the document's own
      // things.
      TileThing changed = *current;
      auto same = std::find_if(changed.props.begin(), changed.props.end(), [&](const TileProp& p) { return p.key == op.key; });
      if (op.has) {
        if (same != changed.props.end()) {
          *same = std::move(read);
        } else {
          // A new key goes before the first greater one, so sorted properties stay sorted: adding
          // "b" to "a" and "c" puts it between them. An existing key is replaced in its place.
          auto after = std::find_if(changed.props.begin(), changed.props.end(), [&](const TileProp& p) { return p.key > op.key; });
          changed.props.insert(after, std::move(read));
        }
      } else if (same != changed.props.end()) {
        changed.props.erase(same);
      }
      putThing(op.row, op.column, changed);
      break;
    }
    default:
      return false;
  }
  ++generation;
  ++viewGeneration;
  return true;
}

// Redo applies the operations in order; undo applies their inverses from last to first, as each
// one expects the state the later ones started from. Selections and the floating block are set
// afterwards, because applying operations prunes the thing selection.
void TilemapDoc::restore(const Step& replayed, bool redo) {
  if (redo) {
    for (const TileOp& op : replayed.ops) apply(op);
  } else {
    for (auto op = replayed.ops.rbegin(); op != replayed.ops.rend(); ++op) apply(op->inverse());
  }
  selection = redo ? replayed.selectionAfter : replayed.selectionBefore;
  setFloatState(redo ? replayed.floatAfter : replayed.floatBefore);
  thingSelection = redo ? replayed.thingSelectionAfter : replayed.thingSelectionBefore;
  pruneThingSel();
  ++viewGeneration;
}

// Refused while a bracket is open, since the step being built describes changes on top of the
// current state. The step itself is not altered, so the same record serves for redo.
bool TilemapDoc::undo() {
  if (editing || undoSteps.empty()) return false;
  Step last = std::move(undoSteps.back());
  undoSteps.pop_back();
  restore(last, false);
  redoSteps.push_back(std::move(last));
  // Raised here as well, so that a step holding only a selection or a floating block also moves
  // the counter.
  ++generation;
  return true;
}

// Mirrors undo(). No trimming is needed, as the step was weighed against the budget when it was
// recorded.
bool TilemapDoc::redo() {
  if (editing || redoSteps.empty()) return false;
  Step last = std::move(redoSteps.back());
  redoSteps.pop_back();
  restore(last, true);
  undoSteps.push_back(std::move(last));
  ++generation;
  return true;
}

// Describes the step that undo, or redo, would take next. Each output may be null. With an empty
// list the kind and count are 0 and the key is empty.
void TilemapDoc::undoWhat(bool redo, uint8_t* kind, unsigned* count, std::string* key) const {
  const std::vector<Step>& list = redo ? redoSteps : undoSteps;
  const Step* last = list.empty() ? nullptr : &list.back();
  if (kind) *kind = last ? last->kind : 0;
  if (count) *count = last ? static_cast<unsigned>(last->count) : 0;
  if (key) *key = last ? last->key : std::string();
}

size_t TilemapDoc::stepBytes() const {
  size_t bytes = 0;
  for (const Step& kept : undoSteps) bytes += stepSize(kept);
  return bytes;
}

// Runs inside an open bracket and records up to four operations: grow to a size that holds both
// the old and new map, move the cells, move the things, then cut to the final size. When the
// anchor causes no shift, one resize does it all.
void TilemapDoc::pushResize(int newRows, int newColumns, int newCellWidth, int newCellHeight, int anchor) {
  if (anchor < 0 || anchor >= kAnchorCount) anchor = 0;
  const int oldRows = rows, oldColumns = columns;
  // Anchors number a 3x3 grid row by row: 5 gives horizontal 2 and vertical 1, the right edge at
  // middle height. The centre shift rounds toward zero, so 10 to 15 columns shifts by 2 and 15 to
  // 10 shifts by -2.
  const int horizontal = anchor % 3, vertical = anchor / 3;
  const int dx = horizontal == 0 ? 0 : horizontal == 1 ? (newColumns - oldColumns) / 2 : newColumns - oldColumns;
  const int dy = vertical == 0 ? 0 : vertical == 1 ? (newRows - oldRows) / 2 : newRows - oldRows;
  // Reads the map's size at the moment of each call, so the final cut starts from the enlarged
  // map. Cells and things beyond the target size are noted, because apply drops them and undo
  // needs them back.
  const auto resizeOp = [&](int toRows, int toColumns, int toWidth, int toHeight) {
    TileOp op;
    op.type = TileOp::kResize;
    op.fromRows = rows;
    op.fromColumns = columns;
    op.fromCellWidth = cellWidth;
    op.fromCellHeight = cellHeight;
    op.toRows = toRows;
    op.toColumns = toColumns;
    op.toCellWidth = toWidth;
    op.toCellHeight = toHeight;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if ((r >= toRows || c >= toColumns) && !(cellAt(r, c) == kEmptyCell)) op.lostCells.push_back({r, c, cellAt(r, c), kEmptyCell});
      }
    }
    for (const PlacedThing& placed : things) {
      if (placed.row < 0 || placed.row >= toRows || placed.column < 0 || placed.column >= toColumns) {
        op.lostThings.push_back({placed.row, placed.column, placed.thing, TileThing{}});
      }
    }
    return op;
  };
  // Pending writes are flushed first so that they stand before this operation in the step.
  // Applying at once lets the next operation be built from the result.
  const auto pushOp = [&](TileOp op) {
    flush();
    apply(op);
    step.ops.push_back(std::move(op));
  };
  if (dx != 0 || dy != 0) {
    const int bigRows = std::max(newRows, oldRows), bigColumns = std::max(newColumns, oldColumns);
    if (bigRows != rows || bigColumns != columns) pushOp(resizeOp(bigRows, bigColumns, cellWidth, cellHeight));
    std::vector<TileCell> moved(static_cast<size_t>(bigRows) * bigColumns, kEmptyCell);
    for (int r = 0; r < oldRows; ++r) {
      for (int c = 0; c < oldColumns; ++c) {
        const int nr = r + dy, nc = c + dx;
        // Cells that would land outside the new size are left out here, so the final cut has no
        // moved cells to lose. The index uses the enlarged width, which is the map's width at this
        // point.
        if (nr >= 0 && nr < newRows && nc >= 0 && nc < newColumns) moved[static_cast<size_t>(nr) * bigColumns + nc] = cellAt(r, c);
      }
    }
    TileOp cellOp;
    cellOp.type = TileOp::kCells;
    for (int r = 0; r < bigRows; ++r) {
      for (int c = 0; c < bigColumns; ++c) {
        const TileCell& after = moved[static_cast<size_t>(r) * bigColumns + c];
        if (!(cellAt(r, c) == after)) cellOp.cells.push_back({r, c, cellAt(r, c), after});
      }
    }
    if (!cellOp.cells.empty()) pushOp(std::move(cellOp));
    // Every cell a moved thing leaves or reaches, with the thing there now as before.
    std::vector<ThingChange> changes;
    // Returns the one record for a cell, making it on first use with the present thing on both
    // sides. The reference is good only until the next call, which may grow the list.
    const auto recordOf = [&](int r, int c) -> ThingChange& {
      for (ThingChange& change : changes) {
        if (change.row == r && change.column == c) return change;
      }
      const TileThing* there = thingAt(r, c);
      changes.push_back({r, c, there ? *there : TileThing{}, there ? *there : TileThing{}});
      return changes.back();
    };
    std::vector<PlacedThing> movers;
    for (const PlacedThing& placed : things) {
      if (placed.row >= 0 && placed.row < oldRows && placed.column >= 0 && placed.column < oldColumns) movers.push_back(placed);
    }
    // All old cells are emptied before any thing is placed. With things at (0, 0) and (0, 1)
    // moving right by one, clearing (0, 1) after the first had landed there would lose it.
    for (const PlacedThing& placed : movers) recordOf(placed.row, placed.column).after = TileThing{};
    for (const PlacedThing& placed : movers) {
      const int nr = placed.row + dy, nc = placed.column + dx;
      if (nr >= 0 && nr < newRows && nc >= 0 && nc < newColumns) recordOf(nr, nc).after = placed.thing;
    }
    TileOp thingOp;
    thingOp.type = TileOp::kThings;
    for (ThingChange& change : changes) {
      if (!(change.before == change.after)) thingOp.thingChanges.push_back(std::move(change));
    }
    std::sort(thingOp.thingChanges.begin(), thingOp.thingChanges.end(), thingLess);
    if (!thingOp.thingChanges.empty()) pushOp(std::move(thingOp));
  }
  if (newRows != rows || newColumns != columns || newCellWidth != cellWidth || newCellHeight != cellHeight) {
    pushOp(resizeOp(newRows, newColumns, newCellWidth, newCellHeight));
  }
}

void TilemapDoc::resize(int newRows, int newColumns, int newCellWidth, int newCellHeight) {
  resizeAnchored(newRows, newColumns, newCellWidth, newCellHeight, 0);
}

// Sizes are brought into range first, and a request that then changes nothing makes no step and
// leaves the floating block floating.
void TilemapDoc::resizeAnchored(int newRows, int newColumns, int newCellWidth, int newCellHeight, int anchor) {
  newRows = std::clamp(newRows, 1, kMaxMapSide);
  newColumns = std::clamp(newColumns, 1, kMaxMapSide);
  newCellWidth = std::max(newCellWidth, 1);
  newCellHeight = std::max(newCellHeight, 1);
  if (newRows == rows && newColumns == columns && newCellWidth == cellWidth && newCellHeight == cellHeight) return;
  begin();
  // The block is dropped inside the bracket, after begin() took its snapshot, so one undo restores
  // both the old size and the floating block.
  dropFloating();
  flush();
  pushResize(newRows, newColumns, newCellWidth, newCellHeight, anchor);
  // Selections hold positions in the old layout, so they are cleared before end() stores them as
  // the state after the step.
  selection = CellRect{};
  thingSelection.clear();
  end();
}

}  // namespace tvu::pixel
