// A ".tilemap" file (the tilemap editor's document): its tileset picture, cell
// size, size in cells, painted cells, kinds of things and placed things with
// their typed properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/project/readers/json_cursor.h"

namespace tvu {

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
};

// Reads one tilemap object from the cursor's text; never fails.
TilemapData readTilemap(JsonCursor& cursor);

}  // namespace tvu
