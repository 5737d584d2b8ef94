// Reading a bitmap font description in the font dialect.
#include "formats/font_data.h"

#include <cstdlib>

#include <algorithm>
#include <array>
#include <string_view>

#include "formats/json_loops.h"
#include "formats/number_conversions.h"

namespace tvu {
namespace {

constexpr JsonStringReader kReadString = &JsonCursor::readStringPlain;
constexpr int kDecimal = 10;

// A glyph key is a code point in decimal; leading digits count, none gives 0.
std::uint32_t codePointOfKey(const std::string& key) {
  // Decimal digits read the same under every locale.
  return static_cast<std::uint32_t>(std::strtoul(key.c_str(), nullptr, kDecimal));
}

// True and false stand for 1 and 0 where a number is expected.
double readNumberOrBool(JsonCursor& cursor) {
  cursor.skipSpace();
  if (!cursor.atEnd() && (cursor.peek() == 't' || cursor.peek() == 'f')) return cursor.readBool() ? 1.0 : 0.0;
  return cursor.readNumber();
}

bool atNumberOrBool(JsonCursor& cursor) {
  cursor.skipSpace();
  if (cursor.atEnd()) return false;
  const char c = cursor.peek();
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 't' || c == 'f';
}

bool atString(JsonCursor& cursor) {
  cursor.skipSpace();
  return !cursor.atEnd() && cursor.peek() == '"';
}

// A number-valued key: the engine's 16-bit field and the editor's 32-bit reading.
void readNumberMember(JsonCursor& cursor, std::uint16_t& narrow, FontData::Number& wide) {
  wide.present = atNumberOrBool(cursor);
  if (!wide.present) {
    cursor.skipValueLoose();
    narrow = 0;
    wide.value = 0;
    return;
  }
  const double value = readNumberOrBool(cursor);
  narrow = lowUint16(value);
  wide.value = truncateToInt32(value);
}

// The text of a string member when it is one of `words`, else empty.
template <std::size_t N>
std::string readWord(JsonCursor& cursor, const std::array<std::string_view, N>& words) {
  if (!atString(cursor)) {
    cursor.skipValueLoose();
    return {};
  }
  const std::string text = cursor.readStringPlain();
  return std::find(words.begin(), words.end(), text) != words.end() ? text : std::string();
}

constexpr std::array<std::string_view, 3> kSourceTypes{"system", "builtin", "custom"};
constexpr std::array<std::string_view, 3> kWeights{"regular", "medium", "bold"};
constexpr std::array<std::string_view, 2> kSlants{"upright", "italic"};
constexpr std::array<std::string_view, 3> kCharacterSets{"ascii", "latin_extended", "from_scripts"};
// Sets of scripts the rasteriser has no list for: their characters come from the scripts.
constexpr std::array<std::string_view, 3> kScriptSets{"hiragana_katakana", "hangul", "cjk_common"};

bool isOneOf(std::string_view text, const auto& words) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

void addOnce(std::vector<std::string>& list, std::string_view name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

// A set name or a list of them; a name of a script set stands for "from_scripts".
std::vector<std::string> readCharacters(JsonCursor& cursor) {
  std::vector<std::string> names;
  auto take = [&names](const std::string& name) {
    if (isOneOf(name, kCharacterSets)) addOnce(names, name);
    if (isOneOf(name, kScriptSets)) addOnce(names, "from_scripts");
  };
  cursor.skipSpace();
  if (atString(cursor)) {
    take(cursor.readStringPlain());
  } else if (!cursor.atEnd() && cursor.peek() == '[') {
    JsonArrayLoop loop(cursor);
    while (loop.next()) {
      if (atString(cursor)) {
        take(cursor.readStringPlain());
      } else {
        cursor.skipValueLoose();
      }
      loop.closeRound();
    }
  } else {
    cursor.skipValueLoose();
  }
  if (names.empty()) names.emplace_back("ascii");
  std::sort(names.begin(), names.end());
  return names;
}

// Every member's value is read as a number, whatever its key: a value that is
// not one is read on from, never skipped.
void readGlyph(JsonCursor& cursor, FontData::Glyph& glyph, FontData::Box& box) {
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    const double value = readNumberOrBool(cursor);
    const std::int32_t wide = truncateToInt32(value);
    if (key == "x") {
      glyph.x = lowUint16(value);
      box.x = wide;
    } else if (key == "y") {
      glyph.y = lowUint16(value);
      box.y = wide;
    } else if (key == "w") {
      glyph.w = lowUint16(value);
      box.w = wide;
    } else if (key == "h") {
      glyph.h = lowUint16(value);
      box.h = wide;
    } else if (key == "xoff") {
      glyph.xoff = lowInt16(value);
      box.xoff = wide;
    } else if (key == "yoff") {
      glyph.yoff = lowInt16(value);
      box.yoff = wide;
    } else if (key == "advance") {
      glyph.advance = lowUint16(value);
      box.advance = wide;
    }
  }
}

void readGlyphs(JsonCursor& cursor, FontData& font) {
  font.glyphs.clear();
  font.boxes.clear();
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    FontData::Glyph glyph;
    FontData::Box box;
    readGlyph(cursor, glyph, box);
    if (loop.closeRound()) {
      font.glyphs[codePointOfKey(key)] = glyph;
      font.boxes[codePointOfKey(key)] = box;
    }
  }
}

}  // namespace

FontData readFontData(JsonCursor& cursor) {
  FontData font;
  JsonObjectLoop loop(cursor, kReadString);
  std::string key;
  while (loop.next(key)) {
    if (key == "name") {
      font.nameGiven = atString(cursor);
      font.name = cursor.readStringPlain();
    } else if (key == "source") {
      font.hasSource = true;
      font.sourceGiven = atString(cursor);
      font.source = cursor.readStringPlain();
    } else if (key == "size") {
      readNumberMember(cursor, font.size, font.sizeNumber);
    } else if (key == "lineHeight") {
      readNumberMember(cursor, font.lineHeight, font.lineHeightNumber);
    } else if (key == "baseline") {
      readNumberMember(cursor, font.baseline, font.baselineNumber);
    } else if (key == "atlasWidth") {
      readNumberMember(cursor, font.atlasWidth, font.atlasWidthNumber);
    } else if (key == "atlasHeight") {
      readNumberMember(cursor, font.atlasHeight, font.atlasHeightNumber);
    } else if (key == "sourceType") {
      font.sourceType = readWord(cursor, kSourceTypes);
    } else if (key == "weight") {
      font.weight = readWord(cursor, kWeights);
      if (font.weight.empty()) font.weight = "regular";
    } else if (key == "slant") {
      font.slant = readWord(cursor, kSlants);
      if (font.slant.empty()) font.slant = "upright";
    } else if (key == "antialiasing") {
      cursor.skipSpace();
      const char* before = cursor.current;
      font.antialiasing = cursor.readBool();
      if (cursor.current == before) cursor.skipValueLoose();
    } else if (key == "characters") {
      font.characters = readCharacters(cursor);
    } else if (key == "glyphs") {
      readGlyphs(cursor, font);
    } else {
      cursor.skipValueLoose();
    }
  }
  return font;
}

}  // namespace tvu
