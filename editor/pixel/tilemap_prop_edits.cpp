// Thing property edits of a tilemap document over several things at once, each
// one undo step of recorded property operations; cell references re-pointed
// when the things they name move; and the properties panel's rows.
#include <algorithm>
#include <map>

#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {

// The edits here come down to pushProp, which records an operation holding the JSON before and
// after, so that it can be played either way; a null prop means removal. setProp, removeProp and
// renameProp first make sure that something will change, then join the running step or open one,
// and end it only if they opened it, which lets a caller wrap several edits into one undo step.
// rewriteRefs opens no step itself and leaves that to its caller. propRows changes nothing and
// sums up the selected things by key.
void TilemapDoc::pushProp(int row, int column, const std::string& key, const TileProp* prop) {
  const TileThing* thing = thingAt(row, column);
  if (thing == nullptr) return;
  const TileProp* current = thing->prop(key);
  // Removing an absent key or writing an equal value records nothing, so a step holds just real
  // changes.
  if (prop == nullptr ? current == nullptr : current != nullptr && *current == *prop) return;
  flush();
  TileOp op;
  op.type = TileOp::kProperty;
  op.row = row;
  op.column = column;
  op.key = key;
  op.had = current != nullptr;
  op.has = prop != nullptr;
  if (current) op.fromJson = current->json;
  if (prop) op.toJson = prop->json;
  // The operation joins the step only if it took effect and a step is being edited.
  if (apply(op) && editing) step.ops.push_back(std::move(op));
}

bool TilemapDoc::setProp(const std::vector<CellPair>& targets, const TileProp& prop, uint8_t kind) {
  // The value goes into the file as it stands, so it must be one JSON value.
  if (keyProblem(prop.key, nullptr) != 0 || targets.empty() || !wellFormed(prop.json)) return false;
  // Checked before join, because opening a step for nothing would leave an empty one behind.
  const bool changes = std::any_of(targets.begin(), targets.end(), [&](const CellPair& cell) {
    const TileThing* thing = thingAt(cell.first, cell.second);
    if (thing == nullptr) return false;
    const TileProp* current = thing->prop(prop.key);
    return current == nullptr || !(*current == prop);
  });
  if (!changes) return false;
  const bool opened = join();
  step.kind = kind;
  step.key = prop.key;
  for (const CellPair& cell : targets) {
    if (thingAt(cell.first, cell.second) == nullptr) continue;
    pushProp(cell.first, cell.second, prop.key, &prop);
    // Counts the things aimed at, not the changes: with three things of which one already holds
    // the value, count is 3 but two operations are recorded.
    ++step.count;
  }
  if (opened) end();
  return true;
}

bool TilemapDoc::removeProp(const std::vector<CellPair>& targets, const std::string& key, uint8_t kind) {
  const auto holds = [&](const CellPair& cell) {
    const TileThing* thing = thingAt(cell.first, cell.second);
    return thing != nullptr && thing->prop(key) != nullptr;
  };
  if (std::none_of(targets.begin(), targets.end(), holds)) return false;
  const bool opened = join();
  step.kind = kind;
  step.key = key;
  for (const CellPair& cell : targets) {
    // Asked again for each cell, so a cell listed twice is counted once, its key being gone the
    // second time.
    if (!holds(cell)) continue;
    pushProp(cell.first, cell.second, key, nullptr);
    ++step.count;
  }
  if (opened) end();
  return true;
}

bool TilemapDoc::renameProp(const std::vector<CellPair>& targets, const std::string& oldKey, const std::string& newKey) {
  if (oldKey == newKey || keyProblem(newKey, nullptr) != 0) return false;
  bool any = false;
  for (const CellPair& cell : targets) {
    const TileThing* thing = thingAt(cell.first, cell.second);
    if (thing == nullptr || thing->prop(oldKey) == nullptr) continue;
    // One thing that already has the new key refuses the whole rename, before anything is touched;
    // things without the old key are merely passed over.
    if (thing->prop(newKey) != nullptr) return false;
    any = true;
  }
  if (!any) return false;
  const bool opened = join();
  step.kind = kStepRenameProp;
  step.key = oldKey;
  for (const CellPair& cell : targets) {
    const TileThing* thing = thingAt(cell.first, cell.second);
    if (thing == nullptr || thing->prop(oldKey) == nullptr) continue;
    // A copy, since the removal below takes away the property that a pointer would refer to.
    TileProp renamed = *thing->prop(oldKey);
    renamed.key = newKey;
    pushProp(cell.first, cell.second, oldKey, nullptr);
    pushProp(cell.first, cell.second, newKey, &renamed);
    ++step.count;
  }
  if (opened) end();
  return true;
}

void TilemapDoc::rewriteRefs(const std::vector<CellMove>& moves) {
  if (moves.empty()) return;
  std::map<CellPair, CellPair> to;  // the first move from each cell
  for (const CellMove& move : moves) to.emplace(move.first, move.second);
  // The loop runs over a copy because pushProp changes things. It also matches each reference
  // once, by its old cell: with moves (1,1) to (1,2) and (1,2) to (1,3), a reference to (1,1) ends
  // at (1,2).
  const std::vector<PlacedThing> current = things;
  for (const PlacedThing& placed : current) {
    for (const TileProp& prop : placed.thing.props) {
      // Later properties of a repeated key are never edited: only the first counts.
      if (prop.type != TileProp::kCell || placed.thing.prop(prop.key) != &prop) continue;
      const auto move = to.find({prop.row, prop.column});
      if (move == to.end()) continue;
      const TileProp repointed = TileProp::ofCell(prop.key, move->second.first, move->second.second);
      pushProp(placed.row, placed.column, prop.key, &repointed);
    }
  }
}

// The values in the rows point into the document's things, so the rows must be dropped before the
// next edit. Three things with hp 3, 3 and 5 give one row with have 3, total 3 and two values.
std::vector<PropRow> propRows(const TilemapDoc& doc, const std::vector<CellPair>& cells) {
  std::vector<PropRow> rows;
  int32_t total = 0;
  for (const CellPair& cell : cells) {
    const TileThing* thing = doc.thingAt(cell.first, cell.second);
    if (thing == nullptr) continue;
    ++total;
    for (const TileProp& prop : thing->props) {
      // Counting just the first property of a repeated key keeps one thing from adding twice to
      // have.
      if (prop.key.empty() || thing->prop(prop.key) != &prop) continue;
      // The search gives both the matching row and, failing that, the place to insert one, which
      // keeps the rows sorted by key.
      auto row = std::lower_bound(rows.begin(), rows.end(), prop.key,
                                  [](const PropRow& r, const std::string& key) { return r.key < key; });
      if (row == rows.end() || row->key != prop.key) row = rows.insert(row, PropRow{prop.key, 0, 0, {}});
      ++row->have;
      const bool known = std::any_of(row->values.begin(), row->values.end(),
                                     [&](const TileProp* value) { return value->json == prop.json; });
      if (!known) row->values.push_back(&prop);
    }
  }
  for (PropRow& row : rows) row.total = total;
  return rows;
}

}  // namespace tvu::pixel
