// The font members of the project model's service table, answered by the font document.
#pragma once

namespace tvu::font {

// Registers fontFromSource: a source font rasterised in the default state, as
// its ".font.json" text and ".font.png" atlas.
void registerFontServices();

}  // namespace tvu::font
