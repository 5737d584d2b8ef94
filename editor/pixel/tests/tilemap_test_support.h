// What the tilemap thing and property tests share: maps built from named
// things, undo titles read in one call, and the check that a document's
// ".tilemap" text loads back to the same content.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel::testing {

struct Named {
  int row, column;
  const char* name;
};

// A cell of the tileset at (x, y) with the tag, set.
inline TileCell tile(int x, int y, int tag = 0) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(tag), 1};
}

// A blank map with a propertyless thing on each given cell.
inline TilemapDoc mapWith(int rows, int columns, const std::vector<Named>& things) {
  TilemapDoc doc;
  doc.blank(rows, columns, 16);
  for (const Named& named : things) doc.putThing(named.row, named.column, TileThing{named.name, {}, {}});
  return doc;
}

struct UndoTitle {
  uint8_t kind = 0;
  unsigned count = 0;
  std::string key;
  bool operator==(const UndoTitle&) const = default;
};

inline UndoTitle undoTitle(const TilemapDoc& doc) {
  UndoTitle title;
  doc.undoWhat(false, &title.kind, &title.count, &title.key);
  return title;
}

inline std::ostream& operator<<(std::ostream& out, const UndoTitle& title) {
  return out << "{kind " << int{title.kind} << ", count " << title.count << ", key \"" << title.key << "\"}";
}

// The saved text loads to a document with the same content hash.
inline void expectSavesAlike(const TilemapDoc& doc) {
  const std::string text = doc.json();
  TilemapDoc again;
  ASSERT_TRUE(again.load(text.data(), static_cast<unsigned>(text.size())));
  EXPECT_EQ(again.hash(), doc.hash()) << text;
}

inline const TileProp* propOf(const TilemapDoc& doc, int row, int column, const std::string& key) {
  const TileThing* thing = doc.thingAt(row, column);
  return thing ? thing->prop(key) : nullptr;
}

// The cell a thing's cell property refers to, (-1, -1) when there is none.
inline CellPair refOf(const TilemapDoc& doc, int row, int column, const std::string& key) {
  const TileProp* prop = propOf(doc, row, column, key);
  return prop && prop->type == TileProp::kCell ? CellPair(prop->row, prop->column) : CellPair(-1, -1);
}

}  // namespace tvu::pixel::testing
