// The font members of the project model's service table, answered by the font document and view.
#pragma once

#include <cstdint>

namespace tvu {
class View;
}

namespace tvu::font {

// Registers fontFromSource (a source font rasterised in the default state, as
// its ".font.json" text and ".font.png" atlas) and the font view's answers to
// the document helpers: its undo lists, undo, generation, stroke and finger-pan
// flags, and its sibling scripts.
void registerFontServices();

// A view above this library that also takes the font file the host's open panel
// chose (the new-asset sheet): tvu_view_font_import hands any view that is no
// font view to it. Null (the start) leaves such views out.
using FontImportHook = bool (*)(View& view, const char* name, const uint8_t* data, uint64_t length);
void setFontImportHook(FontImportHook hook);

}  // namespace tvu::font
