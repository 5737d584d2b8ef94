// The ".tilemap" text of a tilemap document: the blank map, reading through the
// project's one tilemap reader, the fixed writer layout with unread members
// carried through at their key's place, the content hash, replacing by a
// changed text as one undoable edit, and the tileset picture and its name.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "editor/base/text_hash.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

// Indexed directly by tag, so the array size is tied to kMaxTag: raising that limit without adding
// entries leaves zero colours at the end.
constexpr uint32_t kTagColours[kMaxTag + 1] = {
    0x00000000u, 0xC93D45FFu, 0x2987E8FFu, 0x87C945FFu, 0xEBB026FFu, 0x8C4AB8FFu, 0x42C4BDFFu, 0xF27838FFu,
    0x5C5C66FFu, 0xF2CCD1FFu, 0x8FB036FFu, 0x335778FFu, 0xD1D1D1FFu, 0x7A3D26FFu, 0x6194EBFFu, 0xFCFCADFFu,
};
constexpr uint32_t kUnknownTagColour = 0x808080FFu;

using Members = std::vector<std::pair<std::string, std::string>>;

// Known members in key order, each extra member before the first known one
// whose key is not less than its own; extras of one key keep their order.
void mergeExtra(Members& members, std::vector<RawMember> extra) {
  // The stable sort keeps members that share a key in file order. The known members are not sorted
  // here, so callers must pass them already in key order.
  std::stable_sort(extra.begin(), extra.end(), [](const RawMember& a, const RawMember& b) { return a.key < b.key; });
  Members merged;
  merged.reserve(members.size() + extra.size());
  size_t next = 0;
  for (auto& known : members) {
    // An extra goes in before a known key that is equal or greater. Between the known keys "cell"
    // and "cells", an extra "cellar" fails the test at "cell" and passes it at "cells", so it
    // lands between them.
    while (next < extra.size() && !(known.first < extra[next].key)) {
      merged.emplace_back(extra[next].key, extra[next].raw);
      ++next;
    }
    merged.push_back(std::move(known));
  }
  // What is left sorts after the last known key.
  for (; next < extra.size(); ++next) merged.emplace_back(extra[next].key, extra[next].raw);
  members = std::move(merged);
}

// Well-formed extra members in the order they are written, so a text read back
// is the same text and hashes alike.
std::vector<RawMember> inWrittenOrder(std::vector<RawMember> extra) {
  // Raw text is later pasted unchanged into the output, where one malformed member would break the
  // whole file, so such members are dropped on reading.
  std::erase_if(extra, [](const RawMember& member) { return !wellFormed(member.raw); });
  std::stable_sort(extra.begin(), extra.end(), [](const RawMember& a, const RawMember& b) { return a.key < b.key; });
  return extra;
}

// An object inside "kinds" or "things".
std::string listObject(const Members& members) {
  std::string out = "    {\n";
  for (size_t i = 0; i < members.size(); ++i) {
    out += "      " + jsonString(members[i].first) + " : " + members[i].second;
    out += i + 1 < members.size() ? ",\n" : "\n";
  }
  return out + "    }";
}

std::string list(const std::vector<std::string>& objects) {
  std::string out = "[\n";
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i > 0) out += ",\n";
    out += objects[i];
  }
  return out + "\n  ]";
}

