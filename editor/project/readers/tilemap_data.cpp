// Reading a tilemap in the tilemap dialect: kinds and things without names,
// a second thing on one cell and a repeated or unreadable property are dropped.
#include "editor/project/readers/tilemap_data.h"

#include <set>
#include <unordered_set>
#include <utility>

#include "script/values/decimal.h"
#include "editor/project/readers/json_loops.h"
#include "editor/project/readers/number_conversions.h"

namespace tvu {
namespace {

// Turns the text under a JsonCursor into a TilemapData in one forward pass. readTilemap walks the
// top-level object and hands each known key to a reader that moves the shared cursor on, down
// through cells, kinds, things and their props; unknown members are skipped so that the next key
// can be found. No error is reported: absent members keep their defaults, and entries that break a
// rule are left out. An entry joins its list only if loop.closeRound(), called after its value is
// read, returns true.
constexpr JsonStringReader kReadString = &JsonCursor::readStringReplacing;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberByte(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// Skips white space even when the answer is false, and does not consume the matching byte; callers
// step over it themselves.
bool startsWith(JsonCursor& cursor, char c) {
  cursor.skipSpace();
  return !cursor.atEnd() && cursor.peek() == c;
}

// The result points into the cursor's text and owns no copy of it.
std::string_view takeRun(JsonCursor& cursor, bool (*belongs)(char)) {
  const char* start = cursor.current;
  while (!cursor.atEnd() && belongs(cursor.peek())) ++cursor.current;
  return {start, static_cast<std::size_t>(cursor.current - start)};
}

// "[a, b]": both are 0 unless written; elements after the second are passed over.
void readPair(JsonCursor& cursor, std::int16_t& first, std::int16_t& second) {
  // Clears the caller's defaults before looking at the value, so a "cell" that is not an array
  // gives 0 by 0, not 16 by 16.
  first = second = 0;
  if (!startsWith(cursor, '[')) return;
  ++cursor.current;
  if (!startsWith(cursor, ']')) first = lowInt16(cursor.readNumber());
  cursor.accept(',');
  // In "[8]" the closing bracket comes next, so no number is read and the second value stays 0.
  if (!startsWith(cursor, ']')) second = lowInt16(cursor.readNumber());
  while (!cursor.atEnd() && *cursor.current++ != ']') {
  }
}

TilemapData::Cell readCell(JsonCursor& cursor) {
  TilemapData::Cell cell;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    if (key == "r") {
      cell.row = lowInt16(cursor.readNumber());
    } else if (key == "c") {
      cell.column = lowInt16(cursor.readNumber());
    } else if (key == "tag") {
      cell.tag = lowInt16(cursor.readNumber());
    } else if (key == "tile") {
      readPair(cursor, cell.tileX, cell.tileY);
    } else {
      cursor.skipValueMatched();
    }
  }
  return cell;
}

TilemapData::Kind readKind(JsonCursor& cursor) {
  TilemapData::Kind kind;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    if (key == "name") {
      kind.name = cursor.readStringReplacing();
    } else if (key == "sprite") {
      kind.sprite = cursor.readStringReplacing();
    } else if (key == "frame") {
      kind.frame = truncateToInt32(cursor.readNumber());
    } else {
      cursor.skipValueMatched();
    }
  }
  return kind;
}

// "{"row": r, "column": c}"; the opening brace is already consumed. Both
// members must be there, written as numbers.
bool readCellReference(JsonCursor& cursor, TilemapData::Prop& prop) {
  bool hasRow = false;
  bool hasColumn = false;
  JsonObjectLoop loop(cursor, kReadString, JsonOpening::consumed);
  std::string key;
  while (loop.next(key)) {
    const bool wanted = key == "row" || key == "column";
    cursor.skipSpace();
    // A quoted "3" or a leading '+' does not count as a number here. Skipping it leaves hasRow and
    // hasColumn as they were, so a reference with no other value for that member is refused.
    if (!wanted || cursor.atEnd() || !(cursor.peek() == '-' || isDigit(cursor.peek()))) {
      cursor.skipValueMatched();
      continue;
    }
    const std::int32_t value = truncateToInt32(cursor.readNumber());
    if (key == "row") {
      prop.row = value;
      hasRow = true;
    } else {
      prop.column = value;
      hasColumn = true;
    }
  }
  return hasRow && hasColumn;
}

// One property's value by its first byte; false when it is not one a property can hold.
bool readPropValue(JsonCursor& cursor, TilemapData::Prop& prop) {
  cursor.skipSpace();
  if (cursor.atEnd()) return false;
  const char first = cursor.peek();
  if (first == '"') {
    prop.type = TilemapData::kPropText;
    prop.text = cursor.readStringReplacing();
    return true;
  }
  if (first == '+' || first == '-' || isDigit(first)) {
    // Copied because strtod_c needs a terminated string. The whole run is consumed even if only
    // its start parses: "1-2" gives 1, with the cursor after the 2.
    const std::string run(takeRun(cursor, isNumberByte));
    prop.type = TilemapData::kPropNumber;
    // Decided by spelling, not value: "12" is an integer, "12.0" and "1e3" are not.
    prop.isInteger = run.find_first_of(".Ee") == std::string::npos;
    char* stop = nullptr;
    const double value = tavlo_script::strtod_c(run.c_str(), &stop);
    // A run with no number in it, such as a lone "-", counts as 0 and is still accepted.
    prop.number = stop == run.c_str() ? 0.0 : value;
    return true;
  }
  if (first == 't' || first == 'f') {
    const std::string_view word = takeRun(cursor, isLower);
    if (word != "true" && word != "false") return false;
    prop.type = TilemapData::kPropFlag;
    prop.flag = word == "true";
    return true;
  }
  if (first == '{') {
    // readCellReference opens its loop with JsonOpening::consumed, so the brace has to be passed
    // here.
    ++cursor.current;
    prop.type = TilemapData::kPropCell;
    return readCellReference(cursor, prop);
  }
  // A refused value such as null or an array must still be read past, or the loop in readProps
  // would look for its next key inside it.
  cursor.skipValueMatched();
  return false;
}

// A "props" object, appended to `props`; within it the first property of a name wins.
void readProps(JsonCursor& cursor, std::vector<TilemapData::Prop>& props) {
  if (!startsWith(cursor, '{')) {
    cursor.skipValueMatched();
    return;
  }
  ++cursor.current;
  std::unordered_set<std::string> names;
  JsonObjectLoop loop(cursor, kReadString, JsonOpening::consumed);
  std::string key;
  while (loop.next(key)) {
    TilemapData::Prop prop;
    prop.name = key;
    const bool accepted = readPropValue(cursor, prop);
    // The insert comes last so that a refused property does not claim its name: {"hp": null, "hp":
    // 3} keeps the 3, while {"hp": 3, "hp": 4} drops the 4.
    if (loop.closeRound() && accepted && !key.empty() && names.insert(key).second) props.push_back(std::move(prop));
  }
}

TilemapData::Thing readThing(JsonCursor& cursor) {
  TilemapData::Thing thing;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    if (key == "name") {
      thing.name = cursor.readStringReplacing();
    } else if (key == "row") {
      thing.row = lowInt16(cursor.readNumber());
    } else if (key == "column") {
      thing.column = lowInt16(cursor.readNumber());
    } else if (key == "props") {
      readProps(cursor, thing.props);
    } else {
      cursor.skipValueMatched();
    }
  }
  return thing;
}

