// The placeholder style: every cell a labelled box in its kind's colours, so a
// project can be laid out before any art exists.
#include "editor/assets/art_draw.h"

namespace tvu {
namespace art {

namespace {

// Paints one box per sprite and frame, at the place role.cell gives it. Each cell is filled first,
// then bordered, then lettered, since later steps paint over earlier ones. Autotile cells drop the
// border on their open sides and show "#"; others show the role's name and, if there is room, a
// number.
struct BoxColours {
  uint8_t fill, border, text;
};

constexpr BoxColours kBoxColours[kKindCount] = {
    {4, 3, 0},  {12, 15, 0}, {13, 11, 0}, {7, 1, 5}, {7, 1, 5},
    {7, 1, 5},  {4, 3, 0},   {9, 8, 5},   {6, 7, 0}, {5, 6, 0},
};

// Cells at least this tall show the number line under the label; shorter than
// kLabelHeight they show no text at all.
constexpr int32_t kTwoLineHeight = 14;
// Five rows of glyph plus one of border above and below.
constexpr int32_t kLabelHeight = 7;
constexpr int32_t kTwoLineBlock = 12;
constexpr int32_t kLineStep = 7;

constexpr int kOpenTop = 1;
constexpr int kOpenRight = 2;
constexpr int kOpenBottom = 4;
constexpr int kOpenLeft = 8;

// The end coordinates are exclusive, and the box is clipped to the sheet.
void fillBox(Indexed* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
  for (int32_t y = y0 < 0 ? 0 : y0; y < y1 && y < out->h; ++y) {
    for (int32_t x = x0 < 0 ? 0 : x0; x < x1 && x < out->w; ++x) out->set(x, y, colour);
  }
}

// Zero-based: sprite 2, frame 3 gives "2.3". A count below two leaves its part out, so a single
// cell has no number.
std::string numberText(const Role& role, int s, int f) {
  std::string text;
  if (role.sprites >= 2) appendNumber(text, s);
  if (role.frames >= 2) {
    if (!text.empty()) text += ".";
    appendNumber(text, f);
  }
  return fitLabel(text, role.w);
}

}  // namespace

void drawPlaceholder(const Role& role, Indexed* out) {
  const int32_t w = role.w;
  const int32_t h = role.h;
  out->reset(role.sheetW(), role.sheetH(), kTransparent);
  const BoxColours& colours = kBoxColours[role.kind < kKindCount ? role.kind : static_cast<uint8_t>(kItem)];
  const std::string label = fitLabel(role.role, w);
  for (int s = 0; s < role.sprites; ++s) {
    for (int f = 0; f < role.frames; ++f) {
      int x = 0;
      int y = 0;
      role.cell(s, f, &x, &y);
      fillBox(out, x, y, x + w, y + h, colours.fill);
      // An autotile's frame number is its set of open sides: frame 5 is 1 + 4, so top and bottom
      // lose their border.
      const int open = role.autotile ? f : 0;
      if ((open & kOpenTop) == 0) fillBox(out, x, y, x + w, y + 1, colours.border);
      if ((open & kOpenBottom) == 0) fillBox(out, x, y + h - 1, x + w, y + h, colours.border);
      if ((open & kOpenLeft) == 0) fillBox(out, x, y, x + 1, y + h, colours.border);
      if ((open & kOpenRight) == 0) fillBox(out, x + w - 1, y, x + w, y + h, colours.border);

      if (role.autotile) {
        drawText(out, x + (w - kGlyphW) / 2, y + (h - kGlyphH) / 2, "#", colours.text);
        continue;
      }
      const std::string number = numberText(role, s, f);
      const bool two = !number.empty() && h >= kTwoLineHeight;
      // At height 14 the block starts at row 1 and the number at row 8, ending on row 12, clear of
      // both borders.
      const int32_t top = (two ? h - kTwoLineBlock : h - kGlyphH) / 2;
      if (h >= kLabelHeight) drawText(out, x + (w - textWidth(label)) / 2, y + top, label, colours.text);
      if (two) drawText(out, x + (w - textWidth(number)) / 2, y + top + kLineStep, number, colours.text);
    }
  }
}

}  // namespace art
}  // namespace tvu