void appendInt(std::string& out, int value) {
  // A 32-bit int needs at most 11 characters, as in -2147483648, so the conversion cannot run out
  // of room. No terminator is written, hence the append up to written.ptr.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

// Cells are most of a big map's text: written straight into it, no temporaries.
void appendCell(std::string& out, int row, int column, const TileCell& cell) {
  out += "    {\n      \"c\" : ";
  appendInt(out, column);
  out += ",\n      \"r\" : ";
  appendInt(out, row);
  out += ",\n";
  // An untagged cell leaves the member out. The member names are written in key order by hand,
  // since cells do not pass through mergeExtra.
  if (cell.tag != 0) {
    out += "      \"tag\" : ";
    appendInt(out, cell.tag);
    out += ",\n";
  }
  out += "      \"tile\" : [\n        ";
  appendInt(out, cell.tileX);
  out += ",\n        ";
  appendInt(out, cell.tileY);
  out += "\n      ]\n    }";
}

// Hashes the value at its own width, so changing the type of a hashed field changes the hash of an
// unchanged map.
template <typename T>
void hashInt(uint64_t* state, T value) {
  // Little-endian bytes, as the machines we build for store them.
  hashBytes(state, &value, sizeof value);
}

// The count goes in first to mark where the list ends, so a member moved from one owner to the
// next does not feed the same sequence to the hash.
void hashExtra(uint64_t* state, const std::vector<RawMember>& extra) {
  hashInt<int32_t>(state, static_cast<int32_t>(extra.size()));
  for (const RawMember& member : extra) hashText(hashText(state, member.key.c_str()), member.raw.c_str());
}

bool sameKinds(const std::vector<TileKind>& a, const std::vector<TileKind>& b) { return a == b; }

}  // namespace

// The range is tested before indexing; negative tags and those above kMaxTag share the one
// fallback colour.
uint32_t tagColor(int tag) { return tag >= 0 && tag <= kMaxTag ? kTagColours[tag] : kUnknownTagColour; }

// One board for the whole process, made on first use, so cells copied in one document can be
// pasted in another.
TileClipboard& tileClipboard() {
  static TileClipboard board;
  return board;
}

// Shared by all documents like the tile clipboard, but its cutFrom points into one of them, so it
// must be cleared when that document goes away or is blanked.
ThingClipboard& thingClipboard() {
  static ThingClipboard board;
  return board;
}

// Members are initialised in declaration order. This works because rows and columns are declared
// before cells; moving them below it would size the grid from unset values.
TilemapDoc::TilemapDoc() : cells(static_cast<size_t>(rows) * columns) {}

// Resets what the file holds along with selections, floating content and undo. The tileset
// picture, the tool, the brushes and the display switches stay as they were.
void TilemapDoc::blank(int newRows, int newColumns, int cellSize) {
  // A new map holds none of the cells a cut here came from.
  if (thingClipboard().cutFrom == &cutSource) thingClipboard().cutFrom = nullptr;
  version = 1;
  image.clear();
  keys.clear();
  things.clear();
  kinds.clear();
  thingSelection.clear();
  floatThings.clear();
  thingsFloating = false;
  floatThingsRow = floatThingsColumn = floatSourceRow = floatSourceColumn = 0;
  floatFromCut = false;
  rows = newRows;
  columns = newColumns;
  cellWidth = cellHeight = cellSize;
  // The clamp keeps a negative size from turning into a huge unsigned count.
  cells.assign(static_cast<size_t>(std::max(rows, 0)) * std::max(columns, 0), kEmptyCell);
  selection = CellRect{};
  clearFloating();
  undoSteps.clear();
  redoSteps.clear();
  editing = false;
  step = Step{};
  // These records refer to cells of the old grid by index or position, so none may outlive it.
  touched.clear();
  touchedIndex.clear();
  pendingThings.clear();
  pendingIndex.clear();
  ++generation;
  ++viewGeneration;
}

