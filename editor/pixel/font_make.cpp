// makeFont and fontFullName: a checked font file rasterised with stb_truetype
// into a shelf-packed atlas, and its full name from the name table.
#include <algorithm>
#include <cmath>

#include <stb/stb_truetype.h>

#include "editor/pixel/font_check.h"
#include "editor/pixel/font_raster.h"
#include "script/values/utf8_form.h"

namespace tvu::font {
namespace {

constexpr int32_t kFirstAtlasSide = 128;
constexpr uint32_t kSpace = 32;
// Used without antialiasing: coverage 127 becomes transparent and 128 fully opaque.
constexpr int kCoverageThreshold = 128;
// White in the upper 24 bits with the low byte left free for alpha, so alpha 0x80 gives
// 0xFFFFFF80.
constexpr uint32_t kWhite = 0xFFFFFF00u;

struct Record {
  uint32_t codepoint = 0;
  int glyph = 0;
  bool real = false;  // a glyph of the font, not the stand-in space
  // The glyph's pixel box relative to its origin on the baseline, without padding; w and h below
  // include it.
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  float advance = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;  // the cell
};

// One shelf-packing pass; false when a cell falls below the atlas.
bool pack(std::vector<Record>& records, int32_t width, int32_t height) {
  int32_t penX = 0, shelfY = 0, shelfHeight = 0;
  for (Record& r : records) {
    if (r.w == 0 && r.h == 0) continue;
    // Opens a new shelf below the tallest cell of the current one. In a width of 128, cells of 60,
    // 60 and 20 put the third on the next shelf, as 120 + 20 is too wide.
    if (penX + r.w > width) {
      shelfY += shelfHeight;
      penX = 0;
      shelfHeight = 0;
    }
    // The width test catches a cell wider than the whole atlas, which a new shelf cannot help.
    if (shelfY + r.h > height || r.w > width) return false;
    r.x = penX;
    r.y = shelfY;
    penX += r.w;
    shelfHeight = std::max(shelfHeight, r.h);
  }
  return true;
}

// 128 x 128, 256 x 128, 256 x 256, ... up to the largest atlas; false when even that overflows.
bool packGrowing(std::vector<Record>& records, int32_t* width, int32_t* height) {
  int32_t w = kFirstAtlasSide, h = kFirstAtlasSide;
  // Each try packs from the start and overwrites the positions a failed pass left behind.
  while (!pack(records, w, h)) {
    if (w >= kMaxAtlasSide && h >= kMaxAtlasSide) return false;
    if (w <= h) w *= 2;
    else h *= 2;
  }
  *width = w;
  *height = h;
  return true;
}

// Halves go away from zero: 7.5 gives 8 and -7.5 gives -8.
int32_t roundHalfAway(float value) { return static_cast<int32_t>(std::lround(value)); }

// UTF-16 big-endian to UTF-8; a trailing odd byte is dropped.
std::string fromUtf16BigEndian(const uint8_t* bytes, int length) {
  std::string text;
  int i = 0;
  while (i + 1 < length) {
    uint32_t unit = (uint32_t{bytes[i]} << 8) | bytes[i + 1];
    i += 2;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
      const uint32_t low = (uint32_t{bytes[i]} << 8) | bytes[i + 1];
      i += 2;
      // Joins a surrogate pair, ten bits from each half: D83D and DE00 give 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + ((low - 0xDC00) & 0x3FF);
    }
    tavlo_script::append_utf8(text, unit);
  }
  return text;
}

}  // namespace

