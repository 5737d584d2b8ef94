// The window's 41 glyphs: pane kinds, pane and toolbar buttons, run and window
// controls, drawn with a glyph pen at any size and colour.
#pragma once

#include <cstdint>

#include "editor/kit/command_buffer.h"

namespace tvu {

// The pane kinds use glyphs 1 to 17 in their table order (kind + 1).
enum class Glyph : uint8_t {
  None = 0,
  Folder = 1,
  Search,
  Code,
  Book,
  Checklist,
  Picture,
  Grid,
  Letters,
  Wave,
  Levels,
  Music,
  Screen,
  Terminal,
  Timeline,
  Tree,
  Sliders,
  Chat,
  ChevronDown,
  ChevronLeft,
  ChevronRight,
  Split,
  Expand,
  Collapse,
  Close,
  More,
  Plus,
  Restart,
  Pause,
  Play,
  Stop,
  Tune,
  Trash,
  Gear,
  Share,
  Check,
  Lock,
  AppMark,
  Minus,
  WindowMaximize,
  WindowRestore,
  WindowClose,
};

// The highest glyph number.
inline constexpr uint32_t kGlyphCount = 41;
static_assert(static_cast<uint32_t>(Glyph::WindowClose) == kGlyphCount);

// Draws a glyph `size` units across centred on (x, y); 0, numbers above the last
// glyph and a size that is not positive draw nothing.
void drawGlyph(CommandBuffer& buffer, uint32_t glyph, float x, float y, float size, uint32_t colour);
inline void drawGlyph(CommandBuffer& buffer, Glyph glyph, float x, float y, float size, uint32_t colour) {
  drawGlyph(buffer, static_cast<uint32_t>(glyph), x, y, size, colour);
}

}  // namespace tvu
