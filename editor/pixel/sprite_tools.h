// The sprite editor's eleven drawing tools, written once as one list from
// which the enumeration and the table of names and keys are made; the
// magic-wand region; and the colour words of the swatches.
#pragma once

#include <cstdint>
#include <string>

#include "editor/pixel/selection.h"

namespace tvu::pixel {

struct SpriteDoc;

// Each tool: its enumerator, its English name, its upper-case key.
#define TAVLO_SPRITE_TOOLS(X)          \
  X(kSelect, "Select", 'M')            \
  X(kMagicWand, "Magic Wand", 'W')     \
  X(kMove, "Move", 'V')                \
  X(kPencil, "Pencil", 'B')            \
  X(kEraser, "Eraser", 'E')            \
  X(kFill, "Fill", 'G')                \
  X(kLine, "Line", 'L')                \
  X(kRectangle, "Rectangle", 'U')      \
  X(kCircle, "Circle", 'O')            \
  X(kEyedropper, "Eyedropper", 'I')    \
  X(kTileSelect, "Tile Select", 'T')

enum class Tool : uint8_t {
#define TAVLO_TOOL_ENUMERATOR(id, name, key) id,
  TAVLO_SPRITE_TOOLS(TAVLO_TOOL_ENUMERATOR)
#undef TAVLO_TOOL_ENUMERATOR
};

enum class SelectMode : uint8_t { kReplace = 0, kAdd = 1, kSubtract = 2 };

// The empty text past the last tool.
// tavlo-texts: listed at run time
const char* toolName(Tool tool);
// 0 past the last tool.
char toolKey(Tool tool);
// Select, Magic Wand and Move keep a floating paste; switching to another tool commits it.
bool keepsFloating(Tool tool);
// The first tool whose key matches (a-z as their capitals); Pencil with `found` false when none does.
Tool toolForKey(unsigned character, bool* found);
// The 4-connected area of the active layer's exact word at the pixel; empty outside the picture.
Selection wandRegion(const SpriteDoc& doc, int32_t x, int32_t y);
// "#RRGGBB" when opaque, "#RRGGBBAA" when partly transparent, the localised "Clear" when transparent.
std::string hexWords(uint32_t colour);

}  // namespace tvu::pixel
