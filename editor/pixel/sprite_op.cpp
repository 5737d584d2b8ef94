// Sprite operations: inverses, sizes, applying the layer kinds to an image,
// and the diff of two layer lists.
#include "editor/pixel/sprite_op.h"

#include <algorithm>
#include <utility>

#include "editor/pixel/pixel_tiles.h"

namespace tvu::pixel {
namespace {

// Records edits of a layered picture and plays them back. diffLayers matches two layer lists by
// uid and emits operations whose positions assume the earlier ones are done, so a list is applied
// front to back and undone by applying the inverses back to front. applyToImage changes the image
// through applyLayerKind, then repairs the active index. Whole layers are deep-copied on the way
// into an operation and out again, so later painting does not alter a stored one. Setting and clip
// kinds can be inverted here but not applied.
constexpr uint64_t kWordBytes = sizeof(uint32_t);

uint64_t pixelBytes(const LayerState& state) { return state.pixels ? state.pixels->size() * kWordBytes : 0; }

int32_t indexOfUid(const std::vector<Layer>& layers, uint32_t uid) {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].uid == uid) return static_cast<int32_t>(i);
  }
  return -1;
}

Layer layerFrom(const LayerState& state) {
  Layer layer;
  layer.uid = state.uid;
  layer.name = state.name;
  layer.pixels = copyPixels(state.pixels);
  layer.visible = state.visible;
  layer.opacity = state.opacity;
  layer.locked = state.locked;
  return layer;
}

// Moves nextUid past a uid that an operation brings in, and never lowers it: uid 7 turns 5 into 8
// but leaves 12 alone. The sum is 64-bit because uid + 1 could wrap to 0 in 32 bits.
void raiseNextUid(Image& image, uint32_t uid) {
  const int64_t next = int64_t{uid} + 1;
  if (next > image.nextUid) image.nextUid = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
}

bool applyTiles(Image& image, const SpriteOp& op) {
  for (const TileChange& tile : op.tiles) {
    // Looked up for each tile, since one operation can hold tiles of several layers.
    Layer* layer = image.byUid(tile.uid);
    if (layer == nullptr || !putTile(image, *layer, tile.tileX, tile.tileY, tile.after)) return false;
  }
  return true;
}

bool applyLayerKind(Image& image, const SpriteOp& op) {
  switch (op.kind) {
    case kOpTiles:
      return applyTiles(image, op);
    case kOpAddLayer: {
      const LayerState& state = op.layerBefore;
      if (!state.pixels || state.pixels->size() != areaOf(image.width, image.height) ||
          image.byUid(state.uid) != nullptr) {
        return false;
      }
      // An index past the end appends instead of failing: 9 with 3 layers inserts at 3.
      const int32_t at = std::clamp(op.index, 0, static_cast<int32_t>(image.layers.size()));
      image.layers.insert(image.layers.begin() + at, layerFrom(state));
      raiseNextUid(image, state.uid);
      return true;
    }
    case kOpRemoveLayer: {
      const int32_t at = indexOfUid(image.layers, op.layerBefore.uid);
      // The last layer is refused, so a removal never leaves the image without layers. diffLayers
      // orders its operations around this.
      if (at < 0 || image.layers.size() == 1) return false;
      image.layers.erase(image.layers.begin() + at);
      return true;
    }
    case kOpMoveLayer: {
      const int32_t from = indexOfUid(image.layers, op.layerBefore.uid);
      // The new place counts in the list with the layer already taken out. Of n layers n - 1
      // remain, and inserting at n - 1 appends, so n - 1 is still valid.
      if (from < 0 || op.to < 0 || op.to >= static_cast<int32_t>(image.layers.size())) return false;
      Layer moved = std::move(image.layers[static_cast<size_t>(from)]);
      image.layers.erase(image.layers.begin() + from);
      image.layers.insert(image.layers.begin() + op.to, std::move(moved));
      image.touch(image.bounds());
      return true;
    }
    case kOpLayerAttributes: {
      Layer* layer = image.byUid(op.layerAfter.uid);
      if (layer == nullptr) return false;
      // Only attributes are copied. diffLayers stores these states with null pixels, so taking the
      // pixels too would empty the layer.
      layer->name = op.layerAfter.name;
      layer->visible = op.layerAfter.visible;
      layer->opacity = op.layerAfter.opacity;
      layer->locked = op.layerAfter.locked;
      ++layer->version;
      return true;
    }
    case kOpResize: {
      if (op.widthAfter < 1 || op.heightAfter < 1 || op.layersAfter.empty()) return false;
      const size_t area = areaOf(op.widthAfter, op.heightAfter);
      // All buffers are checked before the old layers are cleared, so a refused resize leaves the
      // picture whole.
      for (const LayerState& state : op.layersAfter) {
        if (!state.pixels || state.pixels->size() != area) return false;
      }
      image.layers.clear();
      for (const LayerState& state : op.layersAfter) {
        image.layers.push_back(layerFrom(state));
        raiseNextUid(image, state.uid);
      }
      image.width = op.widthAfter;
      image.height = op.heightAfter;
      // The composite gets the new area, and the dirty area of the old size is dropped;
      // applyToImage then touches the whole new bounds.
      image.composite.assign(area, 0);
      image.dirty = {};
      return true;
    }
    default:
      return false;
  }
}

