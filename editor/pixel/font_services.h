// The font members of the project model's service table, answered by the font document and view.
#pragma once

namespace tvu::font {

// Registers fontFromSource (a source font rasterised in the default state, as
// its ".font.json" text and ".font.png" atlas) and the font view's answers to
// the document helpers: its undo lists, undo, generation, stroke and finger-pan
// flags, and its sibling scripts.
void registerFontServices();

}  // namespace tvu::font
