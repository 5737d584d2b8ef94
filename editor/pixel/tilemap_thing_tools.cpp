// The things layer's tools on a tilemap document: placing, removing and
// picking a thing on one cell, the thing selection, moving the selected things
// (swapping with things in their way on request) with the cell references that
// follow them, deleting, the kind list's additions and the renaming of things
// and kinds when their picture gets a new name.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

// A cell moved by a delta, kept in range: a far delta lands outside the map
// rather than wrapping round into it.
CellPair shifted(CellPair cell, int64_t dRows, int64_t dColumns) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  return {static_cast<int32_t>(std::clamp(cell.first + dRows, kLow, kHigh)),
          static_cast<int32_t>(std::clamp(cell.second + dColumns, kLow, kHigh))};
}

void report(CellPair cell, int* row, int* column) {
  if (row) *row = cell.first;
  if (column) *column = cell.second;
}

}  // namespace

CutSource::~CutSource() {
  ThingClipboard& board = thingClipboard();
  if (board.cutFrom == this) board.cutFrom = nullptr;
}

bool TilemapDoc::place(int row, int column) {
  if (!inside(row, column) || brushName.empty()) return false;
  const TileThing* there = thingAt(row, column);
  if (there != nullptr && there->name == brushName) return false;
  const bool opened = join();
  if (there == nullptr) {
    step.kind = kStepPlace;
  } else if (step.kind == kStepTiles || step.kind == kStepReplaceThing) {
    // A stroke that put at least one thing on an empty cell stays a placing.
    step.kind = kStepReplaceThing;
  }
  setThing(row, column, TileThing{brushName, {}, {}});
  if (opened) end();
  return true;
}

bool TilemapDoc::removeThing(int row, int column) {
  if (thingAt(row, column) == nullptr) return false;
  const bool opened = join();
  step.kind = kStepRemoveThings;
  setThing(row, column, TileThing{});
  if (opened) end();
  return true;
}

bool TilemapDoc::pickThing(int row, int column) {
  const TileThing* there = thingAt(row, column);
  if (there == nullptr) return false;
  brushName = there->name;
  tool = kToolPencil;
  ++viewGeneration;
  return true;
}

int TilemapDoc::countNamed(const std::string& name) const {
  return static_cast<int>(
      std::count_if(things.begin(), things.end(), [&](const PlacedThing& placed) { return placed.thing.name == name; }));
}

bool TilemapDoc::thingSelected(int row, int column) const {
  return std::binary_search(thingSelection.begin(), thingSelection.end(), CellPair(row, column));
}

void TilemapDoc::selectThing(int row, int column, bool toggle) {
  const CellPair cell(row, column);
  // Things the file put outside the map are kept but never selected.
  const bool selectable = inside(row, column) && thingAt(row, column) != nullptr;
  if (toggle) {
    if (!selectable) return;
    const auto at = std::lower_bound(thingSelection.begin(), thingSelection.end(), cell);
    if (at != thingSelection.end() && *at == cell) {
      thingSelection.erase(at);
    } else {
      thingSelection.insert(at, cell);
    }
  } else {
    thingSelection.clear();
    if (selectable) thingSelection.push_back(cell);
  }
  ++viewGeneration;
}

void TilemapDoc::selectThingsIn(const CellRect& rect, bool add) {
  if (!add) thingSelection.clear();
  for (const PlacedThing& placed : things) {
    const bool inRect = placed.row >= rect.row0 && placed.row <= rect.row1 && placed.column >= rect.column0 &&
                        placed.column <= rect.column1;
    if (inRect && inside(placed.row, placed.column)) thingSelection.emplace_back(placed.row, placed.column);
  }
  std::sort(thingSelection.begin(), thingSelection.end());
  thingSelection.erase(std::unique(thingSelection.begin(), thingSelection.end()), thingSelection.end());
  ++viewGeneration;
}

void TilemapDoc::selectAllThings() { selectThingsNamed(std::string()); }

void TilemapDoc::selectThingsNamed(const std::string& name) {
  // An empty name selects every thing: a placed thing never has one.
  thingSelection.clear();
  for (const PlacedThing& placed : things) {
    if (inside(placed.row, placed.column) && (name.empty() || placed.thing.name == name)) {
      thingSelection.emplace_back(placed.row, placed.column);
    }
  }
  ++viewGeneration;
}

