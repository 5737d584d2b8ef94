// List rows, the unsaved dot and section headers.
#include "editor/kit/kit_rows.h"

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"

namespace tvu::kit {
namespace {

// Draws rows from back to front: ground, icon, title, dot and finally the focus ring. The paired
// tables hold one value per density and are read through the same index, so a row's padding,
// radius and icon change together. A row fills the rectangle it is given, while a section header
// returns the height it used so that the caller can place what follows.
constexpr float kRowPadding[2] = {8, 12};
constexpr float kRowRadius[2] = {6, 8};
constexpr float kRowIconSide[2] = {15, 18};
constexpr float kRowIconGap = 4;
constexpr float kHeaderTop[2] = {6, 8};
constexpr float kHeaderIndent[2] = {8, 12};
constexpr float kHeaderBottom[2] = {2, 4};
constexpr Type kHeaderType[2] = {{1, 11}, {1, 13}};  // semibold

}  // namespace

void unsavedDot(const Painter& p, float cx, float cy) {
  const float r = sizes(p.density).dotSize / 2;
  p.buffer->rect(cx - r, cy - r, cx + r, cy + r, r, p.theme->textSecondary);
}

void listRow(const Painter& p, float x0, float y0, float x1, float y1, const char* title, Icon icon, bool unsaved,
             const State& state) {
  const Theme& t = *p.theme;
  const int d = densityIndex(p.density);
  const float padding = kRowPadding[d];
  const float radius = kRowRadius[d];
  const float cy = (y0 + y1) / 2;
  // Selection hides hover and press. It is also the one ground a disabled row can have, hence the
  // fading here and not below.
  if (state.selected) {
    p.buffer->rect(x0, y0, x1, y1, radius, faded(t.accentTint, state));
  } else if (!state.disabled && (state.hovered || state.pressed)) {
    p.buffer->rect(x0, y0, x1, y1, radius, state.pressed ? t.fillHover : t.fill);
  }
  float x = x0 + padding;
  if (icon != Icon::None) {
    const float side = kRowIconSide[d];
    drawIcon(*p.buffer, icon, x + (side + kRowIconGap) / 2, cy, side,
             faded(state.selected ? t.accentInk : t.textSecondary, state));
    // The icon sits in the middle of a slot of side + 4. With index 0 and x0 = 0 the title starts
    // at 8 + 15 + 4 + 8 = 35.
    x += side + kRowIconGap + padding;
  }
  const float dot = sizes(p.density).dotSize;
  // Reserves the dot's room before the title is clipped. With x1 = 200, padding 8 and dot 7 the
  // title ends at 177 and the dot spans 185 to 192.
  const float right = x1 - padding - (unsaved ? padding + dot : 0);
  const Type label = type(TypeRole::Label, p.density);
  p.wordsTo(x, p.baseline(label, y0, y1), label, title, right, faded(t.text, state));
  if (unsaved) unsavedDot(p, x1 - padding - dot / 2, cy);
  if (state.focused && !state.disabled) focusRing(p, x0, y0, x1, y1, radius);
}

float sectionHeader(const Painter& p, float x, float y, const char* title) {
  const int d = densityIndex(p.density);
  const Type header = kHeaderType[d];
  const TVUTextMetrics box = glyphBox(p, header);
  p.words(x + kHeaderIndent[d], y + kHeaderTop[d] + box.ascent, header, 0, title, p.theme->textSecondary);
  // The title plays no part in this height, so an empty one takes the same space.
  return kHeaderTop[d] + box.ascent + box.descent + kHeaderBottom[d];
}

}  // namespace tvu::kit