// A text that cannot be used leaves a blank default map, not the previous content. A caller that
// wants to keep its map on failure must load into another document, as replace() does.
bool TilemapDoc::load(const char* text, unsigned length) {
  if (text == nullptr || length == 0 || std::memchr(text, '{', length) == nullptr) {
    blank(kDefaultCellSize, kDefaultCellSize, kDefaultCellSize);
    return false;
  }
  JsonCursor cursor = JsonCursor::over(std::string_view(text, length));
  const TilemapData data = readTilemap(cursor);
  const uint16_t headerRows = static_cast<uint16_t>(data.rows);
  const uint16_t headerColumns = static_cast<uint16_t>(data.columns);
  // A map without a usable size is refused, while one larger than kMaxMapSide is cut to it below,
  // and the cells that then lie outside are skipped.
  if (headerRows == 0 || headerColumns == 0) {
    blank(kDefaultCellSize, kDefaultCellSize, kDefaultCellSize);
    return false;
  }
  // This has to come before any field is filled, because blank() clears them all. The cell size
  // given here is provisional and is set from the data further down.
  blank(std::min<int>(headerRows, kMaxMapSide), std::min<int>(headerColumns, kMaxMapSide), kDefaultCellSize);
  keys = inWrittenOrder(data.unread);
  for (const TilemapData::Kind& entry : data.kinds) {
    if (entry.inWholeList) kinds.push_back({entry.name, entry.sprite, entry.frame, inWrittenOrder(entry.extra)});
  }
  for (const TilemapData::Thing& entry : data.things) {
    if (!entry.inWholeList) continue;
    PlacedThing placed{entry.fullRow, entry.fullColumn, {entry.name, {}, inWrittenOrder(entry.extra)}};
    for (const RawMember& member : entry.rawProps) {
      TileProp prop;
      // A property that is malformed or cannot be read is left out, and the thing itself is kept.
      if (wellFormed(member.raw) && TileProp::read(member.key, member.raw, &prop)) placed.thing.props.push_back(std::move(prop));
    }
    things.push_back(std::move(placed));
  }
  // Sorting stably before std::unique means that of two things on one cell the one earlier in the
  // file survives. The result is the order and the one-per-cell rule that the things list
  // promises.
  std::stable_sort(things.begin(), things.end(), [](const PlacedThing& a, const PlacedThing& b) {
    return std::pair(a.row, a.column) < std::pair(b.row, b.column);
  });
  things.erase(std::unique(things.begin(), things.end(),
                           [](const PlacedThing& a, const PlacedThing& b) { return a.row == b.row && a.column == b.column; }),
               things.end());
  version = data.version != 0 ? data.version : 1;
  image = data.image;
  const uint16_t width = static_cast<uint16_t>(data.cellWidth);
  const uint16_t height = static_cast<uint16_t>(data.cellHeight);
  cellWidth = width != 0 ? width : kDefaultCellSize;
  cellHeight = height != 0 ? height : kDefaultCellSize;
  for (const TilemapData::Cell& entry : data.cells) {
    if (!inside(entry.row, entry.column)) continue;
    // Tile numbers below -1 are raised to -1 and tags above kMaxTag are lowered to it. Unlike
    // things, a cell listed twice takes its last entry, since each write replaces the one before.
    const TileCell cell{std::max<int16_t>(entry.tileX, -1), std::max<int16_t>(entry.tileY, -1),
                        std::min<uint8_t>(static_cast<uint8_t>(entry.tag), kMaxTag), 1};
    cells[static_cast<size_t>(entry.row) * columns + entry.column] = cell;
  }
  return true;
}

std::vector<TileCell> TilemapDoc::cellsAsSaved() const {
  // Floating cells are saved as if dropped: the lift already emptied their place.
  std::vector<TileCell> shown = cells;
  if (!floating) return shown;
  for (int r = 0; r < floatRows; ++r) {
    for (int c = 0; c < floatColumns; ++c) {
      const TileCell& cell = floatCells[static_cast<size_t>(r) * floatColumns + c];
      // Unfilled floating cells let the map show through, and parts hanging over the edge are
      // lost: a block at row -1 contributes nothing from its first row.
      if (cell.filled && inside(floatRow + r, floatColumn + c)) {
        shown[static_cast<size_t>(floatRow + r) * columns + floatColumn + c] = cell;
      }
    }
  }
  return shown;
}

