// Flat pictures of items, chosen by name and animated by frame.
#include "editor/assets/flat_pictures.h"

namespace tvu {
namespace art {

namespace {

// Paints one item, picked by comparing the cell's name with a fixed list; an unlisted name gets a
// plain disc. The coin runs through a cycle of four frames, the chest, flag and checkpoint switch
// on odd and even frames, and the other items ignore the frame. Shapes are laid over one another,
// so details such as the chest's clasp come last.
void coin(const Canvas& c, int f) {
  // The turn is faked by width: radius 36, then 24, then a bar two pixels wide, then 24 again in
  // another colour. Frame 4 starts over.
  switch (f % 4) {
    case 0:
      fillEllipse(c, 64, 64, 36, 36, 13);
      fillEllipse(c, 64, 64, 10, 22, 10);
      break;
    case 1: fillEllipse(c, 64, 64, 24, 36, 13); break;
    case 2: fillRect(c, 7, 4, 9, 13, 11); break;
    default: fillEllipse(c, 64, 64, 24, 36, 10); break;
  }
}

// Open, the lid fills rows 3 to 5 and the box starts at row 9, leaving a gap between them; closed,
// one box covers rows 6 to 13 with a band at row 8.
void chest(const Canvas& c, int g) {
  if (g == 1) {
    fillRect(c, 3, 9, 13, 14, 1);
    fillRoundRect(c, 16, 24, 112, 48, 8, 10);
    fillRoundRect(c, 16, 72, 112, 112, 8, 11);
  } else {
    fillRoundRect(c, 16, 48, 112, 112, 8, 11);
    fillRect(c, 2, 8, 14, 9, 10);
  }
  fillRect(c, 7, 8, 9, 11, 13);
}

}  // namespace

void drawFlatItem(const FlatCell& cell) {
  const Canvas& c = cell.canvas;
  const std::string& n = cell.name;
  const int g = cell.frame % 2;
  if (n == "coin") {
    coin(c, cell.frame);
  } else if (n == "star") {
    fillDiamond(c, 64, 64, 48, 16, 13);
    fillDiamond(c, 64, 64, 16, 48, 13);
    fillDiamond(c, 64, 64, 30, 30, 13);
    fillEllipse(c, 64, 64, 10, 10, 5);
  } else if (n == "gem") {
    fillDiamond(c, 64, 64, 36, 44, 4);
    // At y 56 the diamond reaches about 29 to either side of its centre and this facet 28, so the
    // facet stays inside the outline.
    fillTriangle(c, 36, 56, 92, 56, 64, 24, 5);
  } else if (n == "heart") {
    fillEllipse(c, 44, 52, 22, 22, 12);
    fillEllipse(c, 84, 52, 22, 22, 12);
    // The top corners, 22 and 106, match the outer ends of the two lobes (44 - 22 and 84 + 22),
    // which keeps the sides joined.
    fillTriangle(c, 22, 64, 106, 64, 64, 108, 12);
  } else if (n == "potion") {
    fillEllipse(c, 64, 80, 34, 34, 12);
    fillRect(c, 7, 3, 9, 7, 6);
    fillRect(c, 6, 2, 10, 3, 11);
  } else if (n == "key") {
    fillRing(c, 40, 64, 26, 10, 13);
    // The shaft starts at eighth 56, within the ring's band from 50 to 66, so it joins the ring
    // without entering the hole.
    fillRect(c, 7, 7, 14, 9, 13);
    fillRect(c, 11, 9, 12, 11, 13);
    fillRect(c, 13, 9, 14, 11, 13);
  } else if (n == "chest") {
    chest(c, g);
  } else if (n == "crown") {
    fillRect(c, 3, 8, 13, 12, 13);
    fillTriangle(c, 24, 64, 36, 24, 48, 64, 13);
    fillTriangle(c, 48, 64, 64, 16, 80, 64, 13);
    fillTriangle(c, 80, 64, 92, 24, 104, 64, 13);
    fillRect(c, 5, 10, 6, 11, 12);
    fillRect(c, 8, 10, 9, 11, 12);
    fillRect(c, 10, 10, 11, 11, 12);
  } else if (n == "flag") {
    fillRect(c, 3, 1, 4, 15, 6);
    if (g == 0) {
      fillTriangle(c, 32, 16, 104, 36, 32, 64, 12);
    } else {
      fillTriangle(c, 32, 16, 96, 48, 32, 64, 12);
    }
  } else if (n == "checkpoint") {
    fillRect(c, 5, 3, 6, 15, 6);
    fillTriangle(c, 48, 24, 96, 44, 48, 64, g == 1 ? 12 : 6);
    fillRect(c, 3, 14, 9, 15, 7);
  } else if (n == "crate") {
    fillRect(c, 1, 1, 15, 15, 11);
    fillRect(c, 1, 1, 15, 3, 10);
    fillRect(c, 1, 13, 15, 15, 10);
    // Two triangles share the edge from 24, 24 to 104, 104 and together form a diagonal bar 16
    // eighths wide.
    fillTriangle(c, 24, 24, 40, 24, 104, 104, 10);
    fillTriangle(c, 24, 24, 88, 104, 104, 104, 10);
  } else if (n == "sword") {
    fillRect(c, 7, 1, 9, 11, 5);
    fillTriangle(c, 56, 8, 72, 8, 64, 0, 5);
    fillRect(c, 4, 10, 12, 12, 13);
    fillRect(c, 7, 12, 9, 15, 11);
  } else if (n == "shot") {
    fillEllipse(c, 64, 64, 12, 28, 4);
  } else if (n == "spike") {
    fillTriangle(c, 8, 120, 28, 56, 48, 120, 6);
    fillTriangle(c, 48, 120, 68, 56, 88, 120, 6);
    fillTriangle(c, 88, 120, 108, 56, 128, 120, 6);
  } else if (n == "ball") {
    fillEllipse(c, 64, 64, 48, 48, 5);
  } else {
    fillEllipse(c, 64, 64, 34, 34, 13);
  }
}

}  // namespace art
}  // namespace tvu
