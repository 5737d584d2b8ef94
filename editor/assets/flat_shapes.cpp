// Rasterising of the flat style's shapes: every test runs on 64-bit eighths of an
// output pixel, so a picture scales with its cell without rounding drift.
#include "editor/assets/flat_shapes.h"

namespace tvu {
namespace art {

namespace {

// Turns shapes given on the design grid into pixels of one cell. A fill function maps its
// arguments with mapX and mapY into eighths of an output pixel and hands paint a test for being
// inside; paint samples the cell's pixels and writes the colour where enough samples pass. There
// is no blending, so kTransparent is written like another colour and thereby erases. The canvas
// needs a picture and non-zero design sizes before a call.
constexpr int64_t kEighths = 8;
// A pixel takes the colour when at least this many of its 16 samples are inside.
constexpr int kSamplesNeeded = 8;
// The centres of four equal strips of a pixel. Being odd, they do not fall on whole-pixel borders,
// which are multiples of 8.
constexpr int64_t kSampleOffsets[4] = {1, 3, 5, 7};

// Multiplies before dividing to keep precision: on a 16-pixel grid in a 24-pixel cell, 20 becomes
// 30. The result is relative to the cell, whose own position is added only in paint.
int64_t mapX(const Canvas& c, int64_t a) { return a * c.cellW / c.designW; }
int64_t mapY(const Canvas& c, int64_t a) { return a * c.cellH / c.designH; }

// Visits only the cell's pixels and skips those outside the picture, so a shape may reach past
// either without harm to its neighbours.
template <typename Inside>
void paint(const Canvas& c, uint8_t colour, Inside inside) {
  Indexed& picture = *c.picture;
  for (int32_t j = 0; j < c.cellH; ++j) {
    const int32_t py = c.y + j;
    if (py < 0 || py >= picture.h) continue;
    for (int32_t i = 0; i < c.cellW; ++i) {
      const int32_t px = c.x + i;
      if (px < 0 || px >= picture.w) continue;
      int count = 0;
      for (int64_t sy : kSampleOffsets) {
        for (int64_t sx : kSampleOffsets) {
          if (inside(kEighths * i + sx, kEighths * j + sy)) ++count;
        }
      }
      // A pixel whose left half is covered has 2 of 4 columns inside, 8 samples in total, and is
      // painted; with less coverage it keeps its old colour.
      if (count >= kSamplesNeeded) picture.set(px, py, colour);
    }
  }
}

int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
int64_t absOf(int64_t v) { return v < 0 ? -v : v; }

bool inEllipse(int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
  // A zero radius holds no points, which lets fillRing draw a full disc when the inner radius maps
  // to zero.
  if (rx <= 0 || ry <= 0) return false;
  const int64_t dx = (x - cx) * ry;
  const int64_t dy = (y - cy) * rx;
  return dx * dx + dy * dy <= rx * ry * rx * ry;
}

}  // namespace

void fillRect(const Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour) {
  const int64_t X0 = mapX(c, kEighths * x0), X1 = mapX(c, kEighths * x1);
  const int64_t Y0 = mapY(c, kEighths * y0), Y1 = mapY(c, kEighths * y1);
  // The right and bottom limits are excluded, so rectangles that meet share no sample, and one
  // with equal limits paints nothing.
  paint(c, colour, [&](int64_t x, int64_t y) { return X0 <= x && x < X1 && Y0 <= y && y < Y1; });
}

void fillRoundRect(const Canvas& c, int x0, int y0, int x1, int y1, int r, uint8_t colour) {
  const int64_t X0 = mapX(c, x0), X1 = mapX(c, x1), Y0 = mapY(c, y0), Y1 = mapY(c, y1);
  const int64_t RX = mapX(c, r), RY = mapY(c, r);
  paint(c, colour, [&](int64_t x, int64_t y) {
    if (!(X0 <= x && x < X1 && Y0 <= y && y < Y1)) return false;
    if (RX <= 0 || RY <= 0) return true;
    // Measures from the nearest point of the rectangle shrunk by the radius. With sides at 32 and
    // 96 and radius 16 that range is 48 to 80, so the test can fail only in the corners.
    const int64_t dx = RY * (x - clampTo(x, X0 + RX, X1 - RX));
    const int64_t dy = RX * (y - clampTo(y, Y0 + RY, Y1 - RY));
    return dx * dx + dy * dy <= RX * RY * RX * RY;
  });
}

void fillTriangle(const Canvas& c, int x0, int y0, int x1, int y1, int x2, int y2, uint8_t colour) {
  const int64_t ax = mapX(c, x0), ay = mapY(c, y0);
  const int64_t bx = mapX(c, x1), by = mapY(c, y1);
  const int64_t qx = mapX(c, x2), qy = mapY(c, y2);
  auto edge = [](int64_t px, int64_t py, int64_t ex, int64_t ey, int64_t x, int64_t y) {
    return (ex - px) * (y - py) - (ey - py) * (x - px);
  };
  paint(c, colour, [&](int64_t x, int64_t y) {
    const int64_t e0 = edge(ax, ay, bx, by, x, y);
    const int64_t e1 = edge(bx, by, qx, qy, x, y);
    const int64_t e2 = edge(qx, qy, ax, ay, x, y);
    // Accepting either sign lets the corners be given in clockwise or anticlockwise order.
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
  });
}

void fillEllipse(const Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour) {
  const int64_t CX = mapX(c, cx), CY = mapY(c, cy), RX = mapX(c, rx), RY = mapY(c, ry);
  if (RX <= 0 || RY <= 0 || c.cellH <= 0) return;
  paint(c, colour, [&](int64_t x, int64_t y) { return inEllipse(x, y, CX, CY, RX, RY); });
}

void fillDiamond(const Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour) {
  const int64_t CX = mapX(c, cx), CY = mapY(c, cy), RX = mapX(c, rx), RY = mapY(c, ry);
  if (RX <= 0 || RY <= 0 || c.cellH <= 0) return;
  // This is |dx| / RX + |dy| / RY <= 1 multiplied out, which avoids losing fractions to integer
  // division.
  paint(c, colour, [&](int64_t x, int64_t y) { return absOf(x - CX) * RY + absOf(y - CY) * RX <= RX * RY; });
}

void fillRing(const Canvas& c, int cx, int cy, int ro, int ri, uint8_t colour) {
  const int64_t CX = mapX(c, cx), CY = mapY(c, cy);
  const int64_t ROX = mapX(c, ro), ROY = mapY(c, ro), RIX = mapX(c, ri), RIY = mapY(c, ri);
  // Pixels in the hole are left untouched, not erased.
  paint(c, colour, [&](int64_t x, int64_t y) {
    return inEllipse(x, y, CX, CY, ROX, ROY) && !inEllipse(x, y, CX, CY, RIX, RIY);
  });
}

}  // namespace art
}  // namespace tvu