// The members are added in key order because mergeExtra() relies on it. A new member must go in at
// its sorted place.
std::string TilemapDoc::json() const {
  const std::vector<TileCell> shown = cellsAsSaved();
  Members members;
  members.emplace_back("cell", "[\n    " + std::to_string(cellWidth) + ",\n    " + std::to_string(cellHeight) + "\n  ]");
  members.emplace_back("cells", std::string());  // written in place below
  members.emplace_back("columns", std::to_string(columns));
  members.emplace_back("image", jsonString(image));
  // Empty kinds and things lists are left out entirely, while cells is written even when it has no
  // entries.
  if (!kinds.empty()) {
    std::vector<std::string> objects;
    for (const TileKind& kind : kinds) {
      Members fields{{"frame", std::to_string(kind.frame)}, {"name", jsonString(kind.name)}, {"sprite", jsonString(kind.sprite)}};
      mergeExtra(fields, kind.extra);
      objects.push_back(listObject(fields));
    }
    members.emplace_back("kinds", list(objects));
  }
  members.emplace_back("rows", std::to_string(rows));
  if (!things.empty()) {
    std::vector<std::string> objects;
    for (const PlacedThing& placed : things) {
      Members fields{{"column", std::to_string(placed.column)}, {"name", jsonString(placed.thing.name)}};
      if (!placed.thing.props.empty()) fields.emplace_back("props", writeProps(placed.thing.props));
      fields.emplace_back("row", std::to_string(placed.row));
      mergeExtra(fields, placed.thing.extra);
      objects.push_back(listObject(fields));
    }
    members.emplace_back("things", list(objects));
  }
  members.emplace_back("version", std::to_string(version));
  mergeExtra(members, keys);

  // Each filled cell's object is about this long; the rest is small.
  constexpr size_t kCellTextBytes = 112;
  size_t filled = 0;
  for (const TileCell& cell : shown) filled += cell.filled;
  std::string out;
  // For 1000 filled cells this reserves 116,096 bytes. Too low an estimate costs only a
  // reallocation.
  out.reserve(filled * kCellTextBytes + 4096);
  out += "{\n";
  for (size_t i = 0; i < members.size(); ++i) {
    out += "  ";
    out += jsonString(members[i].first);
    out += " : ";
    // The empty value marks the placeholder added above. An unread member that is also called
    // "cells" but has text of its own is written as it stands.
    if (members[i].first == "cells" && members[i].second.empty()) {
      out += "[";
      bool any = false;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          const TileCell& cell = shown[static_cast<size_t>(r) * columns + c];
          if (!cell.filled) continue;
          out += any ? ",\n" : "\n";
          appendCell(out, r, c, cell);
          any = true;
        }
      }
      out += any ? "\n  ]" : "\n\n  ]";
    } else {
      out += members[i].second;
    }
    out += i + 1 < members.size() ? ",\n" : "\n}";
  }
  return out;
}

// Covers the same content as json(). replace() stops early when two hashes agree, so a saved field
// that is missing here would make it ignore changes to that field.
uint64_t TilemapDoc::hash() const {
  uint64_t state = kFnvOffsetBasis;
  hashInt<int32_t>(&state, version);
  hashText(&state, image.c_str());
  for (int32_t value : {cellWidth, cellHeight, rows, columns}) hashInt(&state, value);
  const std::vector<TileCell> shown = cellsAsSaved();
  for (const TileCell& cell : shown) {
    hashInt(&state, cell.tileX);
    hashInt(&state, cell.tileY);
    hashInt(&state, cell.tag);
    hashInt(&state, cell.filled);
  }
  for (const RawMember& member : keys) hashText(hashText(&state, member.key.c_str()), member.raw.c_str());
  hashInt<int32_t>(&state, static_cast<int32_t>(things.size()));
  for (const PlacedThing& placed : things) {
    hashInt(&state, placed.row);
    hashInt(&state, placed.column);
    hashText(&state, placed.thing.name.c_str());
    hashExtra(&state, placed.thing.extra);
    hashInt<int32_t>(&state, static_cast<int32_t>(placed.thing.props.size()));
    for (const TileProp& prop : placed.thing.props) hashText(hashText(&state, prop.key.c_str()), prop.json.c_str());
  }
  hashInt<int32_t>(&state, static_cast<int32_t>(kinds.size()));
  for (const TileKind& kind : kinds) {
    hashText(&state, kind.name.c_str());
    hashText(&state, kind.sprite.c_str());
    hashInt(&state, kind.frame);
    hashExtra(&state, kind.extra);
  }
  return state;
}

