// The thing clipboard of a tilemap document: copying and cutting the selected
// things, pasting them as floating things that follow the pointer, and the
// drop that puts them on the map as one undo step, with the cell references
// among them and, after a cut in this document, the references to them kept
// pointing at the things.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {

bool TilemapDoc::copyThings() {
  pruneThingSel();  // the selection is a plain field: never trust it to name things
  if (thingSelection.empty()) return false;
  ThingClipboard& board = thingClipboard();
  const int32_t originRow = thingSelection.front().first;
  int32_t originColumn = thingSelection.front().second;
  for (const CellPair& cell : thingSelection) originColumn = std::min(originColumn, cell.second);
  board.things.clear();
  for (const CellPair& cell : thingSelection) {
    board.things.push_back({cell.first - originRow, cell.second - originColumn, *thingAt(cell.first, cell.second)});
  }
  board.originRow = board.sourceRow = originRow;
  board.originColumn = board.sourceColumn = originColumn;
  board.full = true;
  board.fromCut = false;
  board.cutFrom = nullptr;
  return true;
}

bool TilemapDoc::cutThings() {
  if (!copyThings()) return false;
  begin();
  step.kind = kStepCutThings;
  std::vector<PlacedThing> writes;
  for (const CellPair& cell : thingSelection) writes.push_back({cell.first, cell.second, TileThing{}});
  setThings(std::move(writes));
  thingSelection.clear();
  ++viewGeneration;
  end();
  ThingClipboard& board = thingClipboard();
  board.fromCut = true;
  board.cutFrom = &cutSource;
  return true;
}

bool TilemapDoc::pasteThings(int row, int column) {
  const ThingClipboard& board = thingClipboard();
  if (!board.full || board.things.empty()) return false;
  floatThings = board.things;
  thingsFloating = true;
  floatThingsRow = row;
  floatThingsColumn = column;
  floatSourceRow = board.sourceRow;
  floatSourceColumn = board.sourceColumn;
  // Only the map the cut was made in has references to the cut things' cells.
  floatFromCut = board.fromCut && board.cutFrom == &cutSource;
  thingSelection.clear();
  ++viewGeneration;
  return true;
}

void TilemapDoc::moveThingFloat(int row, int column) {
  if (!thingsFloating || (row == floatThingsRow && column == floatThingsColumn)) return;
  floatThingsRow = row;
  floatThingsColumn = column;
  ++viewGeneration;
}

bool TilemapDoc::dropThings(int* refusedRow, int* refusedColumn) {
  if (!thingsFloating) return false;
  std::vector<CellPair> targets;
  for (const PlacedThing& floating : floatThings) {
    // Wide enough that a far origin lands outside the map instead of wrapping.
    const int64_t row = int64_t{floatThingsRow} + floating.row, column = int64_t{floatThingsColumn} + floating.column;
    if (row < 0 || row >= rows || column < 0 || column >= columns ||
        thingAt(static_cast<int>(row), static_cast<int>(column)) != nullptr) {
      if (refusedRow) *refusedRow = static_cast<int>(std::clamp<int64_t>(row, INT32_MIN, INT32_MAX));
      if (refusedColumn) *refusedColumn = static_cast<int>(std::clamp<int64_t>(column, INT32_MIN, INT32_MAX));
      return false;
    }
    targets.emplace_back(static_cast<int32_t>(row), static_cast<int32_t>(column));
  }
  const bool opened = join();
  step.kind = kStepDropThings;
  thingSelection.clear();
  // References among the floating things point at the copies, wherever they land.
  const auto sourceOf = [&](const PlacedThing& floating) {
    return CellPair(floatSourceRow + floating.row, floatSourceColumn + floating.column);
  };
  std::map<CellPair, CellPair> landed;  // source cell -> target, the first floating thing's
  for (size_t i = 0; i < floatThings.size(); ++i) landed.emplace(sourceOf(floatThings[i]), targets[i]);
  std::vector<PlacedThing> writes;
  for (size_t i = 0; i < floatThings.size(); ++i) {
    TileThing copy = floatThings[i].thing;
    for (TileProp& prop : copy.props) {
      if (prop.type != TileProp::kCell) continue;
      const auto at = landed.find({prop.row, prop.column});
      if (at != landed.end()) prop = TileProp::ofCell(prop.key, at->second.first, at->second.second);
    }
    writes.push_back({targets[i].first, targets[i].second, std::move(copy)});
    thingSelection.push_back(targets[i]);
  }
  setThings(std::move(writes));
  std::sort(thingSelection.begin(), thingSelection.end());
  if (floatFromCut) {
    std::vector<CellMove> moves;
    for (size_t i = 0; i < floatThings.size(); ++i) {
      const CellPair source = sourceOf(floatThings[i]);
      if (thingAt(source.first, source.second) == nullptr) moves.push_back({source, targets[i]});
    }
    rewriteRefs(moves);
    // A second paste of the same cut re-points nothing.
    ThingClipboard& board = thingClipboard();
    if (board.cutFrom == &cutSource) board.fromCut = false;
  }
  clearFloatingThings();
  if (opened) end();
  return true;
}

void TilemapDoc::cancelThings() {
  if (!thingsFloating) return;
  clearFloatingThings();
}

void TilemapDoc::clearFloatingThings() {
  floatThings.clear();
  thingsFloating = false;
  floatThingsRow = floatThingsColumn = 0;
  floatSourceRow = floatSourceColumn = 0;
  floatFromCut = false;
  ++viewGeneration;
}

}  // namespace tvu::pixel
