// A ".tilemap" file (the tilemap editor's document): its tileset picture, cell
// size, size in cells, painted cells, kinds of things and placed things with
// their typed properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/json_cursor.h"

namespace tvu {

// One JSON member the engine does not read, kept for editors that write the
// file back: its key and its value's text exactly as it stands in the file.
struct RawMember {
  std::string key;
  std::string raw;
  bool operator==(const RawMember&) const = default;
};

// An object's members as (key, raw value) pairs, in order, repeats kept; the
// cursor must be on the object. False when it is not an object, a key is not a
// string or a value cannot be read; `out` is then left as it was.
bool readRawMembers(JsonCursor& cursor, std::vector<RawMember>* out);

struct TilemapData {
  struct Cell {
    std::int16_t row = 0;
    std::int16_t column = 0;
    std::int16_t tileX = 0;  // the tileset tile painted here
    std::int16_t tileY = 0;
    std::int16_t tag = 0;
  };

  struct Kind {
    std::string name;
    std::string sprite;
    std::int32_t frame = 0;
    std::vector<RawMember> extra;  // members other than name, sprite and frame
    bool inWholeList = true;       // its "kinds" was an array of objects read to its end
  };

  // The kinds of a property's value, as stored in Prop::type.
  static constexpr std::uint8_t kPropText = 0;
  static constexpr std::uint8_t kPropNumber = 1;
  static constexpr std::uint8_t kPropFlag = 2;  // yes or no
  static constexpr std::uint8_t kPropCell = 3;  // a reference to a cell

  struct Prop {
    std::string name;
    std::uint8_t type = kPropText;
    std::string text;
    double number = 0.0;
    bool isInteger = true;  // a number written without a point or exponent
    bool flag = false;
    std::int32_t row = 0;  // the cell a cell reference names
    std::int32_t column = 0;
  };

  struct Thing {
    std::string name;
    std::int16_t row = 0;
    std::int16_t column = 0;
    std::vector<Prop> props;  // in file order, names distinct
    // What an editor keeps beyond the engine's fields.
    std::int32_t fullRow = 0;  // row and column as 32-bit numbers
    std::int32_t fullColumn = 0;
    std::vector<RawMember> rawProps;  // "props" as (key, raw value) pairs, repeats kept
    bool propsRead = false;           // "props" was there and read as an object
    std::vector<RawMember> extra;     // other members, and a "props" that is no object
    bool inWholeList = true;          // its "things" was an array of objects read to its end
  };

  std::int32_t version = 0;
  std::string image;  // the tileset picture's file name
  std::int16_t cellWidth = 16;
  std::int16_t cellHeight = 16;
  std::int16_t rows = 0;
  std::int16_t columns = 0;
  std::vector<Cell> cells;
  std::vector<Kind> kinds;    // only named ones
  std::vector<Thing> things;  // only named ones, at most one per cell
  // Top-level members not read above, in file order, with "kinds" and "things"
  // that were not arrays of objects read to their end (their entries are then
  // marked as not from a whole list).
  std::vector<RawMember> unread;
};

// Reads one tilemap object from the cursor's text; never fails.
TilemapData readTilemap(JsonCursor& cursor);

}  // namespace tvu
