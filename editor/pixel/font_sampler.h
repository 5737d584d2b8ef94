// The code editor's font samples, drawn by the font document: the code view
// cannot link the font editor (the font editor builds on it), so it takes them
// through a hook this registers.
#pragma once

namespace tvu::font {

// Registers with the code view a sampler that loads a ".font.json" and its atlas
// into a fresh font state and draws the sample text with it.
void registerFontSampler();

}  // namespace tvu::font