// Every tile of two same-sized buffers whose words differ, row of tiles by row.
void diffTiles(const Layer& before, const Layer& after, int32_t width, int32_t height, std::vector<TileChange>* out) {
  Image frame;
  frame.width = width;
  frame.height = height;
  // Rounded up so that partial tiles at the right and bottom edges are compared too: a width of 2
  // * kTileSide + 1 gives 3 columns.
  const int32_t across = (width + kTileSide - 1) / kTileSide;
  const int32_t down = (height + kTileSide - 1) / kTileSide;
  for (int32_t ty = 0; ty < down; ++ty) {
    for (int32_t tx = 0; tx < across; ++tx) {
      std::vector<uint32_t> old = copyTile(frame, before, tx, ty);
      std::vector<uint32_t> now = copyTile(frame, after, tx, ty);
      if (old != now) out->push_back({after.uid, tx, ty, std::move(old), std::move(now)});
    }
  }
}

bool sameAttributes(const Layer& a, const Layer& b) {
  return a.name == b.name && a.visible == b.visible && a.opacity == b.opacity && a.locked == b.locked;
}

}  // namespace

LayerState layerState(const Layer& layer, bool withPixels) {
  return {layer.uid, layer.name, layer.visible, layer.opacity, layer.locked,
          withPixels && layer.pixels ? copyPixels(layer.pixels) : nullptr};
}

SpriteOp SpriteOp::inverse() const {
  // Works on a copy, so the original stays usable for a redo. Adding and removing keep the layer
  // or clip in the same field, so changing the kind is enough for them.
  SpriteOp inverted = *this;
  switch (kind) {
    case kOpTiles:
      // The order matters if a tile occurs twice: A to B, B to C becomes C to B, B to A. Without
      // the reversal the tile would end as B.
      std::reverse(inverted.tiles.begin(), inverted.tiles.end());
      for (TileChange& tile : inverted.tiles) std::swap(tile.before, tile.after);
      break;
    case kOpAddLayer: inverted.kind = kOpRemoveLayer; break;
    case kOpRemoveLayer: inverted.kind = kOpAddLayer; break;
    // Moving A from 0 to 2 turns A B C into B C A; the swapped move from 2 to 0 restores A B C.
    case kOpMoveLayer: std::swap(inverted.index, inverted.to); break;
    case kOpLayerAttributes: std::swap(inverted.layerBefore, inverted.layerAfter); break;
    case kOpResize:
      std::swap(inverted.widthBefore, inverted.widthAfter);
      std::swap(inverted.heightBefore, inverted.heightAfter);
      std::swap(inverted.layersBefore, inverted.layersAfter);
      break;
    case kOpSetting: std::swap(inverted.textBefore, inverted.textAfter); break;
    case kOpAddClip: inverted.kind = kOpRemoveClip; break;
    case kOpRemoveClip: inverted.kind = kOpAddClip; break;
    case kOpSetClip: std::swap(inverted.clipBefore, inverted.clipAfter); break;
    default: break;
  }
  return inverted;
}

uint64_t SpriteOp::bytes() const {
  uint64_t total = pixelBytes(layerBefore) + pixelBytes(layerAfter);
  for (const TileChange& tile : tiles) total += (tile.before.size() + tile.after.size()) * kWordBytes;
  for (const LayerState& state : layersBefore) total += pixelBytes(state);
  for (const LayerState& state : layersAfter) total += pixelBytes(state);
  return total;
}

bool applyToImage(Image& image, const SpriteOp& op) {
  // The active layer is remembered by uid, because an insertion, removal or move at a lower index
  // shifts its position.
  const bool hadActive = image.active >= 0 && image.active < static_cast<int32_t>(image.layers.size());
  const uint32_t activeUid = hadActive ? image.layers[static_cast<size_t>(image.active)].uid : 0;
  if (!applyLayerKind(image, op)) return false;
  // Moves are absent here because applyLayerKind touches the bounds for them itself.
  if (op.kind == kOpAddLayer || op.kind == kOpRemoveLayer || op.kind == kOpLayerAttributes || op.kind == kOpResize) {
    image.touch(image.bounds());
  }
  // If the active layer is gone, its index is kept and held within the list: removing active layer
  // 2 of three leaves 1 active.
  const int32_t found = hadActive ? indexOfUid(image.layers, activeUid) : -1;
  if (found >= 0) {
    image.active = found;
  } else if (image.layers.empty() || image.active < 0) {
    image.active = 0;
  } else if (image.active >= static_cast<int32_t>(image.layers.size())) {
    image.active = static_cast<int32_t>(image.layers.size()) - 1;
  }
  return true;
}

