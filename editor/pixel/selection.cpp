// Selection masks: made, combined and compared copy-on-write.
#include "editor/pixel/selection.h"

#include <algorithm>

namespace tvu::pixel {
// Keeps a byte mask and its bounding box in step while selections are made, joined, cut and
// inverted. Each combining operation fills a new vector and then swaps the pointer, so copies of
// the selection that hold the old mask keep their pixels. `empty` looks at both mask and box, so
// an operation that can clear pixels ends in `recomputeBox`, while `add` can simply unite the
// boxes.
Selection Selection::rect(const IRect& rect, int32_t width, int32_t height) {
  Selection selection;
  selection.width = width;
  selection.height = height;
  const IRect clipped = rect.intersect({0, 0, width, height});
  if (clipped.empty()) return selection;
  selection.mask = std::make_shared<std::vector<uint8_t>>(areaOf(width, height), 0);
  for (int32_t y = clipped.y0; y < clipped.y1; ++y) {
    std::fill_n(selection.mask->begin() + static_cast<ptrdiff_t>(y) * width + clipped.x0, clipped.x1 - clipped.x0, 1);
  }
  selection.box = clipped;
  return selection;
}

// Scans just the box, since no selected pixel lies outside it; one gap makes the answer false.
bool Selection::isRect() const {
  if (empty()) return false;
  for (int32_t y = box.y0; y < box.y1; ++y) {
    for (int32_t x = box.x0; x < box.x1; ++x) {
      if ((*mask)[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] == 0) return false;
    }
  }
  return true;
}

void Selection::recomputeBox() {
  if (!mask) return;
  // Starts inside out so the first selected pixel sets all four sides: a single pixel at (3, 2)
  // gives {3, 2, 4, 3}, with the far sides exclusive. With no pixel found it stays empty.
  IRect found{width, height, 0, 0};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if ((*mask)[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] == 0) continue;
      found = {std::min(found.x0, x), std::min(found.y0, y), std::max(found.x1, x + 1), std::max(found.y1, y + 1)};
    }
  }
  if (found.empty()) {
    box = {};
    // Lets go of this selection's pointer; others sharing the vector keep it.
    mask.reset();
  } else {
    box = found;
  }
}

void Selection::add(const Selection& other) {
  if (other.empty()) return;
  if (empty() || other.width != width || other.height != height) {
    width = other.width;
    height = other.height;
    box = other.box;
    mask = std::make_shared<std::vector<uint8_t>>(*other.mask);
    return;
  }
  auto merged = std::make_shared<std::vector<uint8_t>>(*mask);
  for (size_t i = 0; i < merged->size(); ++i) (*merged)[i] |= (*other.mask)[i];
  mask = std::move(merged);
  box = box.unite(other.box);
}

void Selection::subtract(const Selection& other) {
  if (empty() || other.empty() || other.width != width || other.height != height) return;
  auto kept = std::make_shared<std::vector<uint8_t>>(*mask);
  for (size_t i = 0; i < kept->size(); ++i) {
    if ((*other.mask)[i] != 0) (*kept)[i] = 0;
  }
  mask = std::move(kept);
  // Removed pixels may have held an edge of the box, or been the last ones.
  recomputeBox();
}

void Selection::invert(int32_t newWidth, int32_t newHeight) {
  auto inverted = std::make_shared<std::vector<uint8_t>>(areaOf(newWidth, newHeight), 1);
  if (!empty() && width == newWidth && height == newHeight) {
    for (size_t i = 0; i < inverted->size(); ++i) (*inverted)[i] = (*mask)[i] == 0 ? 1 : 0;
  }
  mask = std::move(inverted);
  width = newWidth;
  height = newHeight;
  // Inverting a full selection leaves no byte set, and this then drops the mask.
  recomputeBox();
}

bool Selection::operator==(const Selection& other) const {
  // Two empty selections are equal whatever their sizes.
  if (empty() || other.empty()) return empty() == other.empty();
  if (mask == other.mask) return true;
  // Sizes are compared too, because a 2 x 8 and a 4 x 4 mask both hold 16 bytes.
  return width == other.width && height == other.height && *mask == *other.mask;
}

}  // namespace tvu::pixel
