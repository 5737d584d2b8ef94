// Reading a tilemap in the tilemap dialect: kinds and things without names,
// a second thing on one cell and a repeated or unreadable property are dropped.
#include "formats/tilemap_data.h"

#include <set>
#include <unordered_set>
#include <utility>

#include "script/values/decimal.h"
#include "formats/json_bytes.h"
#include "formats/json_loops.h"
#include "formats/number_conversions.h"

namespace tvu {
namespace {

constexpr JsonStringReader kReadStringReplacing = &JsonCursor::readStringReplacing;


bool startsWith(JsonCursor& cursor, char c) {
  cursor.skipSpace();
  return !cursor.atEnd() && cursor.peek() == c;
}

std::string_view takeRun(JsonCursor& cursor, bool (*belongs)(char)) {
  const char* start = cursor.current;
  while (!cursor.atEnd() && belongs(cursor.peek())) ++cursor.current;
  return {start, static_cast<std::size_t>(cursor.current - start)};
}

// "[a, b]": both are 0 unless written; elements after the second are passed over.
void readPair(JsonCursor& cursor, std::int16_t& first, std::int16_t& second) {
  first = second = 0;
  if (!startsWith(cursor, '[')) return;
  ++cursor.current;
  if (!startsWith(cursor, ']')) first = lowInt16(cursor.readNumber());
  cursor.accept(',');
  if (!startsWith(cursor, ']')) second = lowInt16(cursor.readNumber());
  while (!cursor.atEnd() && *cursor.current++ != ']') {
  }
}

TilemapData::Cell readCell(JsonCursor& cursor) {
  TilemapData::Cell cell;
  JsonObjectLoop loop(cursor, kReadStringReplacing);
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

bool isWordByte(char c) { return isNumberByte(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The raw text of the value at the cursor: a bracketed value or string as the
// tilemap dialect skips it, a number or literal as its whole run (exponent
// included); empty when no whole value is there (an unclosed bracket or string).
std::string rawValue(JsonCursor& cursor) {
  cursor.skipSpace();
  if (cursor.atEnd()) return {};
  const char* start = cursor.current;
  const char first = cursor.peek();
  if (first == '{' || first == '[' || first == '"') {
    cursor.skipValueMatched();
  } else {
    takeRun(cursor, isWordByte);
  }
  const std::string_view raw(start, static_cast<std::size_t>(cursor.current - start));
  if (raw.empty()) return {};
  const char last = raw.back();
  bool closed = first == '{' ? last == '}' : first == '[' ? last == ']' : true;
  if (first == '"') {
    // The closing quote must not be escaped: an even run of backslashes before it.
    std::size_t slashes = 0;
    while (raw.size() >= slashes + 3 && raw[raw.size() - 2 - slashes] == '\\') ++slashes;
    closed = raw.size() >= 2 && last == '"' && slashes % 2 == 0;
  }
  return closed ? std::string(raw) : std::string();
}

// Keeps the member under the cursor raw (nothing when its value cannot be
// read) and moves on as the engine's reading always has.
void keepRaw(JsonCursor& cursor, const std::string& key, std::vector<RawMember>& members) {
  JsonCursor copy = cursor;
  std::string raw = rawValue(copy);
  if (!raw.empty()) members.push_back({key, std::move(raw)});
  cursor.skipValueMatched();
}

TilemapData::Kind readKind(JsonCursor& cursor) {
  TilemapData::Kind kind;
  JsonObjectLoop loop(cursor, kReadStringReplacing);
  std::string key;
  while (loop.next(key)) {
    if (key == "name") {
      kind.name = cursor.readStringReplacing();
    } else if (key == "sprite") {
      kind.sprite = cursor.readStringReplacing();
    } else if (key == "frame") {
      kind.frame = truncateToInt32(cursor.readNumber());
    } else if (loop.keyWritten()) {
      keepRaw(cursor, key, kind.extra);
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
  JsonObjectLoop loop(cursor, kReadStringReplacing, JsonOpening::consumed);
  std::string key;
  while (loop.next(key)) {
    const bool wanted = key == "row" || key == "column";
    cursor.skipSpace();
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
    const std::string run(takeRun(cursor, isNumberByte));
    prop.type = TilemapData::kPropNumber;
    prop.isInteger = run.find_first_of(".Ee") == std::string::npos;
    char* stop = nullptr;
    const double value = tavlo_script::strtod_c(run.c_str(), &stop);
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
    ++cursor.current;
    prop.type = TilemapData::kPropCell;
    return readCellReference(cursor, prop);
  }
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
  JsonObjectLoop loop(cursor, kReadStringReplacing, JsonOpening::consumed);
  std::string key;
  while (loop.next(key)) {
    TilemapData::Prop prop;
    prop.name = key;
    const bool accepted = readPropValue(cursor, prop);
    if (loop.closeRound() && accepted && !key.empty() && names.insert(key).second) props.push_back(std::move(prop));
  }
}

TilemapData::Thing readThing(JsonCursor& cursor) {
  TilemapData::Thing thing;
  JsonObjectLoop loop(cursor, kReadStringReplacing);
  std::string key;
  while (loop.next(key)) {
    if (key == "name") {
      thing.name = cursor.readStringReplacing();
    } else if (key == "row") {
      const double row = cursor.readNumber();
      thing.row = lowInt16(row);
      thing.fullRow = truncateToInt32(row);
    } else if (key == "column") {
      const double column = cursor.readNumber();
      thing.column = lowInt16(column);
      thing.fullColumn = truncateToInt32(column);
    } else if (key == "props") {
      JsonCursor raw = cursor;
      raw.skipSpace();
      JsonCursor members = raw;
      thing.propsRead = readRawMembers(members, &thing.rawProps);
      if (!thing.propsRead) keepRaw(raw, key, thing.extra);
      readProps(cursor, thing.props);
    } else if (loop.keyWritten()) {
      keepRaw(cursor, key, thing.extra);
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
    if (loop.closeRound()) cells.push_back(cell);
  }
}

// Whether a "kinds" or "things" array is read whole: it opens with "[", every
// element is an object, every round moves on and the array is closed.
struct ListCheck {
  bool whole;
  explicit ListCheck(JsonCursor& cursor) : whole(startsWith(cursor, '[')) {}
  void finish(const JsonCursor& cursor, const char* start) {
    whole = whole && cursor.current > start && cursor.current[-1] == ']';
  }
};

bool readKinds(JsonCursor& cursor, std::vector<TilemapData::Kind>& kinds) {
  ListCheck check(cursor);
  const char* start = cursor.current;
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    if (!startsWith(cursor, '{')) {
      check.whole = false;
      cursor.skipValueMatched();
      loop.closeRound();
      continue;
    }
    TilemapData::Kind kind = readKind(cursor);
    const bool moved = loop.closeRound();
    if (!moved) check.whole = false;
    if (moved && !kind.name.empty()) kinds.push_back(std::move(kind));
  }
  check.finish(cursor, start);
  return check.whole;
}

bool readThings(JsonCursor& cursor, std::vector<TilemapData::Thing>& things) {
  std::set<std::pair<std::int16_t, std::int16_t>> occupied;  // cells of the things kept from this array
  ListCheck check(cursor);
  const char* start = cursor.current;
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    if (!startsWith(cursor, '{')) {
      check.whole = false;
      cursor.skipValueMatched();
      loop.closeRound();
      continue;
    }
    TilemapData::Thing thing = readThing(cursor);
    const bool moved = loop.closeRound();
    if (!moved) check.whole = false;
    if (moved && !thing.name.empty() && occupied.insert({thing.row, thing.column}).second) {
      things.push_back(std::move(thing));
    }
  }
  check.finish(cursor, start);
  return check.whole;
}

// A "kinds" or "things" member that is not read whole stays raw, and the
// entries read from it are marked for editors to leave out.
template <typename Entry>
void keepListUnlessWhole(bool whole, JsonCursor from, const std::string& key, std::vector<Entry>& entries,
                         std::size_t firstNew, std::vector<RawMember>& unread) {
  if (whole) return;
  keepRaw(from, key, unread);
  for (std::size_t i = firstNew; i < entries.size(); ++i) entries[i].inWholeList = false;
}

}  // namespace

bool readRawMembers(JsonCursor& cursor, std::vector<RawMember>* out) {
  JsonCursor at = cursor;
  if (!startsWith(at, '{')) return false;
  ++at.current;
  std::vector<RawMember> members;
  for (;;) {
    at.skipSpace();
    if (at.atEnd()) return false;
    if (at.peek() == '}') {
      ++at.current;
      break;
    }
    if (at.peek() != '"') return false;
    std::string key = at.readStringReplacing();
    at.accept(':');
    std::string raw = rawValue(at);
    if (raw.empty()) return false;
    members.push_back({std::move(key), std::move(raw)});
    at.accept(',');
  }
  cursor = at;
  *out = std::move(members);
  return true;
}

TilemapData readTilemap(JsonCursor& cursor) {
  TilemapData map;
  JsonObjectLoop loop(cursor, kReadStringReplacing);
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
    } else if ((key == "kinds" || key == "things") && !startsWith(cursor, '[')) {
      // Not a list: kept whole, so that it does not swallow the members after it.
      keepRaw(cursor, key, map.unread);
    } else if (key == "kinds") {
      const JsonCursor from = cursor;
      const std::size_t firstNew = map.kinds.size();
      keepListUnlessWhole(readKinds(cursor, map.kinds), from, key, map.kinds, firstNew, map.unread);
    } else if (key == "things") {
      const JsonCursor from = cursor;
      const std::size_t firstNew = map.things.size();
      keepListUnlessWhole(readThings(cursor, map.things), from, key, map.things, firstNew, map.unread);
    } else if (loop.keyWritten()) {
      keepRaw(cursor, key, map.unread);
    } else {
      cursor.skipValueMatched();
    }
  }
  return map;
}

}  // namespace tvu