std::vector<SpriteOp> diffLayers(const std::vector<Layer>& before, int32_t widthBefore, int32_t heightBefore,
                                 const std::vector<Layer>& after, int32_t width, int32_t height) {
  std::vector<SpriteOp> ops;
  // diffTiles needs buffers of equal size, so a size change becomes one operation that holds both
  // complete layer lists.
  if (widthBefore != width || heightBefore != height) {
    SpriteOp resize;
    resize.kind = kOpResize;
    resize.widthBefore = widthBefore;
    resize.heightBefore = heightBefore;
    resize.widthAfter = width;
    resize.heightAfter = height;
    for (const Layer& layer : before) resize.layersBefore.push_back(layerState(layer, true));
    for (const Layer& layer : after) resize.layersAfter.push_back(layerState(layer, true));
    ops.push_back(std::move(resize));
    return ops;
  }
  const auto addOp = [](const Layer& layer, int32_t at) {
    SpriteOp add;
    add.kind = kOpAddLayer;
    add.index = at;
    add.layerBefore = layerState(layer, true);
    return add;
  };

  bool anySurvives = false;
  // When no old layer survives, the new ones go in before the old ones come out, as removing the
  // last layer would be refused.
  for (const Layer& layer : before) anySurvives = anySurvives || indexOfUid(after, layer.uid) >= 0;
  if (!anySurvives) {
    for (size_t i = 0; i < after.size(); ++i) ops.push_back(addOp(after[i], static_cast<int32_t>(i)));
  }

  std::vector<uint32_t> working;
  for (const Layer& layer : before) working.push_back(layer.uid);
  // Runs from the end down, so working[i] is still before[i] when it is erased. The pixels go
  // along so that the inverse can add the layer back.
  for (size_t i = before.size(); i-- > 0;) {
    if (indexOfUid(after, before[i].uid) >= 0) continue;
    SpriteOp remove;
    remove.kind = kOpRemoveLayer;
    remove.index = static_cast<int32_t>(i);
    remove.layerBefore = layerState(before[i], true);
    ops.push_back(std::move(remove));
    working.erase(working.begin() + static_cast<ptrdiff_t>(i));
  }

  std::vector<uint32_t> survivors;
  for (const Layer& layer : after) {
    if (indexOfUid(before, layer.uid) >= 0) survivors.push_back(layer.uid);
  }
  // The first i entries already match, so the wanted uid lies further on. From 1 2 3 to 2 3 1, uid
  // 2 moves from 1 to 0, giving 2 1 3, then uid 3 from 2 to 1. This relies on uids being unique in
  // a list.
  for (size_t i = 0; i < survivors.size(); ++i) {
    if (working[i] == survivors[i]) continue;
    const auto from = std::find(working.begin(), working.end(), survivors[i]);
    SpriteOp move;
    move.kind = kOpMoveLayer;
    move.index = static_cast<int32_t>(from - working.begin());
    move.to = static_cast<int32_t>(i);
    move.layerBefore = layerState(before[static_cast<size_t>(indexOfUid(before, survivors[i]))], false);
    ops.push_back(std::move(move));
    working.erase(from);
    working.insert(working.begin() + static_cast<ptrdiff_t>(i), survivors[i]);
  }

  if (anySurvives) {
    // Rising order after the moves makes each final index fit: for 1 9 2, layer 9 goes in at 1
    // between the survivors.
    for (size_t i = 0; i < after.size(); ++i) {
      if (indexOfUid(before, after[i].uid) < 0) ops.push_back(addOp(after[i], static_cast<int32_t>(i)));
    }
  }

  SpriteOp tiles;
  tiles.kind = kOpTiles;
  for (const Layer& now : after) {
    const int32_t old = indexOfUid(before, now.uid);
    // An added layer already carries its attributes and pixels in its add operation.
    if (old < 0) continue;
    const Layer& was = before[static_cast<size_t>(old)];
    if (!sameAttributes(was, now)) {
      SpriteOp attributes;
      attributes.kind = kOpLayerAttributes;
      attributes.layerBefore = layerState(was, false);
      attributes.layerAfter = layerState(now, false);
      ops.push_back(std::move(attributes));
    }
    // A buffer shared by both sides cannot differ, so its tiles are not compared. Changed tiles of
    // all layers gather in one operation.
    if (was.pixels && now.pixels && was.pixels != now.pixels) diffTiles(was, now, width, height, &tiles.tiles);
  }
  if (!tiles.tiles.empty()) ops.push_back(std::move(tiles));
  return ops;
}

}  // namespace tvu::pixel
