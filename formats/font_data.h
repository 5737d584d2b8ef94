// A bitmap font's description (".font.json", written by the font editor beside
// its ".font.png" atlas): name, metrics, atlas size and the glyph table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/json_cursor.h"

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

  // What the font editor reads beyond the engine's fields: whole 32-bit numbers
  // (truncated toward zero; true and false read 1 and 0) and the settings.
  struct Number {
    std::int32_t value = 0;
    bool present = false;  // the key held a number, true or false
  };
  struct Box {
    std::int32_t x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, advance = 0;
  };
  Number sizeNumber, lineHeightNumber, baselineNumber, atlasWidthNumber, atlasHeightNumber;
  bool nameGiven = false;    // "name" held a string
  bool sourceGiven = false;  // "source" held a string
  bool hasSource = false;    // the object has a "source" member of any type
  std::string sourceType;    // "system", "builtin", "custom"; empty when missing or another word
  std::string weight = "regular";
  std::string slant = "upright";
  bool antialiasing = false;
  std::vector<std::string> characters{"ascii"};  // set names, distinct, in byte order
  std::map<std::uint32_t, Box> boxes;            // the glyph table at full width, by code point
};

// Reads one font description object from the cursor's text; never fails.
FontData readFontData(JsonCursor& cursor);

}  // namespace tvu