// Writes to state only after everything has succeeded, so a false result leaves it unchanged.
bool makeFont(const uint8_t* data, uint64_t length, const MakeConfig& config, FontState* state) {
  if (state == nullptr || config.size < 1 || config.size > kMaxFontSize || config.padding < 0) return false;
  CheckedFont checked;
  // Must run before stb_truetype touches the data, as that library does no bounds checks of its
  // own.
  if (!checkFont(data, length, &checked)) return false;
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, data, static_cast<int>(checked.offset)) == 0) return false;

  // The size is that of the em square, not the height from ascent to descent: with 1000 units to
  // the em, size 16 gives a scale of 0.016.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(config.size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);

  std::vector<Record> records;
  for (uint32_t codepoint : config.codepoints) {
    Record r;
    r.codepoint = codepoint;
    const int glyph = codepoint <= 0x10FFFF ? stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) : 0;
    // Index 0 means the font lacks the character, and indices from glyphCount up have no outline
    // or metrics to read.
    if (glyph > 0 && glyph < checked.glyphCount) {
      r.glyph = glyph;
      r.real = true;
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      r.advance = static_cast<float>(advance) * scale;
      stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0, 0, &r.ix0, &r.iy0, &r.ix1, &r.iy1);
      r.ix1 = std::max(r.ix1, r.ix0);
      r.iy1 = std::max(r.iy1, r.iy0);
      // Padding goes on both sides, so a 10 x 12 box with padding 1 takes a 12 x 14 cell. A real
      // glyph without an outline still gets a 2 x 2 cell.
      r.w = r.ix1 - r.ix0 + 2 * config.padding;
      r.h = r.iy1 - r.iy0 + 2 * config.padding;
    } else if (codepoint == kSpace) {
      // A font without a space still gets one, with the advance of glyph 0 and nothing to draw.
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, 0, &advance, &bearing);
      r.advance = static_cast<float>(advance) * scale;
    } else {
      // Other characters the font lacks are left out of the glyph table altogether.
      continue;
    }
    records.push_back(r);
  }
  // Placing the tallest first wastes less height on each shelf. The stable sort keeps the given
  // order among equal heights, so the same input always packs the same way.
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.h > b.h; });

  int32_t width = 0, height = 0;
  if (!packGrowing(records, &width, &height)) return false;

  std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (const Record& r : records) {
    const int boxW = r.ix1 - r.ix0, boxH = r.iy1 - r.iy0;
    if (!r.real || boxW <= 0 || boxH <= 0) continue;
    const int32_t x = r.x + config.padding, y = r.y + config.padding;
    if (x + boxW > width || y + boxH > height) continue;
    // Points at the box's top left inside the shared buffer; passing the atlas width as the stride
    // puts each row of the glyph under the last.
    stbtt_MakeGlyphBitmapSubpixel(&info, coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + x,
                                  boxW, boxH, width, scale, scale, 0, 0, r.glyph);
  }
  auto pixels = std::make_shared<std::vector<uint32_t>>(coverage.size(), 0u);
  for (size_t i = 0; i < coverage.size(); ++i) {
    const uint32_t c = coverage[i];
    const uint32_t alpha = config.antialiasing ? c : (c >= kCoverageThreshold ? 0xFFu : 0u);
    // Uncovered pixels stay 0 instead of becoming white with zero alpha.
    if (alpha > 0) (*pixels)[i] = kWhite | alpha;
  }

  const float a = static_cast<float>(ascent) * scale;
  // Descent is negative in font units, hence the sign change. Ascent 25, descent -7 and gap 2 at
  // scale 0.5 give 12.5 + 3.5 + 1 = 17, with the baseline at 13.
  const float lineHeight = a + static_cast<float>(-descent) * scale + static_cast<float>(gap) * scale;
  const int32_t baseline = static_cast<int32_t>(std::ceil(a));

  std::map<uint32_t, GlyphInfo> glyphs;
  for (const Record& r : records) {
    GlyphInfo g;
    g.x = r.x + config.padding;
    g.y = r.y + config.padding;
    g.w = std::max(r.w - 2 * config.padding, 0);
    g.h = std::max(r.h - 2 * config.padding, 0);
    g.xoff = r.real ? r.ix0 : 0;
    // Measured from the top of the line: with the baseline at 13, a box starting 9 above it (iy0 =
    // -9) gets yoff 4.
    g.yoff = r.real ? baseline + r.iy0 : baseline;
    g.advance = roundHalfAway(r.advance);
    glyphs[r.codepoint] = g;
  }

  state->size = config.size;
  state->lineHeight = static_cast<int32_t>(std::ceil(lineHeight));
  state->baseline = baseline;
  state->atlasWidth = state->imageWidth = width;
  state->atlasHeight = state->imageHeight = height;
  state->pixels = std::move(pixels);
  // The old PNG shows the previous atlas; without this, pngBytes could go on returning it.
  state->pngCache.reset();
  state->glyphs = std::move(glyphs);
  state->antialiasing = config.antialiasing;
  return true;
}

// Empty when the font is refused or holds neither of the two names tried; remake then keeps the
// source name it had.
std::string fontFullName(const uint8_t* data, uint64_t length) {
  CheckedFont checked;
  if (!checkFont(data, length, &checked)) return {};
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, data, static_cast<int>(checked.offset)) == 0) return {};
  constexpr int kFullName = 4;
  int size = 0;
  // The Microsoft record is tried first; its text is UTF-16 big-endian and needs converting.
  const char* text = stbtt_GetFontNameString(&info, &size, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                             STBTT_MS_LANG_ENGLISH, kFullName);
  if (text != nullptr && size > 0) return fromUtf16BigEndian(reinterpret_cast<const uint8_t*>(text), size);
  text = stbtt_GetFontNameString(&info, &size, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN, STBTT_MAC_LANG_ENGLISH,
                                 kFullName);
  if (text != nullptr && size > 0) return std::string(text, static_cast<size_t>(size));
  return {};
}

}  // namespace tvu::font
