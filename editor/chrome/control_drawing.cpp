// The glyph button and the group separator of the window's own controls.
#include "editor/chrome/control_drawing.h"

#include "editor/kit/kit_buttons.h"

namespace tvu {
namespace {
constexpr float kUprightReach = 8;
}  // namespace

// Paints back to front, so the glyph stays visible above the backgrounds and the focus ring lies
// on top. A press wins over a hover when both are set.
void glyphButton(const kit::Painter& p, const Target& t, const kit::State& state, Glyph glyph, float size,
                 uint32_t colour, float radius) {
  const Theme& theme = *p.theme;
  if (!state.disabled && (state.pressed || state.hovered)) {
    p.buffer->rect(t.x0, t.y0, t.x1, t.y1, radius, state.pressed ? theme.fillHover : theme.fill);
  }
  if (state.selected) kit::selected(p, t.x0, t.y0, t.x1, t.y1, radius, false, state);
  drawGlyph(*p.buffer, glyph, (t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2, size, kit::faded(colour, state));
  if (state.focused && !state.disabled) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, radius);
}

// For cy 20 the line runs from 12 to 28, and x is its left edge, not its centre.
void upright(const kit::Painter& p, float x, float cy) {
  p.buffer->rect(x, cy - kUprightReach, x + 1, cy + kUprightReach, 0, p.theme->separator);
}

}  // namespace tvu
