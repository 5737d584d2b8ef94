// The tiled undo history: saving tiles, closing edits into steps, cancelling,
// and moving steps between the two lists.
#include "editor/pixel/pixel_undo.h"

#include <algorithm>

#include "editor/pixel/pixel_tiles.h"

namespace tvu::pixel {

// Records an edit as tile copies taken before the first write and compared with the picture at the
// end. `begin` notes the starting state, `save` copies tiles as they are about to change, and
// `end` turns the differences into a step, or `cancel` puts the copies back. Undo and redo move a
// step between the two lists and run its operations through `applyToImage`. The `open` flag ties
// these together: tiles are saved just while it is set, and undo and redo refuse to run until it
// is cleared.
uint64_t UndoStep::bytes() const {
  uint64_t total = 0;
  for (const SpriteOp& op : ops) total += op.bytes();
  return total;
}

// Starts over even when an edit is open and forgets its saved tiles, so callers that may nest test
// `open` first, as SpriteDoc::beginEdit does.
void Undo::begin(const Image& image, const Selection& selection, const Floating& floating) {
  open = true;
  layersChanged = false;
  step = UndoStep{};
  step.activeBefore = image.active;
  step.selectionBefore = selection;
  step.floatingBefore = floating;
  savedLayers = image.layers;
  savedWidth = image.width;
  savedHeight = image.height;
  // Rounded up so a partial tile at the edge counts: a width of 40 gives 55 / 16 = 3 tiles, the
  // last 8 pixels wide.
  tilesAcross = (image.width + kTileSide - 1) / kTileSide;
  tilesDown = (image.height + kTileSide - 1) / kTileSide;
  savedTiles.clear();
  tileIndex.clear();
  pending.clear();
}

void Undo::save(const Image& image, uint32_t layerUid, int32_t x, int32_t y) {
  if (!open || x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  const int32_t tileX = x / kTileSide;
  const int32_t tileY = y / kTileSide;
  // Tiles beyond the grid of `begin` belong to a resize, which the layer diff records.
  if (tileX >= tilesAcross || tileY >= tilesDown) return;
  auto table = std::find_if(tileIndex.begin(), tileIndex.end(), [&](const TileIndex& t) { return t.uid == layerUid; });
  if (table == tileIndex.end()) {
    tileIndex.push_back({layerUid, std::vector<int32_t>(static_cast<size_t>(tilesAcross) * tilesDown, -1)});
    // The push may have moved the tables, so the old iterator cannot be used.
    table = tileIndex.end() - 1;
  }
  int32_t& entry = table->entries[static_cast<size_t>(tileY) * tilesAcross + tileX];
  const Layer* layer = image.byUid(layerUid);
  // The first copy wins; a later one would already hold pixels written by this edit.
  if (entry != -1 || layer == nullptr) return;
  entry = static_cast<int32_t>(savedTiles.size());
  savedTiles.push_back({layerUid, tileX, tileY, copyTile(image, *layer, tileX, tileY)});
}

bool Undo::end(const Image& image, const Selection& selection, const Floating& floating) {
  if (!open) return false;
  open = false;
  if (layersChanged) {
    // Assigns the whole list, so it has to come before the tile and pending operations are
    // appended.
    step.ops = diffLayers(savedLayers, savedWidth, savedHeight, image.layers, image.width, image.height);
    savedLayers.clear();
  }
  SpriteOp tiles;
  tiles.kind = kOpTiles;
  for (SavedTile& saved : savedTiles) {
    const Layer* layer = image.byUid(saved.uid);
    if (layer == nullptr) continue;
    std::vector<uint32_t> now = copyTile(image, *layer, saved.tileX, saved.tileY);
    // A tile painted and then painted back compares equal and is left out. The saved pixels are
    // moved away here, after the comparison.
    if (now != saved.pixels) tiles.tiles.push_back({saved.uid, saved.tileX, saved.tileY, std::move(saved.pixels), std::move(now)});
  }
  if (!tiles.tiles.empty()) step.ops.push_back(std::move(tiles));
  for (SpriteOp& op : pending) step.ops.push_back(std::move(op));
  dropEditState();
  step.activeAfter = image.active;
  step.selectionAfter = selection;
  step.floatingAfter = floating;
  // An edit that changed nothing leaves the redo list alone. A new selection, active layer or
  // floating paste is enough to make a step without operations.
  if (step.ops.empty() && step.activeAfter == step.activeBefore && step.selectionAfter == step.selectionBefore &&
      step.floatingAfter == step.floatingBefore) {
    step = UndoStep{};
    return false;
  }
  undoSteps.push_back(std::move(step));
  step = UndoStep{};
  // Redo steps were made against the state before this edit, so they no longer fit.
  redoSteps.clear();
  keepWithinBudget();
  return true;
}

void Undo::cancel(Image& image, Selection& selection, Floating& floating) {
  if (!open) return;
  // `savedLayers` shares its buffers with the picture, so pixels written into a shared buffer have
  // to be put back here; swapping the layers alone would not undo them.
  putSavedTiles(image);
  if (layersChanged) {
    // The restored layers' versions move on from whatever they reached, so a
    // picture cached by version never shows the cancelled pixels.
    std::vector<Layer> restored = savedLayers;
    for (Layer& layer : restored) {
      // With a saved version of 4 and a current one of 9, the restored layer gets 10; a layer no
      // longer in the picture goes from 4 to 5.
      const Layer* current = image.byUid(layer.uid);
      layer.version = std::max(layer.version, current ? current->version : 0u) + 1;
    }
    image.layers = std::move(restored);
    image.width = savedWidth;
    image.height = savedHeight;
    image.composite.assign(static_cast<size_t>(std::max(savedWidth, 0)) * static_cast<size_t>(std::max(savedHeight, 0)), 0);
    image.dirty = {};
    image.touch(image.bounds());
  }
  image.active = step.activeBefore;
  selection = step.selectionBefore;
  floating = step.floatingBefore;
  open = false;
  step = UndoStep{};
  dropEditState();
}

// The copies and their index stay, so this can run again and again within one edit, and `end`
// still compares with the original pixels.
void Undo::restore(Image& image) { putSavedTiles(image); }

bool Undo::undo(Image& image, Selection& selection, Floating& floating) {
  if (open || undoSteps.empty()) return false;
  // The step is moved first and applied from its new place; SpriteDoc::undoStep then reads the
  // same step at the back of `redoSteps`.
  redoSteps.push_back(std::move(undoSteps.back()));
  undoSteps.pop_back();
  apply(image, redoSteps.back(), false, selection, floating);
  return true;
}

bool Undo::redo(Image& image, Selection& selection, Floating& floating) {
  if (open || redoSteps.empty()) return false;
  undoSteps.push_back(std::move(redoSteps.back()));
  redoSteps.pop_back();
  apply(image, undoSteps.back(), true, selection, floating);
  return true;
}

void Undo::apply(Image& image, const UndoStep& applied, bool forwards, Selection& selection, Floating& floating) {
  if (forwards) {
    for (const SpriteOp& op : applied.ops) applyToImage(image, op);
  } else {
    // Later operations were made on the result of earlier ones, so they are inverted from the last
    // to the first.
    for (auto op = applied.ops.rbegin(); op != applied.ops.rend(); ++op) applyToImage(image, op->inverse());
  }
  image.active = forwards ? applied.activeAfter : applied.activeBefore;
  selection = forwards ? applied.selectionAfter : applied.selectionBefore;
  floating = forwards ? applied.floatingAfter : applied.floatingBefore;
  const size_t area = static_cast<size_t>(std::max(image.width, 0)) * static_cast<size_t>(std::max(image.height, 0));
  if (image.composite.size() != area) image.composite.resize(area, 0);
  image.active = std::min(image.active, static_cast<int32_t>(image.layers.size()) - 1);
  // Second of two clamps: without layers the first gives -1, and this makes it 0.
  image.active = std::max(image.active, 0);
  for (Layer& layer : image.layers) ++layer.version;
}

void Undo::clear() {
  open = false;
  layersChanged = false;
  step = UndoStep{};
  dropEditState();
  undoSteps.clear();
  redoSteps.clear();
}

uint64_t Undo::bytes() const {
  uint64_t total = 0;
  for (const UndoStep& done : undoSteps) total += done.bytes();
  for (const UndoStep& undone : redoSteps) total += undone.bytes();
  return total;
}

void Undo::putSavedTiles(Image& image) {
  for (const SavedTile& saved : savedTiles) {
    if (Layer* layer = image.byUid(saved.uid)) putTile(image, *layer, saved.tileX, saved.tileY, saved.pixels);
  }
}

void Undo::dropEditState() {
  savedTiles.clear();
  tileIndex.clear();
  pending.clear();
  savedLayers.clear();
}

// Runs after `redoSteps` is cleared, so the total covers undo steps. With a budget of 100 and
// steps of 60, 50 and 30, the total of 140 falls to 80 once the 60 goes, and the loop stops. A
// lone step stays even when it is over the budget.
void Undo::keepWithinBudget() {
  uint64_t total = bytes();
  size_t dropped = 0;
  while (total > byteBudget && undoSteps.size() - dropped > 1) total -= undoSteps[dropped++].bytes();
  undoSteps.erase(undoSteps.begin(), undoSteps.begin() + static_cast<ptrdiff_t>(dropped));
}

}  // namespace tvu::pixel
