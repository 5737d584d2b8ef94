// Flat pictures of characters and foes; odd frames and frame 3 move them.
#include "editor/assets/flat_pictures.h"

namespace tvu {
namespace art {

namespace {

// Builds a character or foe in one cell by stacking filled shapes, where a later shape covers an
// earlier one, so the order of the calls decides what shows. drawFlatCharacter sends everything
// but the ship to drawFlatFigure, which takes a table row by sprite and lays down legs, body, head
// and eyes; drawFlatFoe picks its shapes by name. The lift of frame 3 is worked out separately for
// several parts, which must stay in step. fillRect counts whole design pixels, the other shapes
// eighths of one.
struct Figure {
  uint8_t head, body, accent, legs, style;
};

// By sprite index mod 9, matching the hero's sprites red-cap … cat.
constexpr int kFigureCount = 9;
// The first four numbers of a row are colours and the last picks the branch in drawHead; sprite 10
// wraps to row 1.
constexpr Figure kFigures[kFigureCount] = {
    {14, 9, 12, 8, 0}, {15, 12, 13, 11, 1}, {10, 2, 4, 8, 0}, {11, 12, 15, 8, 6}, {6, 7, 12, 7, 2},
    {4, 3, 4, 2, 3},   {10, 13, 9, 8, 0},   {14, 2, 3, 11, 5}, {10, 9, 10, 10, 4},
};

// One design pixel in eighths: the lift of the walk's frame 3.
constexpr int kLift = 8;
constexpr int kLiftedFrame = 3;

void drawShip(const Canvas& c, int f) {
  if (f == 1) fillTriangle(c, 48, 104, 80, 104, 64, 128, 13);
  fillTriangle(c, 12, 112, 40, 64, 44, 112, 12);
  fillTriangle(c, 116, 112, 88, 64, 84, 112, 12);
  fillTriangle(c, 64, 4, 28, 104, 100, 104, 6);
  fillEllipse(c, 64, 56, 10, 14, 9);
}

// The body is painted afterwards and reaches down to row 13, so a leg ending at 14 vanishes behind
// it, leaving one foot in frames 1 and 2. In frame 3 the tucked legs can show only at the body's
// rounded corners.
void drawLegs(const Canvas& c, int f, uint8_t l) {
  switch (f) {
    case 1:
      fillRect(c, 4, 13, 6, 15, l);
      fillRect(c, 9, 13, 11, 14, l);
      break;
    case 2:
      fillRect(c, 5, 13, 7, 14, l);
      fillRect(c, 10, 13, 12, 15, l);
      break;
    case 3:
      fillRect(c, 4, 11, 6, 13, l);
      fillRect(c, 10, 11, 12, 13, l);
      break;
    default:
      fillRect(c, 5, 13, 7, 15, l);
      fillRect(c, 9, 13, 11, 15, l);
      break;
  }
}

// The one-pixel lift is expressed twice: u is subtracted from eighths, while up shifts whole-pixel
// rectangles. A change to one needs the same change in the other.
void drawHead(const Canvas& c, const Figure& v, int f, int u) {
  const bool up = f == kLiftedFrame;
  switch (v.style) {
    case 5:
      fillEllipse(c, 64, 44 - u, 44, 40, v.accent);
      fillEllipse(c, 64, 52 - u, 28, 24, v.head);
      return;
    case 3:
      fillEllipse(c, 64, 52 - u, 46, 26, v.head);
      fillEllipse(c, 44, 28 - u, 12, 12, v.head);
      fillEllipse(c, 84, 28 - u, 12, 12, v.head);
      return;
    case 2:
      fillRect(c, 7, up ? 0 : 1, 9, up ? 2 : 3, 7);
      // When lifted, the centre sits at y 0 and the upper half is cut off by the cell's edge.
      fillEllipse(c, 64, 8 - u, 6, 6, 12);
      fillRoundRect(c, 28, 16 - u, 100, 72 - u, 12, v.head);
      fillRect(c, 6, up ? 6 : 7, 10, up ? 7 : 8, 7);
      return;
    default: break;
  }
  // Styles 0, 1, 4 and 6 share this round head and paint their accent over it.
  fillEllipse(c, 64, 48 - u, 36, 34, v.head);
  if (v.style == 0) {
    fillRoundRect(c, 28, 12 - u, 100, 36 - u, 16, v.accent);
    fillRect(c, 8, up ? 3 : 4, 14, up ? 4 : 5, v.accent);
  } else if (v.style == 4) {
    fillTriangle(c, 32, 32 - u, 36, 4 - u, 56, 24 - u, v.accent);
    fillTriangle(c, 96, 32 - u, 92, 4 - u, 72, 24 - u, v.accent);
  } else if (v.style == 1 || v.style == 6) {
    fillRoundRect(c, 28, 12 - u, 100, 36 - u, 12, v.accent);
    fillRect(c, 4, up ? 3 : 4, 5, up ? 7 : 8, v.accent);
    fillRect(c, 11, up ? 3 : 4, 12, up ? 7 : 8, v.accent);
    if (v.style == 6) fillDiamond(c, 96, 16 - u, 14, 10, 13);
  }
}

// The sprite must not be negative, because a negative remainder would index before the table.
void drawFlatFigure(const Canvas& c, int sprite, int f) {
  const Figure& v = kFigures[sprite % kFigureCount];
  const int u = f == kLiftedFrame ? kLift : 0;
  const bool up = f == kLiftedFrame;
  drawLegs(c, f, v.legs);
  fillRoundRect(c, 32, 72 - u, 96, 112 - u, 16, v.body);
  drawHead(c, v, f, u);
  // Style 3 carries its eyes in the two bumps on the head: column 5, row 3 covers 40 to 48 by 24
  // to 32, centred on the bump at 44, 28.
  if (v.style == 3) {
    fillRect(c, 5, up ? 2 : 3, 6, up ? 3 : 4, 0);
    fillRect(c, 10, up ? 2 : 3, 11, up ? 3 : 4, 0);
  } else {
    fillRect(c, 6, up ? 5 : 6, 7, up ? 6 : 7, 0);
    fillRect(c, 9, up ? 5 : 6, 10, up ? 6 : 7, 0);
  }
}

}  // namespace

void drawFlatCharacter(const FlatCell& cell) {
  if (cell.ownName == "ship") {
    drawShip(cell.canvas, cell.frame);
    return;
  }
  drawFlatFigure(cell.canvas, cell.sprite, cell.frame);
}

void drawFlatFoe(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const int g = cell.frame % 2;
  if (cell.ownName == "bat") {
    if (g == 1) {
      fillTriangle(c, 40, 56, 4, 96, 32, 88, 7);
      fillTriangle(c, 88, 56, 124, 96, 96, 88, 7);
    } else {
      fillTriangle(c, 40, 72, 4, 24, 32, 40, 7);
      fillTriangle(c, 88, 72, 124, 24, 96, 40, 7);
    }
    fillEllipse(c, 64, 64, 26, 26, 7);
    fillTriangle(c, 44, 48, 48, 24, 56, 44, 7);
    fillTriangle(c, 84, 48, 80, 24, 72, 44, 7);
    fillRect(c, 6, 8, 7, 9, 13);
    fillRect(c, 9, 8, 10, 9, 13);
  } else if (cell.ownName == "bug") {
    for (int i = 0; i < 3; ++i) {
      // Neighbouring legs move in opposite phase: frame 0 puts them at rows 8, 11 and 12, frame 1
      // at rows 9, 10 and 13.
      const int k = (cell.frame + i) % 2;
      fillRect(c, 2, 8 + 2 * i + k, 4, 9 + 2 * i + k, 1);
      fillRect(c, 12, 8 + 2 * i + k, 14, 9 + 2 * i + k, 1);
    }
    fillEllipse(c, 64, 72, 40, 34, 12);
    fillEllipse(c, 64, 40, 26, 20, 15);
    fillRect(c, 6, 5, 7, 6, 5);
    fillRect(c, 9, 5, 10, 6, 5);
  } else if (cell.ownName == "ghost") {
    const int v = g == 1 ? 8 : 0;
    fillEllipse(c, 64, 56 - v, 44, 44, 5);
    fillRect(c, 3, 7 - g, 13, 13 - g, 5);
    fillEllipse(c, 36, 104 - v, 13, 13, 5);
    fillEllipse(c, 64, 104 - v, 13, 13, 5);
    fillEllipse(c, 92, 104 - v, 13, 13, 5);
    fillRect(c, 6, 7 - g, 7, 8 - g, 0);
    fillRect(c, 9, 7 - g, 10, 8 - g, 0);
  } else {
    if (g == 0) {
      fillEllipse(c, 64, 92, 52, 50, 4);
    } else {
      fillEllipse(c, 64, 96, 58, 38, 4);
    }
    // Gives the blob a flat base by erasing the cell's two lowest rows, so it has to follow the
    // ellipse.
    fillRect(c, 0, 14, 16, 16, kTransparent);
    fillRect(c, 5, 9 + g, 6, 10 + g, 0);
    fillRect(c, 10, 9 + g, 11, 10 + g, 0);
  }
}

}  // namespace art
}  // namespace tvu
