// The thing list of a tilemap document (ordered by cell, one thing per cell)
// with its recorded writes, the thing selection's pruning, the kind list's
// recorded edits, and the rules for property keys.
#include <algorithm>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

// Property keys are at most this many characters (UTF-8 lead and ASCII bytes).
constexpr int kMaxKeyCharacters = 32;

bool cellLess(const PlacedThing& placed, CellPair cell) { return std::pair(placed.row, placed.column) < cell; }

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

void TilemapDoc::setThing(int row, int column, const TileThing& thing) {
  const TileThing* current = thingAt(row, column);
  const TileThing none;
  if ((current ? *current : none) == thing) return;
  if (editing) {
    auto record = std::find_if(pendingThings.begin(), pendingThings.end(),
                               [&](const ThingChange& change) { return change.row == row && change.column == column; });
    if (record == pendingThings.end()) {
      pendingThings.push_back({row, column, current ? *current : none, thing});
    } else {
      record->after = thing;
    }
  }
  putThing(row, column, thing);
  if (thing.name.empty()) pruneThingSel();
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
