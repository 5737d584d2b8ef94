// tvu::pixel::Undo: the tiled undo history of a sprite document. While an edit
// is open, the first write into a 16 x 16 tile of a layer saves the tile; at
// the end only tiles that really changed become the step, beside the layer
// operations of edits that change layers as a whole. Each step also restores
// the active layer, the selection and the floating paste.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/pixel/floating.h"
#include "editor/pixel/pixel_image.h"
#include "editor/pixel/selection.h"
#include "editor/pixel/sprite_op.h"

namespace tvu::pixel {

// The history keeps at most this much operation pixel data; the oldest steps
// go first, and the newest step always stays.
inline constexpr uint64_t kUndoByteBudget = uint64_t{256} << 20;

struct UndoStep {
  std::vector<SpriteOp> ops;  // in the order they are redone
  int32_t activeBefore = 0;
  int32_t activeAfter = 0;
  Selection selectionBefore;  // masks shared, not copied
  Selection selectionAfter;
  Floating floatingBefore;  // buffers shared
  Floating floatingAfter;

  uint64_t bytes() const;
};

struct SavedTile {
  uint32_t uid = 0;  // the layer
  int32_t tileX = 0;
  int32_t tileY = 0;
  std::vector<uint32_t> pixels;  // the tile's rows at its first write, clipped to the picture
};

// One layer's saved tiles by tile number, row-major: -1 not saved, else an index into `savedTiles`.
struct TileIndex {
  uint32_t uid = 0;
  std::vector<int32_t> entries;
};

struct Undo {
  bool open = false;
  bool layersChanged = false;  // the open edit changes layers as a whole
  UndoStep step;               // being built by the open edit
  std::vector<SpriteOp> pending;   // clip and setting operations recorded into the open edit
  std::vector<Layer> savedLayers;  // at `begin`, sharing their buffers
  int32_t savedWidth = 0;
  int32_t savedHeight = 0;
  std::vector<SavedTile> savedTiles;  // in the order they were saved
  std::vector<TileIndex> tileIndex;
  int32_t tilesAcross = 0;  // at `begin`
  int32_t tilesDown = 0;
  std::vector<UndoStep> undoSteps;  // oldest first
  std::vector<UndoStep> redoSteps;  // the next to redo last
  uint64_t byteBudget = kUndoByteBudget;

  void begin(const Image& image, const Selection& selection, const Floating& floating);
  // Before a pixel of the layer at (x, y) is written.
  void save(const Image& image, uint32_t layerUid, int32_t x, int32_t y);
  // True when a step was recorded.
  bool end(const Image& image, const Selection& selection, const Floating& floating);
  void cancel(Image& image, Selection& selection, Floating& floating);
  // Puts the saved tiles back and keeps the edit open.
  void restore(Image& image);
  bool undo(Image& image, Selection& selection, Floating& floating);
  bool redo(Image& image, Selection& selection, Floating& floating);
  void apply(Image& image, const UndoStep& step, bool forwards, Selection& selection, Floating& floating);
  void clear();
  uint64_t bytes() const;

 private:
  void putSavedTiles(Image& image);
  void dropEditState();
  void keepWithinBudget();
};

}  // namespace tvu::pixel