// The text is loaded into a separate document first, so an unusable one returns false before
// anything here changes, including an edit in progress.
bool TilemapDoc::replace(const char* text, unsigned length) {
  TilemapDoc next;
  if (!next.load(text, length)) return false;
  cancel();
  // Version and unread members are taken over outside the edit, so undo does not bring the old
  // ones back. Setting them before comparing hashes means a text that differs only in these adds
  // no undo step.
  version = next.version;
  keys = next.keys;
  if (hash() == next.hash()) return true;
  begin();
  // Floating cells are dropped and flushed before the resize because the pending records hold cell
  // indices, which depend on the current column count.
  dropFloating();
  flush();
  // The old selection might reach outside the new size.
  selection = CellRect{};
  if (image != next.image) {
    TileOp op;
    op.type = TileOp::kTilesetName;
    op.fromName = image;
    op.toName = next.image;
    // The operation is recorded only if it took effect, so undo never meets a step that did
    // nothing.
    if (apply(op)) step.ops.push_back(std::move(op));
  }
  // From here both grids have the same size, which the loop below needs to read next.cellAt()
  // without a range check.
  pushResize(next.rows, next.columns, next.cellWidth, next.cellHeight, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) set(r, c, next.cellAt(r, c));
  }
  std::vector<PlacedThing> writes;
  // Things on cells that the new text leaves empty are overwritten with an empty thing. With one
  // here at (2, 3) and the new text holding only (5, 1), the writes are an empty thing at (2, 3),
  // then the new one at (5, 1).
  for (const PlacedThing& placed : things) {
    if (next.thingAt(placed.row, placed.column) == nullptr) writes.push_back({placed.row, placed.column, TileThing{}});
  }
  writes.insert(writes.end(), next.things.begin(), next.things.end());
  setThings(std::move(writes));
  if (!sameKinds(kinds, next.kinds)) {
    flush();
    // Removing from the end keeps the remaining indices valid. The kind is copied first because
    // pushKind() takes references and changes the very list that holds it.
    for (int i = static_cast<int>(kinds.size()) - 1; i >= 0; --i) pushKind(i, TileKind(kinds[i]), TileKind{});
    for (size_t i = 0; i < next.kinds.size(); ++i) pushKind(static_cast<int>(i), TileKind{}, next.kinds[i]);
  }
  // Selected cells may no longer hold a thing.
  thingSelection.clear();
  end();
  return true;
}

// The picture is not part of the undo record. Null or undecodable bytes clear the old picture, so
// both counters move whether or not decoding succeeds.
bool TilemapDoc::setTileset(const unsigned char* bytes, unsigned length) {
  ++tilesetGeneration;
  ++viewGeneration;
  Pixels decoded;
  int32_t width = 0, height = 0;
  if (bytes != nullptr && decodePng(bytes, length, &decoded, &width, &height)) {
    tileset = std::move(decoded);
    tilesetWidth = width;
    tilesetHeight = height;
    return true;
  }
  tileset = Pixels();
  tilesetWidth = tilesetHeight = 0;
  return false;
}

void TilemapDoc::setImage(const std::string& name, int cellSize) {
  // A cell size of zero or less means keep the current one. Returning before the edit opens avoids
  // an undo step for no change.
  if (name == image && (cellSize <= 0 || (cellWidth == cellSize && cellHeight == cellSize))) return;
  join();
  // Cell writes already pending must be recorded ahead of the name change, so that undo reverses
  // them in the right order.
  flush();
  if (name != image) {
    TileOp op;
    op.type = TileOp::kTilesetName;
    op.fromName = image;
    op.toName = name;
    if (apply(op)) step.ops.push_back(std::move(op));
  }
  if (cellSize > 0 && (cellSize != cellWidth || cellSize != cellHeight)) {
    dropFloating();
    flush();
    // Rows and columns are passed unchanged; only the size of a cell differs.
    pushResize(rows, columns, cellSize, cellSize, 0);
  }
  end();
}

}  // namespace tvu::pixel
