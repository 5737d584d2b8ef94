// Shapes of the flat style on a cell's design grid, rasterised with 4×4 samples a
// pixel. Rectangles take whole design pixels; every other shape takes eighths of
// a design pixel. Colour kTransparent erases.
#pragma once

#include <cstdint>

#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

inline constexpr int32_t kDesignSize = 16;

// One cell of a picture and the design grid laid over it.
struct Canvas {
  Indexed* picture = nullptr;
  int32_t x = 0, y = 0;  // the cell's top-left pixel
  int32_t cellW = 0, cellH = 0;
  int32_t designW = kDesignSize, designH = kDesignSize;
};

void fillRect(const Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour);
void fillRoundRect(const Canvas& c, int x0, int y0, int x1, int y1, int r, uint8_t colour);
void fillTriangle(const Canvas& c, int x0, int y0, int x1, int y1, int x2, int y2, uint8_t colour);
void fillEllipse(const Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour);
void fillDiamond(const Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour);
void fillRing(const Canvas& c, int cx, int cy, int ro, int ri, uint8_t colour);

}  // namespace art
}  // namespace tvu
