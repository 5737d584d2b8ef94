// The view factory: every pane and sheet of the editor is made from its view
// kind number (TVUViewKind), and panes whose kind has no view get a placeholder.
#pragma once

#include <cstdint>

#include "editor/kit/view.h"

namespace tvu {

// A new view of the kind, or null when the kind has none. The caller owns it,
// deletes it through the virtual destructor and calls `init` before anything else.
View* createView(uint32_t kind);

// The view of a pane whose kind has no view: the pane's glyph and name, centred.
// The caller initialises it as view kind 208 + paneKind.
View* createPanePlaceholder(uint32_t paneKind);

}  // namespace tvu
