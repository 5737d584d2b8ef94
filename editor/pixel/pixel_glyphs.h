// The pixel editors' vector icons (layer eye and lock, swap, mirror drawing,
// onion skin, magic wand, tag, trash, duplicate, undo and redo, cut, copy,
// paste, toggle), drawn on a 16 × 16 unit grid into a command buffer.
#pragma once

#include <cstdint>

#include "editor/kit/command_buffer.h"

namespace tvu::pixel {

enum Glyph : uint32_t {
  kGlyphEye = 0,
  kGlyphEyeCrossed = 1,
  kGlyphLocked = 2,
  kGlyphUnlocked = 3,
  kGlyphSwap = 4,
  kGlyphMirrorOff = 5,
  kGlyphMirrorX = 6,
  kGlyphMirrorY = 7,
  kGlyphMirrorBoth = 8,
  kGlyphOnion = 9,
  kGlyphWand = 10,
  kGlyphTag = 11,
  kGlyphToggleEye = 12,
  kGlyphTrash = 13,
  kGlyphDuplicate = 14,
  kGlyphUndo = 15,
  kGlyphRedo = 16,
  kGlyphCut = 17,
  kGlyphCopy = 18,
  kGlyphPaste = 19,
  kGlyphToggleBar = 20,
};
inline constexpr uint32_t kGlyphCount = 21;

// Draws the icon centred at (x, y), `size` points wide and high; other values draw nothing.
void drawGlyph(CommandBuffer& cb, uint32_t glyph, float x, float y, float size, uint32_t colour);

}  // namespace tvu::pixel
