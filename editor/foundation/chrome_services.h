// What the foundation's views use of the editor window, which sits above this
// library: the pane-kind table, the pane glyphs and the views of the subsystems
// built on top of the foundation. The window's library registers them at start;
// until then panes have no name or glyph and only the foundation's views exist.
#pragma once

#include <cstdint>

#include "editor/foundation/command_buffer.h"

namespace tvu {

class View;

struct ChromeServices {
  // The display name of a pane kind ("" for kinds without a row).
  const char* (*paneTitle)(uint32_t paneKind);
  // The glyph of a pane kind (0: none).
  uint32_t (*paneGlyph)(uint32_t paneKind);
  // Draws a pane glyph of the 18 × 18 grid scaled to `size`, centred on (x, y).
  void (*drawGlyph)(CommandBuffer& buffer, uint32_t glyph, float x, float y, float size, uint32_t colour);
  // A view of a kind that the foundation does not make, or null.
  View* (*makeView)(uint32_t kind);
};

// Any member may be null. Main thread only.
void setChromeServices(const ChromeServices& services);
const ChromeServices& chromeServices();

}  // namespace tvu