void readCells(JsonCursor& cursor, std::vector<TilemapData::Cell>& cells) {
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    TilemapData::Cell cell = readCell(cursor);
    // Cells get no duplicate check: two with the same row and column both stay, in file order.
    if (loop.closeRound()) cells.push_back(cell);
  }
}

void readKinds(JsonCursor& cursor, std::vector<TilemapData::Kind>& kinds) {
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    if (!startsWith(cursor, '{')) {
      cursor.skipValueMatched();
      continue;
    }
    TilemapData::Kind kind = readKind(cursor);
    // Only the empty name is refused; kinds that repeat a name are all kept.
    if (loop.closeRound() && !kind.name.empty()) kinds.push_back(std::move(kind));
  }
}

void readThings(JsonCursor& cursor, std::vector<TilemapData::Thing>& things) {
  std::set<std::pair<std::int16_t, std::int16_t>> occupied;  // cells of the things kept from this array
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    if (!startsWith(cursor, '{')) {
      cursor.skipValueMatched();
      continue;
    }
    TilemapData::Thing thing = readThing(cursor);
    // The cell is claimed last, so a nameless thing does not block it. The first named thing at
    // row 2, column 3 stays and a later one there is dropped.
    if (loop.closeRound() && !thing.name.empty() && occupied.insert({thing.row, thing.column}).second) {
      things.push_back(std::move(thing));
    }
  }
}

}  // namespace

// Members may come in any order, because no reader uses another's result; cells and things are not
// compared with the map's rows and columns. When a key repeats, a single value is overwritten,
// while a list is appended to.
TilemapData readTilemap(JsonCursor& cursor) {
  TilemapData map;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    if (key == "version") {
      map.version = truncateToInt32(cursor.readNumber());
    } else if (key == "image") {
      map.image = cursor.readStringReplacing();
    } else if (key == "cell") {
      readPair(cursor, map.cellWidth, map.cellHeight);
    } else if (key == "rows") {
      map.rows = lowInt16(cursor.readNumber());
    } else if (key == "columns") {
      map.columns = lowInt16(cursor.readNumber());
    } else if (key == "cells") {
      readCells(cursor, map.cells);
    } else if (key == "kinds") {
      readKinds(cursor, map.kinds);
    } else if (key == "things") {
      readThings(cursor, map.things);
    } else {
      cursor.skipValueMatched();
    }
  }
  return map;
}

}  // namespace tvu
