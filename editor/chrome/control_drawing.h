// Drawing pieces the toolbar and the pane bars share: the glyph icon button and
// the thin upright separator between groups of controls.
#pragma once

#include <cstdint>

#include "editor/kit/glyph_icons.h"
#include "editor/kit/hit_targets.h"
#include "editor/kit/kit_painter.h"

namespace tvu {

// A glyph button in its states: the hover and press backgrounds unless
// disabled, the selection, the glyph centred at `size` (faded when disabled)
// and the focus ring.
void glyphButton(const kit::Painter& p, const Target& t, const kit::State& state, Glyph glyph, float size,
                 uint32_t colour, float radius);

// A 1-unit separator line at x, 8 above and below cy.
void upright(const kit::Painter& p, float x, float cy);

}  // namespace tvu
