// Small shared pieces of the pixel editors' look: the zoom percentage text and
// the checkerboard colours behind transparent pixels.
#pragma once

#include <cstdint>
#include <string>

#include "editor/kit/theme.h"

namespace tvu::pixel {

// The zoom factor as "N %", N the factor times 100 rounded half away from zero.
std::string zoomWords(double zoom);
// `first`: the theme's surface, opaque; `second`: its pressed fill blended over
// `first` at the fill's own alpha.
void checkColors(const Theme& theme, uint32_t* first, uint32_t* second);

}  // namespace tvu::pixel
