// Tool strips with their cells and dividers, colour swatches and the floating capsule.
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_shared.h"

namespace tvu::kit {
namespace {

// Draws the tool strip's background, cells and dividers, the colour swatches and the floating
// capsule. Each routine paints straight into the painter's buffer and keeps nothing between calls,
// so later calls land on top: the strip has to come before its cells and dividers. Paired
// constants are picked by density, and callers place cells themselves with the padding and spacing
// handed out here.
constexpr float kStripPadding[2] = {3, 4};
constexpr float kStripSpacing[2] = {2, 4};
constexpr float kStripRadius[2] = {10, 12};
constexpr float kCellRadius = 8;
constexpr float kDividerHalf[2] = {9, 14};
constexpr float kDividerHalfWidth = 0.5f;
constexpr float kSwatchRadius = 4;
constexpr uint32_t kSwatchEdge = 0xFFFFFF1F;  // white at about 12 %
constexpr float kSelectedOuter = 4;
constexpr float kSelectedInner = 3;

}  // namespace

float toolStripPadding(Density density) { return kStripPadding[densityIndex(density)]; }
float toolStripSpacing(Density density) { return kStripSpacing[densityIndex(density)]; }

void toolStrip(const Painter& p, float x0, float y0, float x1, float y1) {
  const float radius = kStripRadius[densityIndex(p.density)];
  p.buffer->rect(x0, y0, x1, y1, radius, p.theme->raised);
  p.buffer->stroke(x0, y0, x1, y1, radius, p.theme->hairline);
}

void toolCell(const Painter& p, float x0, float y0, float x1, float y1, Icon icon, const State& state) {
  const Theme& t = *p.theme;
  // Selection wins over hover and press, and it still shows on a disabled cell, while the other
  // two do not.
  if (state.selected) {
    selected(p, x0, y0, x1, y1, kCellRadius, true, state);
  } else if (!state.disabled && (state.pressed || state.hovered)) {
    p.buffer->rect(x0, y0, x1, y1, kCellRadius, state.pressed ? t.fillHover : t.fill);
  }
  drawIcon(*p.buffer, icon, (x0 + x1) / 2, (y0 + y1) / 2, sizes(p.density).toolIconSize,
           faded(state.selected ? t.accentInk : t.text, state));
  if (state.focused && !state.disabled) focusRing(p, x0, y0, x1, y1, kCellRadius);
}

// (x, y) is the divider's middle and `horizontal` the direction of the line itself: at regular
// density it is 18 long and 1 thick.
void toolDivider(const Painter& p, float x, float y, bool horizontal) {
  const float half = kDividerHalf[densityIndex(p.density)];
  if (horizontal) {
    p.buffer->rect(x - half, y - kDividerHalfWidth, x + half, y + kDividerHalfWidth, 0, p.theme->separator);
  } else {
    p.buffer->rect(x - kDividerHalfWidth, y - half, x + kDividerHalfWidth, y + half, 0, p.theme->separator);
  }
}

void swatch(const Painter& p, float x, float y, float side, uint32_t colour, const State& state) {
  const Theme& t = *p.theme;
  // Written as a negation so that a NaN side also falls back to the default size.
  if (!(side > 0)) side = sizes(p.density).swatchSize;
  const float x1 = x + side;
  const float y1 = y + side;
  p.buffer->rect(x, y, x1, y1, kSwatchRadius, colour);  // the colour as given, never faded
  p.buffer->stroke(x, y, x1, y1, kSwatchRadius, kSwatchEdge);
  const auto ring = [&](float grow, uint32_t ink) {
    // Growing the radius with the distance keeps the corners concentric: a swatch from 10 to 30
    // gets its outer selection ring from 6 to 34 with radius 8.
    p.buffer->stroke(x - grow, y - grow, x1 + grow, y1 + grow, kSwatchRadius + grow, ink);
  };
  if (state.selected) {
    ring(kSelectedOuter, t.text);
    ring(kSelectedInner, t.text);
  } else if (state.hovered && !state.disabled) {
    ring(kSelectedInner, t.textTertiary);
  }
  if (state.focused) focusRing(p, x, y, x1, y1, kSwatchRadius);  // even when disabled
}

void capsule(const Painter& p, float x0, float y0, float x1, float y1) {
  // Half the height rounds the ends into semicircles: a height of 36 gives 18.
  const float radius = (y1 - y0) / 2;
  floatingShadow(p, x0, y0, x1, y1, radius);
  p.buffer->rect(x0, y0, x1, y1, radius, p.theme->overlay);
  p.buffer->stroke(x0, y0, x1, y1, radius, p.theme->hairline);
}

}  // namespace tvu::kit
