// The window's pane glyphs on their 18 × 18 grid, and the registration of the
// window services the foundation's views use (pane names and glyphs, and the
// views of the libraries above the foundation).
#pragma once

#include <cstdint>

#include "editor/foundation/command_buffer.h"

namespace tvu {

// The highest glyph number.
inline constexpr uint32_t kGlyphCount = 41;

// Draws a glyph scaled to `size`, centred on (x, y); 0 and numbers above the
// last glyph draw nothing. For now every glyph is the same outlined rounded square.
void drawGlyph(CommandBuffer& buffer, uint32_t glyph, float x, float y, float size, uint32_t colour);

// Hands the pane-kind table, the glyphs and the localisation enumerators to the
// foundation, which sits below this library. Called at start; calling it again changes nothing.
void registerChromeServices();

}  // namespace tvu
