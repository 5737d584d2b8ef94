// Zoom words and checkerboard colours.
#include "editor/pixel/palette_words.h"

#include <cmath>
#include <cstdio>

#include "editor/pixel/pixel_image.h"

namespace tvu::pixel {
namespace {

constexpr double kPercent = 100.0;
constexpr float kByteMax = 255.0f;

}  // namespace

std::string zoomWords(double zoom) {
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", static_cast<int>(std::lround(zoom * kPercent)));
  return text;
}

void checkColors(const Theme& theme, uint32_t* first, uint32_t* second) {
  const uint32_t base = theme.surface | kAlphaMask;
  const uint32_t blended = over(theme.fillPressed, static_cast<float>(theme.fillPressed & kAlphaMask) / kByteMax, base);
  if (first != nullptr) *first = base;
  if (second != nullptr) *second = blended;
}

}  // namespace tvu::pixel
