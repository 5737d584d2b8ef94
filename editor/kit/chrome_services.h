// What the foundation's views use of the editor window, which sits above this
// library: the pane-kind table, the pane glyphs and the views of the subsystems
// built on top of the foundation. The window's library registers them at start;
// until then panes have no name or glyph and only the foundation's views exist.
// The libraries above the window put their own view makers in front of its one.
#pragma once

#include <cstdint>

#include "editor/kit/command_buffer.h"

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

// A maker of the views of its own kinds: null for every other kind.
using ViewMaker = View* (*)(uint32_t kind);

template <ViewMaker own>
struct ChainedViewMaker {
  static inline ViewMaker earlier = nullptr;
  static inline bool chained = false;

  static View* make(uint32_t kind) {
    if (View* view = own(kind)) return view;
    return earlier ? earlier(kind) : nullptr;
  }
};

// Puts `own` in front of the registered view maker: it answers its own kinds and
// hands every other kind to the maker that stood there before. Once in the chain
// a maker stays there, whatever is put in front of it later: chaining it again
// behind a later maker would make the chain a loop, so calling this again changes
// nothing. Main thread only.
template <ViewMaker own>
void putViewMakerInFront() {
  using Link = ChainedViewMaker<own>;
  if (Link::chained) return;
  Link::chained = true;
  ChromeServices services = chromeServices();
  Link::earlier = services.makeView;
  services.makeView = Link::make;
  setChromeServices(services);
}

}  // namespace tvu
