// A bitmap font's description (".font.json", written by the font editor beside
// its ".font.png" atlas): name, metrics, atlas size and the glyph table.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "editor/project/readers/json_cursor.h"

namespace tvu {

struct FontData {
  struct Glyph {
    std::uint16_t x = 0;  // top-left corner in the atlas
    std::uint16_t y = 0;
    std::uint16_t w = 0;  // size in the atlas
    std::uint16_t h = 0;
    std::int16_t xoff = 0;  // where the picture is drawn relative to the pen
    std::int16_t yoff = 0;
    std::uint16_t advance = 0;  // how far the pen moves after the glyph
  };

  std::string name;
  std::string source;
  std::uint16_t size = 0;
  std::uint16_t lineHeight = 0;
  std::uint16_t baseline = 0;
  std::uint16_t atlasWidth = 0;
  std::uint16_t atlasHeight = 0;
  std::unordered_map<std::uint32_t, Glyph> glyphs;  // by code point
};

// Reads one font description object from the cursor's text; never fails.
FontData readFontData(JsonCursor& cursor);

}  // namespace tvu
