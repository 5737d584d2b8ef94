// Zoom words and checkerboard colours.
#include "editor/pixel/palette_words.h"

#include <cmath>
#include <cstdio>

#include "editor/picture/blend.h"

namespace tvu::pixel {
namespace {

// Turns a zoom factor into percent text and derives the checkerboard colours from two theme
// colours.
constexpr double kPercent = 100.0;

}  // namespace

std::string zoomWords(double zoom) {
  char text[32];
  // A factor of 0.125 gives 12.5, which rounds to "13 %".
  std::snprintf(text, sizeof text, "%d %%", static_cast<int>(std::lround(zoom * kPercent)));
  return text;
}

void checkColors(const Theme& theme, uint32_t* first, uint32_t* second) {
  checkColorsOf(theme.surface, theme.fillPressed, first, second);
}

}  // namespace tvu::pixel
