// Tile tuples of scripts: a pixel rectangle (x, y, width, height) for a sprite's
// tile, or a grid cell (column, row) for a grid map's. Their elements may be
// small integer expressions over the module's own constants, so this holds the
// constant folder and the scan that gathers a module's constants, besides the
// rectangle helpers, the writer back to tuple text, the words for a tile, the
// picker's zoom and where a floating picker goes beside the code. Pure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/text_buffer.h"

namespace tvu::code {

using Constants = std::map<std::string, int32_t, std::less<>>;

enum class TileUnit : uint8_t { pixels = 0, cells = 1 };

struct TilePart {
  std::string text;
  bool literal = false;  // a plain decimal integer, maybe with one "-"
  bool known = false;
  int32_t value = 0;
};

struct TileTuple {
  bool ok = false;
  bool empty = false;
  std::vector<TilePart> parts;
  bool literal() const;
  bool known() const;
  // The first part that is not a literal; -1 when every one is.
  int32_t computed() const;
};

struct TileRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const TileRect&) const = default;
};

// What a floating picker needs of the view, in view coordinates.
struct PickerRoom {
  float anchor_x = 0;    // left of the tuple's text
  float anchor_top = 0;  // top of its line
  float line_height = 0;
  float card_top = 0;  // the signature card; height 0 when none
  float card_height = 0;
  float top_limit = 0;     // top of the code area
  float bottom_limit = 0;  // bottom of the visible area
  float view_width = 0;
};

struct PickerBox {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

// Values and literals beyond this magnitude are not folded.
inline constexpr int64_t kFoldLimit = 1000000000;
// Parentheses and signs nested deeper than this are not folded: the reader recurses.
inline constexpr int32_t kFoldDepth = 64;
// A cell size when neither the picture nor the tuple gives one.
inline constexpr int32_t kDefaultTileGrid = 16;
inline constexpr float kMaxTileZoom = 8;

bool fold_int(std::string_view text, const Constants& constants, int32_t* out);
Constants module_constants(const TextBuffer& buffer);
TileTuple parse_tile_tuple(std::string_view text, TileUnit unit, const Constants& constants);
int32_t tile_tuple_end(std::string_view line, int32_t end, int32_t start);
int32_t tile_grid(int32_t grid, const TileRect* rect);
TileRect tile_rect(const TileTuple& tuple, TileUnit unit, int32_t grid);
TileRect tile_span(int32_t column0, int32_t row0, int32_t column1, int32_t row1, int32_t grid, int32_t sheet_width,
                   int32_t sheet_height);
std::string format_tile(const TileRect& rect, TileUnit unit, int32_t grid);
bool on_grid(const TileRect& rect, int32_t grid);
std::string tile_words(const TileRect& rect, int32_t grid);
std::string tile_chip_words(std::string_view sprite, const TileRect& rect, int32_t grid);
float tile_zoom(float width, float height, float available_width, float available_height);
PickerBox place_picker(float width, float height, const PickerRoom& room);

}  // namespace tvu::code
