// The sprite document's transforms: flips and turns of the selection or of
// the whole picture, cropping to the selection and trimming to the drawn
// content. Whole-picture transforms build each layer's new buffer in one pass
// and let undo keep whole layers.
#include <algorithm>

#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
namespace {

// Where a pixel of the selection's box takes its word from.
enum class Mirror { kColumns, kRows, kBoth };

// A new buffer for every layer, the old word at (x, y) landing where `to` says.
template <typename Where>
void remapLayers(Image& image, int32_t width, int32_t height, Where to) {
  // The old size is read from the image throughout, so a caller that changes the picture's size
  // must do it after this returns. `to` must land inside width by height, as the index is not
  // checked.
  for (Layer& layer : image.layers) {
    if (!layer.pixels) continue;
    Pixels turned = makePixels(width, height, 0);
    const std::vector<uint32_t>& old = *layer.pixels;
    for (int32_t y = 0; y < image.height; ++y) {
      for (int32_t x = 0; x < image.width; ++x) {
        int32_t nx = 0;
        int32_t ny = 0;
        to(x, y, &nx, &ny);
        (*turned)[static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)] =
            old[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
      }
    }
    // The layer gets a new buffer instead of having its old one overwritten; `old` refers to the
    // former buffer and must not be read past this point.
    layer.pixels = std::move(turned);
    ++layer.version;
  }
}

// Selected pixels take the word of their mirror in the box; a pixel whose
// mirror is not selected becomes transparent, unselected pixels stay.
void mirrorSelected(SpriteDoc& doc, Mirror mirror) {
  const Selection chosen = doc.selection;
  const IRect box = chosen.box;
  const int32_t width = box.x1 - box.x0;
  // All words are read before any is written, because mirrored pixels trade places. Unselected
  // places keep the initial 0, which is what makes their mirrors transparent.
  std::vector<uint32_t> held(static_cast<size_t>(width) * static_cast<size_t>(box.y1 - box.y0), 0);
  for (int32_t y = box.y0; y < box.y1; ++y) {
    for (int32_t x = box.x0; x < box.x1; ++x) {
      if (chosen.contains(x, y)) held[static_cast<size_t>(y - box.y0) * width + (x - box.x0)] = doc.image.get(x, y);
    }
  }
  for (int32_t y = box.y0; y < box.y1; ++y) {
    for (int32_t x = box.x0; x < box.x1; ++x) {
      if (!chosen.contains(x, y)) continue;
      // In a box from x0 = 2 to x1 = 6, the pixel at x = 2 takes column 3, which was read from x =
      // 5. kRows leaves the column as it is, kColumns leaves the row, and kBoth mirrors the two,
      // which is a half turn.
      const int32_t column = mirror == Mirror::kRows ? x - box.x0 : box.x1 - 1 - x;
      const int32_t row = mirror == Mirror::kColumns ? y - box.y0 : box.y1 - 1 - y;
      doc.write(x, y, held[static_cast<size_t>(row) * width + column]);
    }
  }
}

}  // namespace

void SpriteDoc::flipHorizontal() {
  commitFloating();
  // Noted before beginEdit, while undo.open still tells whether an outer edit is running;
  // finishEdit is told whether this call started the edit.
  const bool own = !undo.open;
  beginEdit();
  // With a selection, words go through the image's get and the document's write; without one,
  // every layer that has pixels is remapped.
  if (!selection.empty()) {
    mirrorSelected(*this, Mirror::kColumns);
  } else {
    undo.layersChanged = true;
    // The last column's index: in a picture 8 wide, column 0 lands at 7 and column 7 at 0.
    const int32_t right = image.width - 1;
    remapLayers(image, image.width, image.height, [right](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
      *nx = right - x;
      *ny = y;
    });
    image.touch(image.bounds());
  }
  finishEdit(own);
}

void SpriteDoc::flipVertical() {
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  // Takes the same two paths as flipHorizontal, with rows in place of columns.
  if (!selection.empty()) {
    mirrorSelected(*this, Mirror::kRows);
  } else {
    undo.layersChanged = true;
    const int32_t bottom = image.height - 1;
    remapLayers(image, image.width, image.height, [bottom](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
      *nx = x;
      *ny = bottom - y;
    });
    image.touch(image.bounds());
  }
  finishEdit(own);
}

