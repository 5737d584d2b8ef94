// tvu::font::FontState and tvu::font::Op: a bitmap font's settings, glyph table
// and atlas as plain data, and the compare-and-set edits the font document
// applies to it (each with enough to undo itself).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/picture/png_codec.h"

namespace tvu::font {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

struct GlyphInfo {
  int32_t x = 0, y = 0, w = 0, h = 0;  // box in the atlas
  int32_t xoff = 0, yoff = 0;          // where the box is drawn from the pen and the line's top
  int32_t advance = 0;                 // how far the pen moves afterwards

  friend bool operator==(const GlyphInfo&, const GlyphInfo&) = default;
};

inline constexpr int32_t kDefaultSize = 8;
inline constexpr int32_t kDefaultLineHeight = 10;
inline constexpr int32_t kDefaultBaseline = 8;
inline constexpr int32_t kDefaultAtlasSide = 128;

struct FontState {
  std::string name = "_default";
  std::string source = "builtin";      // "builtin", or the source font's full name
  std::string sourceType = "builtin";  // "builtin", "system" or "custom"
  std::vector<std::string> characters{"ascii"};
  std::string weight = "regular";  // kept and written; rasterising ignores it
  std::string slant = "upright";   // likewise
  bool antialiasing = false;
  int32_t size = kDefaultSize;
  int32_t lineHeight = kDefaultLineHeight;
  int32_t baseline = kDefaultBaseline;
  int32_t atlasWidth = kDefaultAtlasSide;  // as written to the file
  int32_t atlasHeight = kDefaultAtlasSide;
  std::map<uint32_t, GlyphInfo> glyphs;  // by code point
  int32_t imageWidth = 0;  // size of the atlas words held
  int32_t imageHeight = 0;
  pixel::Pixels pixels;  // imageWidth x imageHeight words
  Bytes pngCache;        // the atlas as PNG while the document's pngStale is clear
  Bytes file;            // the TrueType or OpenType source
  std::string fileExt;   // lower case, no dot
};

using SharedState = std::shared_ptr<const FontState>;

enum class OpKind : uint8_t { none = 0, text = 1, number = 2, metric = 3, pixels = 4, snapshot = 5 };

enum Setting : uint8_t {
  kLineHeight = 1,
  kBaseline = 2,
  kSourceType = 10,
  kSource = 11,
  kWeight = 12,
  kSlant = 13,
  kCharacters = 14,
  kAntialiasing = 15,
  kSize = 16,
};

enum Metric : uint8_t { kAdvance = 1, kXoff = 2, kYoff = 3 };

struct PixelChange {
  int16_t dx = 0, dy = 0;  // inside the glyph's box
  uint32_t before = 0, after = 0;
};

struct Op {
  OpKind kind = OpKind::none;
  uint8_t key = 0;  // a Setting (text, number) or a Metric (metric)
  uint32_t codepoint = 0;
  std::string oldText, newText;
  int32_t oldValue = 0, newValue = 0;
  std::vector<PixelChange> changes;
  SharedState before, after;  // snapshot

  Op inverse() const;
};

}  // namespace tvu::font
