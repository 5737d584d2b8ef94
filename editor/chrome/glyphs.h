// The registration of the window services the foundation's views use: pane
// names and glyphs.
#pragma once

#include <cstdint>

#include "editor/kit/glyph_icons.h"

namespace tvu {

// Hands the pane-kind table, the glyphs and the localisation enumerators to the
// foundation, which sits below this library. Called at start; calling it again changes nothing.
void registerChromeServices();

}  // namespace tvu
