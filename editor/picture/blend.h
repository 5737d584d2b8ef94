// Straight-alpha blending of 0xRRGGBBAA words, and the checkerboard colours
// shown behind transparent pixels, for the pixel editors and the code editor's previews.
#pragma once

#include <cstdint>

namespace tvu::pixel {

// `src` at opacity `alpha` (0..1) over `dst`, straight alpha in single precision;
// a result of alpha byte 0 is the word 0.
uint32_t over(uint32_t src, float alpha, uint32_t dst);
// `first`: the surface colour, opaque; `second`: the pressed fill blended over
// `first` at the fill's own alpha.
void checkColorsOf(uint32_t surface, uint32_t fillPressed, uint32_t* first, uint32_t* second);

}  // namespace tvu::pixel
