// The thing list of a tilemap document (ordered by cell, one thing per cell)
// with its recorded writes, one at a time or many in one pass, the thing selection's pruning, the kind list's
// recorded edits, and the rules for property keys.
#include <algorithm>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

// Property keys are at most this many characters (UTF-8 lead and ASCII bytes).
constexpr int kMaxKeyCharacters = 32;

bool cellLess(const PlacedThing& placed, CellPair cell) { return std::pair(placed.row, placed.column) < cell; }

// The writes ordered by cell, a later write to a cell replacing an earlier one.
std::vector<PlacedThing> lastPerCell(std::vector<PlacedThing> writes) {
  std::stable_sort(writes.begin(), writes.end(), [](const PlacedThing& a, const PlacedThing& b) {
    return std::pair(a.row, a.column) < std::pair(b.row, b.column);
  });
  std::vector<PlacedThing> last;
  last.reserve(writes.size());
  for (PlacedThing& write : writes) {
    if (!last.empty() && last.back().row == write.row && last.back().column == write.column) {
      last.back() = std::move(write);
    } else {
      last.push_back(std::move(write));
    }
  }
  return last;
}

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

const TileThing* TilemapDoc::thingAt(int row, int column) const {
  const auto at = std::lower_bound(things.begin(), things.end(), CellPair(row, column), cellLess);
  return at != things.end() && at->row == row && at->column == column ? &at->thing : nullptr;
}

void TilemapDoc::putThing(int row, int column, const TileThing& thing) {
  const auto at = std::lower_bound(things.begin(), things.end(), CellPair(row, column), cellLess);
  const bool there = at != things.end() && at->row == row && at->column == column;
  if (thing.name.empty()) {
    if (there) things.erase(at);
  } else if (there) {
    at->thing = thing;
  } else {
    things.insert(at, PlacedThing{row, column, thing});
  }
  ++viewGeneration;
}

void TilemapDoc::putThings(std::vector<PlacedThing> writes) {
  writes = lastPerCell(std::move(writes));
  // One merge of two ordered lists: a write per thing would move the list's
  // tail each time, and a block of many things would take quadratic time.
  std::vector<PlacedThing> merged;
  merged.reserve(things.size() + writes.size());
  size_t next = 0;
  for (PlacedThing& placed : things) {
    for (; next < writes.size() && cellLess(writes[next], {placed.row, placed.column}); ++next) {
      if (!writes[next].thing.name.empty()) merged.push_back(std::move(writes[next]));
    }
    if (next < writes.size() && writes[next].row == placed.row && writes[next].column == placed.column) {
      if (!writes[next].thing.name.empty()) merged.push_back(std::move(writes[next]));
      ++next;
    } else {
      merged.push_back(std::move(placed));
    }
  }
  for (; next < writes.size(); ++next) {
    if (!writes[next].thing.name.empty()) merged.push_back(std::move(writes[next]));
  }
  things = std::move(merged);
  ++viewGeneration;
}

void TilemapDoc::recordThing(int row, int column, const TileThing* current, const TileThing& thing) {
  const auto [at, isNew] = pendingIndex.try_emplace(CellPair(row, column), pendingThings.size());
  if (isNew) {
    pendingThings.push_back({row, column, current ? *current : TileThing{}, thing});
  } else {
    pendingThings[at->second].after = thing;
  }
}

void TilemapDoc::setThing(int row, int column, const TileThing& thing) {
  const TileThing* current = thingAt(row, column);
  if ((current ? *current : TileThing{}) == thing) return;
  if (editing) recordThing(row, column, current, thing);
  putThing(row, column, thing);
  if (thing.name.empty()) pruneThingSel();
}

void TilemapDoc::setThings(std::vector<PlacedThing> writes) {
  std::vector<PlacedThing> changed;
  for (PlacedThing& write : lastPerCell(std::move(writes))) {
    const TileThing* current = thingAt(write.row, write.column);
    if ((current ? *current : TileThing{}) == write.thing) continue;
    if (editing) recordThing(write.row, write.column, current, write.thing);
    changed.push_back(std::move(write));
  }
  if (changed.empty()) return;
  putThings(std::move(changed));
  pruneThingSel();
}

void TilemapDoc::pruneThingSel() {
  std::erase_if(thingSelection, [&](const CellPair& cell) { return thingAt(cell.first, cell.second) == nullptr; });
}

void TilemapDoc::pushKind(int index, const TileKind& from, const TileKind& to) {
  flush();
  TileOp op;
  op.type = TileOp::kKind;
  op.kindIndex = index;
  op.fromKind = from;
  op.toKind = to;
  if (apply(op) && editing) step.ops.push_back(std::move(op));
}

const TileKind* TilemapDoc::kindNamed(const std::string& name) const {
  for (const TileKind& kind : kinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

int TilemapDoc::keyProblem(const std::string& key, const TileThing* thing) {
  if (key.empty()) return 1;
  const auto first = static_cast<unsigned char>(key[0]);
  if (first < 0x80 && !isLetter(first)) return 2;
  int characters = 0;
  for (const char byte : key) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80 && !isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return 3;
    if (c < 0x80 || c >= 0xC0) ++characters;
  }
  if (characters > kMaxKeyCharacters) return 4;
  if (key == "name" || key == "row" || key == "column") return 5;
  if (thing != nullptr && thing->prop(key) != nullptr) return 6;
  return 0;
}

}  // namespace tvu::pixel
