// Reading a bitmap font description in the font dialect.
#include "editor/project/readers/font_data.h"

#include <stdlib.h>

#include "script/values/decimal.h"
#include "editor/project/readers/json_loops.h"
#include "editor/project/readers/number_conversions.h"

namespace tvu {
namespace {

constexpr JsonStringReader kReadString = &JsonCursor::readStringPlain;
constexpr int kDecimal = 10;

// A glyph key is a code point in decimal; leading digits count, none gives 0.
std::uint32_t codePointOfKey(const std::string& key) {
  return static_cast<std::uint32_t>(strtoul_l(key.c_str(), nullptr, kDecimal, tavlo_script::c_locale()));
}

// Every member's value is read as a number, whatever its key: a value that is
// not one is read on from, never skipped.
FontData::Glyph readGlyph(JsonCursor& cursor) {
  FontData::Glyph glyph;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    const double value = cursor.readNumber();
    if (key == "x") {
      glyph.x = lowUint16(value);
    } else if (key == "y") {
      glyph.y = lowUint16(value);
    } else if (key == "w") {
      glyph.w = lowUint16(value);
    } else if (key == "h") {
      glyph.h = lowUint16(value);
    } else if (key == "xoff") {
      glyph.xoff = lowInt16(value);
    } else if (key == "yoff") {
      glyph.yoff = lowInt16(value);
    } else if (key == "advance") {
      glyph.advance = lowUint16(value);
    }
  }
  return glyph;
}

void readGlyphs(JsonCursor& cursor, std::unordered_map<std::uint32_t, FontData::Glyph>& glyphs) {
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    const FontData::Glyph glyph = readGlyph(cursor);
    if (loop.closeRound()) glyphs[codePointOfKey(key)] = glyph;
  }
}

}  // namespace

FontData readFontData(JsonCursor& cursor) {
  FontData font;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    if (key == "name") {
      font.name = cursor.readStringPlain();
    } else if (key == "source") {
      font.source = cursor.readStringPlain();
    } else if (key == "size") {
      font.size = lowUint16(cursor.readNumber());
    } else if (key == "lineHeight") {
      font.lineHeight = lowUint16(cursor.readNumber());
    } else if (key == "baseline") {
      font.baseline = lowUint16(cursor.readNumber());
    } else if (key == "atlasWidth") {
      font.atlasWidth = lowUint16(cursor.readNumber());
    } else if (key == "atlasHeight") {
      font.atlasHeight = lowUint16(cursor.readNumber());
    } else if (key == "glyphs") {
      readGlyphs(cursor, font.glyphs);
    } else {
      cursor.skipValueLoose();
    }
  }
  return font;
}

}  // namespace tvu
