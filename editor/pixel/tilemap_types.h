// The records of the tilemap editor: cells, cell rectangles, kinds, things and
// their typed properties, the recorded operations of its undo, the tag colours
// and the process-wide tile and thing clipboards.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/tilemap_data.h"

namespace tvu::pixel {

// A member of a file object the document does not read: its key and raw JSON text.
using RawMember = tvu::RawMember;

// Tags are 0 (none) to this.
inline constexpr int kMaxTag = 15;
// Rows and columns of a map are 1 to this.
inline constexpr int kMaxMapSide = 256;
inline constexpr int kDefaultCellSize = 16;

struct TileCell {
  int16_t tileX = -1;  // tile column in the tileset, -1: no tile
  int16_t tileY = -1;
  uint8_t tag = 0;     // 0: no tag
  uint8_t filled = 0;  // 1: a tile, a tag or both
  bool operator==(const TileCell&) const = default;
};
inline constexpr TileCell kEmptyCell{};

// Inclusive; empty when row1 < row0 or column1 < column0.
struct CellRect {
  int32_t row0 = 0;
  int32_t column0 = 0;
  int32_t row1 = -1;
  int32_t column1 = -1;
  bool empty() const { return row1 < row0 || column1 < column0; }
  bool operator==(const CellRect& other) const {
    if (empty() || other.empty()) return empty() && other.empty();
    return row0 == other.row0 && column0 == other.column0 && row1 == other.row1 && column1 == other.column1;
  }
};

// One property of a thing: its key and value as the JSON text the file holds.
struct TileProp {
  enum Type : uint8_t { kText = 0, kNumber = 1, kYesNo = 2, kCell = 3, kOther = 4 };

  std::string key;
  std::string json;  // exactly as written into "props"
  uint8_t type = kText;
  std::string text;  // text: the text; number: the number's text
  bool yes = false;
  int32_t row = 0;  // cell: the cell referred to
  int32_t column = 0;

  bool operator==(const TileProp& other) const { return key == other.key && json == other.json; }

  static bool normalNumber(const std::string& text, std::string* out);
  static TileProp ofText(const std::string& key, const std::string& text);
  static TileProp ofNumber(const std::string& key, const std::string& text);
  static TileProp ofYesNo(const std::string& key, bool value);
  static TileProp ofCell(const std::string& key, int row, int column);
  // False when the text is blank.
  static bool read(const std::string& key, const std::string& json, TileProp* out);
  bool convert(uint8_t type, TileProp* out) const;
};

// A "props" object; false, with `out` untouched, when the text is not one.
bool readProps(const std::string& json, std::vector<TileProp>* out);
std::string writeProps(const std::vector<TileProp>& props);

// One row of the properties panel over several things: a key, how many of the
// things have it, how many cells held a thing, and its distinct values (by JSON
// text, in the order met). The values point into the document's things and
// last until its next change.
struct PropRow {
  std::string key;
  int32_t have = 0;
  int32_t total = 0;
  std::vector<const TileProp*> values;
};

struct TileKind {
  std::string name;  // empty: no kind (in operations)
  std::string sprite;
  int32_t frame = 0;
  std::vector<RawMember> extra;
  bool operator==(const TileKind&) const = default;
};

struct TileThing {
  std::string name;  // empty: no thing (in operations)
  std::vector<TileProp> props;
  std::vector<RawMember> extra;
  bool operator==(const TileThing&) const = default;
  // The first property with the key, or null.
  const TileProp* prop(const std::string& key) const;
};

struct PlacedThing {
  int32_t row = 0;
  int32_t column = 0;
  TileThing thing;
};

struct CellChange {
  int32_t row = 0;
  int32_t column = 0;
  TileCell before;
  TileCell after;
};

struct ThingChange {
  int32_t row = 0;
  int32_t column = 0;
  TileThing before;
  TileThing after;
};

struct TileOp {
  enum Type : uint8_t { kCells = 1, kResize = 2, kTilesetName = 3, kThings = 4, kKind = 5, kProperty = 6 };

  uint8_t type = 0;
  std::vector<CellChange> cells;
  int32_t fromRows = 0, fromColumns = 0, fromCellWidth = 0, fromCellHeight = 0;
  int32_t toRows = 0, toColumns = 0, toCellWidth = 0, toCellHeight = 0;
  std::vector<CellChange> lostCells;
  std::string fromName, toName;
  std::vector<ThingChange> thingChanges;
  std::vector<ThingChange> lostThings;
  int32_t kindIndex = 0;
  TileKind fromKind, toKind;
  int32_t row = 0, column = 0;
  std::string key;
  std::string fromJson, toJson;
  bool had = false, has = false;

  TileOp inverse() const;
};

// 0xRRGGBBAA; tag 0 is transparent, tags outside 0..15 grey.
uint32_t tagColor(int tag);

struct TileClipboard {
  std::vector<TileCell> cells;  // rows x columns, row-major
  int32_t row = 0;              // the map cell the block was copied from
  int32_t column = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  bool full = false;
};

struct ThingClipboard {
  std::vector<PlacedThing> things;  // relative to the origin
  int32_t originRow = 0;
  int32_t originColumn = 0;
  bool full = false;
  int32_t sourceRow = 0;
  int32_t sourceColumn = 0;
  bool fromCut = false;  // made by a cut not dropped yet
  // The document the cut was made in (its CutSource); null for a copy. Only a
  // drop into that document re-points references to the cut things' old cells.
  const void* cutFrom = nullptr;
};

TileClipboard& tileClipboard();
ThingClipboard& thingClipboard();

}  // namespace tvu::pixel
