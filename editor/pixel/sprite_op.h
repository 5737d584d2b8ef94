// tvu::pixel::SpriteOp: one reversible change of a sprite document (tiles of
// pixels, a layer added, removed, moved or changed, the picture resized, a
// setting or a clip changed), applying the layer kinds to an image, and the
// operations that lead from one layer list to another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/pixel/pixel_image.h"

namespace tvu::pixel {

// One animation of a sprite.
struct Clip {
  uint32_t uid = 0;  // unique among the document's clips
  std::string name;
  int32_t fps = 12;             // at least 1
  std::vector<int32_t> frames;  // cell indices; a cell may repeat
  bool operator==(const Clip&) const = default;
};

// A layer as an operation carries it.
struct LayerState {
  uint32_t uid = 0;
  std::string name;
  bool visible = true;
  float opacity = 1.0f;
  bool locked = false;
  Pixels pixels;  // may be null
};

// With `withPixels` the pixels are a deep copy, otherwise null.
LayerState layerState(const Layer& layer, bool withPixels);

struct TileChange {
  uint32_t uid = 0;  // the layer
  int32_t tileX = 0;
  int32_t tileY = 0;
  std::vector<uint32_t> before;  // the tile's rows, clipped to the picture
  std::vector<uint32_t> after;
};

enum OpKind : uint8_t {
  kOpNone = 0,
  kOpTiles = 1,
  kOpAddLayer = 2,
  kOpRemoveLayer = 3,
  kOpMoveLayer = 4,
  kOpLayerAttributes = 5,
  kOpResize = 6,
  kOpSetting = 7,
  kOpAddClip = 8,
  kOpRemoveClip = 9,
  kOpSetClip = 10,
};

struct SpriteOp {
  uint8_t kind = kOpNone;
  uint8_t setting = 0;  // kind 7
  int32_t index = 0;    // the layer or clip added or removed; a moved layer's old place
  int32_t to = 0;       // a moved layer's new place
  std::vector<TileChange> tiles;  // kind 1
  LayerState layerBefore;         // kinds 2, 3, 4: the layer; kind 5: old attributes
  LayerState layerAfter;          // kind 5: new attributes
  int32_t widthBefore = 0;        // kind 6
  int32_t heightBefore = 0;
  int32_t widthAfter = 0;
  int32_t heightAfter = 0;
  std::vector<LayerState> layersBefore;  // kind 6, with pixels
  std::vector<LayerState> layersAfter;
  std::string textBefore;  // kind 7
  std::string textAfter;
  Clip clipBefore;  // kinds 8, 9: the clip; kind 10: the old clip
  Clip clipAfter;   // kind 10: the new clip

  SpriteOp inverse() const;
  // Bytes of pixel data held (tiles and layer states).
  uint64_t bytes() const;
};

// Applies kinds 1 to 6; false for other kinds or when the operation does not
// fit the picture (tiles of kind 1 already put stay put).
bool applyToImage(Image& image, const SpriteOp& op);
// The operations that turn `before` (of the size before) into `after`.
std::vector<SpriteOp> diffLayers(const std::vector<Layer>& before, int32_t widthBefore, int32_t heightBefore,
                                 const std::vector<Layer>& after, int32_t width, int32_t height);

}  // namespace tvu::pixel
