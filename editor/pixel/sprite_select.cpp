// The sprite document's selection operations: setting, inverting, clearing
// and filling the selection; lifting it into a floating paste, moving,
// committing and cancelling the paste; copy, cut and paste through the
// process-wide pixel clipboard.
#include <algorithm>

#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
// Changes the selection and the floating paste, a block of pixels held above the picture until it
// is committed or dropped. Operations that write pixels or change the paste do so between
// beginEdit and finishEdit, passing on whether they opened the undo step themselves, so they can
// run inside a larger edit. Most commands commit a floating paste before doing their own work. An
// empty selection is stored here as a default Selection, so that no leftovers of an old shape
// remain.
void SpriteDoc::setSelection(const Selection& chosen) { selection = chosen.empty() ? Selection{} : chosen; }

void SpriteDoc::selectAll() {
  commitFloating();
  selection = Selection::rect(image.bounds(), image.width, image.height);
  changed();
}

void SpriteDoc::deselect() {
  commitFloating();
  selection = Selection{};
  changed();
}

void SpriteDoc::invertSelection() {
  commitFloating();
  Selection inverted = selection;
  // Inverts a copy and stores it through setSelection, which turns a result with nothing selected
  // into the default Selection.
  inverted.invert(image.width, image.height);
  setSelection(inverted);
  changed();
}

void SpriteDoc::clearSelection() {
  if (selection.empty()) return;
  // True only if no undo step is open yet; finishEdit is told so, as the step of an enclosing edit
  // is not this method's to end.
  const bool own = !undo.open;
  beginEdit();
  // With a floating paste the selection stands for the paste, so the paste is dropped and the
  // picture below keeps its pixels.
  if (floating.pixels) {
    floating = Floating{};
  } else {
    const Selection cleared = selection;
    for (int32_t y = cleared.box.y0; y < cleared.box.y1; ++y) {
      for (int32_t x = cleared.box.x0; x < cleared.box.x1; ++x) {
        // The box only bounds the selection, which may have any shape inside it, so each pixel is
        // tested.
        if (cleared.contains(x, y)) write(x, y, 0);
      }
    }
  }
  selection = Selection{};
  finishEdit(own);
}

void SpriteDoc::fillSelection() {
  if (selection.empty()) return;
  // Done before the loop so that the fill covers the paste's pixels and they do not land on top of
  // it later.
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  for (int32_t y = selection.box.y0; y < selection.box.y1; ++y) {
    for (int32_t x = selection.box.x0; x < selection.box.x1; ++x) {
      if (selection.contains(x, y)) write(x, y, colour);
    }
  }
  finishEdit(own);
}

// Moves the selected pixels of the active layer into a floating paste. Does nothing without a
// selection, with a paste already floating, or when the active layer is missing or locked.
void SpriteDoc::lift() {
  if (selection.empty() || floating.pixels) return;
  if (image.active < 0 || image.active >= static_cast<int32_t>(image.layers.size())) return;
  if (image.layers[static_cast<size_t>(image.active)].locked) return;
  const IRect box = selection.box;
  const int32_t width = box.x1 - box.x0;
  const int32_t height = box.y1 - box.y0;
  Pixels lifted = makePixels(width, height, 0);
  const bool own = !undo.open;
  beginEdit();
  for (int32_t y = box.y0; y < box.y1; ++y) {
    for (int32_t x = box.x0; x < box.x1; ++x) {
      // Unselected pixels inside the box stay in the picture and remain 0 in the lifted block, so
      // committing it does not overwrite them.
      if (!selection.contains(x, y)) continue;
      (*lifted)[static_cast<size_t>(y - box.y0) * static_cast<size_t>(width) + static_cast<size_t>(x - box.x0)] = image.get(x, y);
      write(x, y, 0);
    }
  }
  floating = Floating{lifted, width, height, box.x0, box.y0};
  finishEdit(own);
}

void SpriteDoc::commitFloating() {
  if (!floating.pixels) return;
  const bool own = !undo.open;
  beginEdit();
  const Floating paste = floating;
  for (int32_t row = 0; row < paste.height; ++row) {
    for (int32_t column = 0; column < paste.width; ++column) {
      const uint32_t word = (*paste.pixels)[static_cast<size_t>(row) * static_cast<size_t>(paste.width) + column];
      // Words with zero alpha are skipped, so the paste's transparent parts leave the picture
      // below as it is.
      if ((word & kAlphaMask) != 0) write(paste.x + column, paste.y + row, word);
    }
  }
  floating = Floating{};
  finishEdit(own);
}

void SpriteDoc::cancelFloating() {
  if (!floating.pixels) return;
  // Undoing comes first, since that can bring back the pixels a lift cleared. If a paste still
  // floats afterwards, it is dropped in an edit of its own.
  undoStep();
  if (!floating.pixels) return;
  const bool own = !undo.open;
  beginEdit();
  floating = Floating{};
  finishEdit(own);
}

void SpriteDoc::moveFloatingTo(int32_t x, int32_t y) {
  if (!floating.pixels) return;
  floating.x = x;
  floating.y = y;
  // The selection follows the paste. Its position may lie partly outside the picture, so the
  // picture's size is passed along.
  selection = Selection::rect({x, y, x + floating.width, y + floating.height}, image.width, image.height);
  changed();
}

void SpriteDoc::nudge(int32_t dx, int32_t dy) { moveFloatingTo(floating.x + dx, floating.y + dy); }

bool SpriteDoc::copy() {
  if (selection.empty()) return false;
  const IRect box = selection.box;
  const int32_t width = box.x1 - box.x0;
  const int32_t height = box.y1 - box.y0;
  Pixels copied = makePixels(width, height, 0);
  for (int32_t y = box.y0; y < box.y1; ++y) {
    for (int32_t x = box.x0; x < box.x1; ++x) {
      uint32_t word = 0;
      if (floating.pixels) {
        // The paste's words under the box: a paste reaching past the picture's
        // top or left copies what is shown, not its own top-left corner.
        const int32_t column = x - floating.x;
        // With the paste at y = -3, picture row 0 takes the paste's row 3.
        const int32_t row = y - floating.y;
        if (column >= 0 && row >= 0 && column < floating.width && row < floating.height) {
          word = (*floating.pixels)[static_cast<size_t>(row) * static_cast<size_t>(floating.width) + column];
        }
      } else if (selection.contains(x, y)) {
        word = image.get(x, y);
      }
      (*copied)[static_cast<size_t>(y - box.y0) * static_cast<size_t>(width) + static_cast<size_t>(x - box.x0)] = word;
    }
  }
  clipboard() = Clipboard{copied, width, height};
  return true;
}

bool SpriteDoc::cut() {
  // Nothing is cleared unless the copy was made.
  if (!copy()) return false;
  clearSelection();
  return true;
}

bool SpriteDoc::paste() {
  const Clipboard& source = clipboard();
  if (!source.pixels || source.width < 1 || source.height < 1) return false;
  // A pixel count that disagrees with the stated size would make later reads by row and column run
  // outside the block.
  if (source.pixels->size() != static_cast<size_t>(source.width) * static_cast<size_t>(source.height)) return false;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  // Centres the paste: a block 8 wide in a picture 32 wide starts at 12, and one 40 wide starts at
  // -4, reaching over both edges.
  const int32_t x = (image.width - source.width) / 2;
  const int32_t y = (image.height - source.height) / 2;
  floating = Floating{copyPixels(source.pixels), source.width, source.height, x, y};
  selection = Selection::rect({x, y, x + source.width, y + source.height}, image.width, image.height);
  finishEdit(own);
  return true;
}

}  // namespace tvu::pixel