void SpriteDoc::rotate(int32_t turns) {
  // Counts clockwise quarter turns, with negatives wrapping round: 5 becomes 1 and -1 becomes 3,
  // one turn anticlockwise. Whole turns return before the floating paste is committed.
  const int32_t quarter = turns & 3;
  if (quarter == 0) return;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  const int32_t width = image.width;
  const int32_t height = image.height;
  // A half turn keeps width and height, so it can be done as a mirror both ways, without the
  // resizing that quarter turns need.
  if (quarter == 2) {
    if (!selection.empty()) {
      mirrorSelected(*this, Mirror::kBoth);
    } else {
      undo.layersChanged = true;
      remapLayers(image, width, height, [width, height](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
        *nx = width - 1 - x;
        *ny = height - 1 - y;
      });
      image.touch(image.bounds());
    }
  } else if (!selection.empty()) {
    // The whole box turns, selected or not, about its top-left corner.
    const IRect box = selection.box;
    const int32_t boxWidth = box.x1 - box.x0;
    const int32_t boxHeight = box.y1 - box.y0;
    std::vector<uint32_t> held;
    held.reserve(static_cast<size_t>(boxWidth) * static_cast<size_t>(boxHeight));
    // The box is lifted out and cleared completely before anything is put back, because the turned
    // box overlaps the old one.
    for (int32_t y = box.y0; y < box.y1; ++y) {
      for (int32_t x = box.x0; x < box.x1; ++x) {
        held.push_back(image.get(x, y));
        write(x, y, 0);
      }
    }
    for (int32_t row = 0; row < boxHeight; ++row) {
      for (int32_t column = 0; column < boxWidth; ++column) {
        const uint32_t word = held[static_cast<size_t>(row) * boxWidth + column];
        // Transparent words are not written, so drawn pixels the turned box newly covers show
        // through its gaps instead of being erased.
        if ((word & kAlphaMask) == 0) continue;
        if (quarter == 1) {
          // In a box 3 wide and 2 high, the top-left pixel moves clockwise to x0 + 1, y0;
          // anticlockwise it goes to x0, y0 + 2.
          write(box.x0 + boxHeight - 1 - row, box.y0 + column, word);
        } else {
          write(box.x0 + row, box.y0 + boxWidth - 1 - column, word);
        }
      }
    }
    // The selection becomes the full turned rectangle with its sides swapped, even if it had an
    // irregular shape before.
    selection = Selection::rect({box.x0, box.y0, box.x0 + boxHeight, box.y0 + boxWidth}, width, height);
  } else {
    undo.layersChanged = true;
    const bool clockwise = quarter == 1;
    // The new buffers have the sides swapped. In a picture 4 wide and 2 high, a clockwise turn
    // takes (0, 0) to (1, 0) and (3, 1) to (0, 3).
    remapLayers(image, height, width, [=](int32_t x, int32_t y, int32_t* nx, int32_t* ny) {
      *nx = clockwise ? height - 1 - y : y;
      *ny = clockwise ? x : width - 1 - x;
    });
    // The size changes only after the remap, which still needed the old one.
    image.width = height;
    image.height = width;
    image.composite.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The old dirty area was in the former coordinates, so it is dropped and the whole new picture
    // marked instead.
    image.dirty = {};
    image.touch(image.bounds());
  }
  finishEdit(own);
}

// The rectangle excludes x1 and y1 and must not be empty. Committing a floating paste is left to
// the callers, which both do it first.
void SpriteDoc::cropTo(const IRect& rect) {
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  const int32_t width = rect.x1 - rect.x0;
  const int32_t height = rect.y1 - rect.y0;
  for (Layer& layer : image.layers) {
    if (!layer.pixels) continue;
    Pixels cropped = makePixels(width, height, 0);
    // The rectangle may reach past the picture; only the overlap is copied and the rest stays
    // transparent. With x0 = -2, old column 0 lands in new column 2.
    for (int32_t y = std::max(rect.y0, 0); y < std::min(rect.y1, image.height); ++y) {
      for (int32_t x = std::max(rect.x0, 0); x < std::min(rect.x1, image.width); ++x) {
        (*cropped)[static_cast<size_t>(y - rect.y0) * width + (x - rect.x0)] =
            (*layer.pixels)[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x];
      }
    }
    layer.pixels = std::move(cropped);
    ++layer.version;
  }
  image.touch(image.bounds());
  image.width = width;
  image.height = height;
  image.composite.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  image.dirty = {};
  image.touch(image.bounds());
  // The old selection was laid out for the former size and origin.
  selection = Selection{};
  finishEdit(own);
}

void SpriteDoc::cropToSelection() {
  commitFloating();
  if (selection.empty()) return;
  // Cropping goes by the box, so unselected pixels inside it are kept.
  cropTo(selection.box);
}

void SpriteDoc::trimToContent() {
  commitFloating();
  if (image.layers.empty()) return;
  // Starts inside out, so the first drawn pixel sets all four edges: one at (5, 7) gives 5, 7, 6,
  // 8. If nothing is drawn it stays that way and the empty check below returns.
  IRect drawn{image.width, image.height, 0, 0};
  for (const Layer& layer : image.layers) {
    if (!layer.pixels) continue;
    for (int32_t y = 0; y < image.height; ++y) {
      const uint32_t* row = layer.pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
      for (int32_t x = 0; x < image.width; ++x) {
        if ((row[x] & kAlphaMask) == 0) continue;
        drawn = {std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x + 1), std::max(drawn.y1, y + 1)};
      }
    }
  }
  if (drawn.empty()) return;
  // Widens the edges outward to grid lines, but not past the picture. With a grid of 8 and a width
  // of 20, edges 5 and 18 become 0 and 20, since 24 is cut to the width. Taking 1 off x1 first
  // leaves an edge already on a line, such as 16, in place. Sizes below 2 are skipped: 0 could not
  // divide and 1 would change nothing.
  if (gridSize >= 2) {
    const int32_t g = gridSize;
    drawn = {drawn.x0 / g * g, drawn.y0 / g * g, std::min(g * ((drawn.x1 - 1) / g + 1), image.width),
             std::min(g * ((drawn.y1 - 1) / g + 1), image.height)};
  }
  // Nothing to cut off, so no edit is begun.
  if (drawn == image.bounds()) return;
  cropTo(drawn);
}

}  // namespace tvu::pixel