void TilemapDoc::deselectThings() {
  thingSelection.clear();
  ++viewGeneration;
}

bool TilemapDoc::moveThings(int dRows, int dColumns, bool swap, int* refusedRow, int* refusedColumn) {
  pruneThingSel();  // the selection is a plain field: never trust it to name things
  if ((dRows == 0 && dColumns == 0) || thingSelection.empty()) return false;
  std::vector<CellPair> displaced;  // cells of unselected things that swap places with a mover
  for (const CellPair& cell : thingSelection) {
    const CellPair target = shifted(cell, dRows, dColumns);
    bool refused = !inside(target.first, target.second);
    const bool inTheWay = !refused && thingAt(target.first, target.second) != nullptr &&
                          !thingSelected(target.first, target.second);
    if (inTheWay) {
      // A swap needs the mover's cell free for the thing in the way.
      const CellPair behind = shifted(cell, -int64_t{dRows}, -int64_t{dColumns});
      refused = !swap || thingSelected(behind.first, behind.second);
    }
    if (refused) {
      report(target, refusedRow, refusedColumn);
      return false;
    }
    if (inTheWay) displaced.push_back(target);
  }
  const bool opened = join();
  step.kind = kStepMoveThings;
  step.count += static_cast<int32_t>(thingSelection.size() + displaced.size());
  // Every mover leaves its cell, lands on its target, and a thing in its way
  // takes the cell it left; later writes to a cell win.
  std::vector<PlacedThing> writes;
  std::vector<CellMove> moves;
  for (const CellPair& cell : thingSelection) writes.push_back({cell.first, cell.second, TileThing{}});
  for (const CellPair& cell : thingSelection) {
    const CellPair target = shifted(cell, dRows, dColumns);
    writes.push_back({target.first, target.second, *thingAt(cell.first, cell.second)});
    moves.push_back({cell, target});
  }
  for (const CellPair& cell : displaced) {
    const CellPair left = shifted(cell, -int64_t{dRows}, -int64_t{dColumns});
    writes.push_back({left.first, left.second, *thingAt(cell.first, cell.second)});
    moves.push_back({cell, left});
  }
  const std::vector<CellPair> from = thingSelection;
  setThings(std::move(writes));
  thingSelection.clear();
  for (const CellPair& cell : from) thingSelection.push_back(shifted(cell, dRows, dColumns));
  ++viewGeneration;
  rewriteRefs(moves);
  if (opened) end();
  return true;
}

bool TilemapDoc::deleteThings() {
  if (thingSelection.empty()) return false;
  const bool opened = join();
  step.kind = kStepRemoveThings;
  std::vector<PlacedThing> writes;
  for (const CellPair& cell : thingSelection) writes.push_back({cell.first, cell.second, TileThing{}});
  setThings(std::move(writes));
  thingSelection.clear();
  ++viewGeneration;
  if (opened) end();
  return true;
}

bool TilemapDoc::addKind(const std::string& name, const std::string& sprite, int frame) {
  if (name.empty() || sprite.empty() || kindNamed(name) != nullptr) return false;
  const bool opened = join();
  step.kind = kStepAddKind;
  step.count = 1;
  pushKind(static_cast<int>(kinds.size()), TileKind{}, TileKind{name, sprite, std::max(frame, 0), {}});
  if (opened) end();
  return true;
}

bool TilemapDoc::renameThings(const std::string& oldName, const std::string& newName) {
  if (oldName.empty() || newName.empty() || oldName == newName) return false;
  const bool drawnWith =
      std::any_of(kinds.begin(), kinds.end(), [&](const TileKind& kind) { return kind.sprite == oldName; });
  if (countNamed(oldName) == 0 && !drawnWith) return false;
  const bool opened = join();
  step.kind = kStepRenameThings;
  std::vector<PlacedThing> writes;
  for (const PlacedThing& placed : things) {
    if (placed.thing.name != oldName) continue;
    writes.push_back(placed);
    writes.back().thing.name = newName;
  }
  step.count = static_cast<int32_t>(writes.size());
  setThings(std::move(writes));
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].sprite != oldName) continue;
    TileKind changed = kinds[i];
    changed.sprite = newName;
    pushKind(static_cast<int>(i), TileKind(kinds[i]), changed);
  }
  if (brushName == oldName) brushName = newName;
  if (opened) end();
  return true;
}

}  // namespace tvu::pixel
