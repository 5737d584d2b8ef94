// Flat pictures of tilesets, tiles, bricks, paddles, big pictures, interface
// pieces and effects.
#include "editor/assets/flat_pictures.h"

namespace tvu {
namespace art {

namespace {

// Neighbour bits of an autotile frame: a set bit means a neighbour on that side.
constexpr int kEdgeTop = 1;
constexpr int kEdgeRight = 2;
constexpr int kEdgeLeft = 8;
// Used in place of the frame when a tileset is not autotiled: with neighbours on all sides,
// drawFlatTileset stops after the plain fill. It includes bit 4, which no test here looks at.
constexpr int kAllEdges = 15;

}  // namespace

// The frame of an autotile is itself the set of neighbour bits. Frame 8, a neighbour on the left
// only, gets the top band, a square left corner and a cut right corner.
void drawFlatTileset(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const bool wall = cell.ownName == "wall" || cell.name == "wall";
  const uint8_t fill = wall ? 6 : 11;
  const uint8_t top = wall ? 5 : 3;
  const int band = wall ? 2 : 4;
  const int edges = cell.autotile ? cell.frame : kAllEdges;
  fillRect(c, 0, 0, 16, 16, fill);
  // The band and the cut corners belong to an exposed top, so a tile with a neighbour above is
  // finished here.
  if ((edges & kEdgeTop) != 0) return;
  fillRect(c, 0, 0, 16, band, top);
  if ((edges & kEdgeLeft) == 0) {
    // Together these clear two pixels of row 0 and one of row 1. They must follow the band, which
    // would paint the corner again.
    fillRect(c, 0, 0, 1, 1, kTransparent);
    fillRect(c, 0, 0, 2, 1, kTransparent);
    fillRect(c, 0, 1, 1, 2, kTransparent);
  }
  if ((edges & kEdgeRight) == 0) {
    fillRect(c, 14, 0, 16, 1, kTransparent);
    fillRect(c, 15, 1, 16, 2, kTransparent);
  }
}

// The name picks the tile and spriteName only a variant of it. An unlisted name fills the cell
// with one colour, and the scenery pictures leave the rest of the cell as it was.
void drawFlatTile(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const std::string& n = cell.name;
  if (n == "floor") {
    fillRect(c, 0, 0, 16, 16, 14);
    // Shading only the bottom and right edges gives a single line, not a double one, between tiles
    // laid side by side.
    fillRect(c, 0, 15, 16, 16, 10);
    fillRect(c, 15, 0, 16, 16, 10);
    if (cell.spriteName == "floor-cracked") fillTriangle(c, 24, 32, 40, 32, 88, 96, 10);
  } else if (n == "target") {
    fillRect(c, 0, 0, 16, 16, 14);
    fillRing(c, 64, 64, 42, 26, 12);
    fillEllipse(c, 64, 64, 10, 10, 12);
  } else if (n == "door") {
    fillRect(c, 0, 0, 16, 16, 7);
    fillRoundRect(c, 16, 16, 112, 128, 40, 11);
    fillRect(c, 7, 2, 9, 16, 15);
    fillRect(c, 10, 9, 12, 11, 13);
  } else if (n == "scenery") {
    if (cell.spriteName == "cloud") {
      fillEllipse(c, 40, 80, 26, 26, 5);
      fillEllipse(c, 80, 72, 32, 32, 5);
      fillRect(c, 2, 10, 14, 13, 5);
    } else if (cell.spriteName == "bush") {
      fillEllipse(c, 40, 96, 30, 30, 3);
      fillEllipse(c, 80, 88, 34, 34, 3);
      fillRect(c, 1, 12, 15, 16, 3);
    } else {
      // The centre lies on the cell's bottom edge, so only the upper half is drawn, as a hill.
      fillEllipse(c, 64, 128, 64, 64, 2);
    }
  } else {
    fillRect(c, 0, 0, 16, 16, 6);
  }
}

// The body measures 224 by 80 eighths, which is 28 by 10 design pixels, and fills the cell only
// when the canvas's design grid has that size.
void drawFlatBrick(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const std::string& s = cell.spriteName;
  // An empty or unlisted sprite name ends at colour 6.
  const uint8_t colour = s == "r" ? 12 : s == "o" ? 10 : s == "y" ? 13 : s == "g" ? 4 : s == "b" ? 9 : 6;
  fillRoundRect(c, 0, 0, 224, 80, 12, colour);
  if (cell.frame % 2 == 1) {
    fillTriangle(c, 72, 0, 88, 0, 112, 80, 1);
    fillTriangle(c, 112, 80, 128, 80, 152, 24, 1);
  }
}

void drawFlatPaddle(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const int g = cell.frame % 2;
  fillRoundRect(c, 0, 8, 320, 56, 24, g == 1 ? 5 : 9);
  // The stripe has the same colour as the body of an odd frame, where it would not show, so it is
  // drawn on even frames only.
  if (g == 0) fillRect(c, 4, 3, 36, 4, 5);
}

// These coordinates assume a design grid of 64 by 64 pixels, or 512 eighths a side, and the frame
// plays no part.
void drawFlatBig(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const std::string& s = cell.spriteName;
  if (s == "slime") {
    fillEllipse(c, 256, 368, 220, 200, 4);
    // The ellipse runs past the bottom of the grid; erasing the last eight rows afterwards leaves
    // a flat base at row 56.
    fillRect(c, 0, 56, 64, 64, kTransparent);
    fillEllipse(c, 192, 288, 28, 28, 0);
    fillEllipse(c, 320, 288, 28, 28, 0);
  } else if (s == "planet") {
    fillEllipse(c, 256, 256, 168, 168, 9);
    fillEllipse(c, 256, 288, 240, 40, 10);
    // Repainting the planet's middle hides the upper part of the band where it crosses the disc,
    // so the band seems to pass in front below and behind above.
    fillEllipse(c, 256, 256, 168, 36, 9);
  } else if (s == "gem") {
    fillDiamond(c, 256, 256, 176, 216, 4);
    fillTriangle(c, 128, 208, 384, 208, 256, 64, 5);
  } else {
    fillDiamond(c, 256, 256, 224, 64, 13);
    fillDiamond(c, 256, 256, 64, 224, 13);
    fillDiamond(c, 256, 256, 128, 128, 13);
    fillEllipse(c, 256, 256, 40, 40, 5);
  }
}

// The branches assume different grids: hud shapes lie within 64 eighths, buttons are centred on 96
// and the panel is 128 wide. Odd frames change the background colour of buttons and panels, while
// hud pieces ignore the frame.
void drawFlatUi(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const std::string& s = cell.spriteName;
  const int g = cell.frame % 2;
  if (cell.name == "hud") {
    if (s == "heart" || s == "heart-empty") {
      const uint8_t colour = s == "heart" ? 12 : 6;
      fillEllipse(c, 22, 24, 14, 14, colour);
      fillEllipse(c, 42, 24, 14, 14, colour);
      fillTriangle(c, 4, 32, 60, 32, 32, 60, colour);
    } else if (s == "star") {
      fillDiamond(c, 32, 32, 28, 10, 13);
      fillDiamond(c, 32, 32, 10, 28, 13);
      fillDiamond(c, 32, 32, 18, 18, 13);
    } else {
      fillEllipse(c, 32, 32, 24, 24, 13);
    }
  } else if (cell.name == "buttons") {
    fillRoundRect(c, 8, 8, 184, 184, 40, g == 0 ? 7 : 8);
    if (s == "left") {
      fillTriangle(c, 56, 96, 120, 56, 120, 136, 5);
    } else if (s == "right") {
      fillTriangle(c, 136, 96, 72, 56, 72, 136, 5);
    } else if (s == "up" || s == "jump") {
      fillTriangle(c, 96, 56, 56, 120, 136, 120, 5);
      // Jump is the up arrow with a bar under it: the arrow's base is at eighth 120, the end of
      // row 14, and the bar fills rows 16 and 17.
      if (s == "jump") fillRect(c, 7, 16, 17, 18, 5);
    } else if (s == "down") {
      fillTriangle(c, 96, 136, 56, 72, 136, 72, 5);
    } else if (s == "action") {
      fillDiamond(c, 96, 96, 40, 40, 5);
    } else {
      fillRing(c, 96, 96, 48, 28, 5);
      fillTriangle(c, 40, 88, 88, 88, 64, 120, 5);
    }
  } else {
    fillRoundRect(c, 0, 0, 128, 128, 24, g == 0 ? 1 : 2);
  }
}

// The effect runs as a disc, three puffs, a ring and scattered pixels, then repeats from frame 4.
void drawFlatFx(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  switch (cell.frame % 4) {
    case 0: fillEllipse(c, 64, 64, 24, 24, 5); break;
    case 1:
      fillEllipse(c, 40, 48, 18, 18, 5);
      fillEllipse(c, 88, 56, 16, 16, 5);
      fillEllipse(c, 64, 88, 18, 18, 5);
      break;
    case 2: fillRing(c, 64, 64, 52, 34, 5); break;
    default:
      fillRect(c, 2, 3, 3, 4, 13);
      fillRect(c, 13, 2, 14, 3, 13);
      fillRect(c, 1, 12, 2, 13, 13);
      fillRect(c, 14, 13, 15, 14, 13);
      fillRect(c, 8, 0, 9, 1, 5);
      break;
  }
}

}  // namespace art
}  // namespace tvu
