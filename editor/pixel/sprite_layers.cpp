// The sprite document's layer stack (choose, add, delete, reorder, show,
// lock, opacity, rename, merge down, flatten), the reference picture drawn
// over with the game picture and the undrawn cells that depend on it, and
// the grid size.
#include <algorithm>
#include <cmath>
#include <functional>

#include "editor/base/l10n.h"
#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Edits the layer vector of a sprite document and works out the picture the game gets from it.
// Each structural change settles the floating pixels, begins an edit, sets undo.layersChanged,
// alters the vector and image.active, touches the full bounds and calls finishEdit. Changes to one
// layer's settings take another path, as a before-and-after SpriteOp through commitAttributes. A
// reference layer is known by its uid, so it can be found after a reorder; startDrawing and
// removeReference change the layers and that setting within one edit. gamePictureOf and
// undrawnCells both walk the reference cells and test what the other layers have drawn there.
constexpr size_t kLayerNameBytes = 64;  // 63 and the terminating zero
constexpr float kReferenceOpacity = 0.25f;

// New layers keep their uids within the range the views number pictures by.
bool uidLeft(const Image& image) { return image.nextUid > 0 && static_cast<uint32_t>(image.nextUid) <= kMaxLayerUid; }

// The caller takes the uid from image.nextUid after uidLeft has agreed, so no two layers of a
// stack share one. The pixels start as zero words, which count as undrawn.
Layer freshLayer(uint32_t uid, const char* name, int32_t width, int32_t height) {
  Layer layer;
  layer.uid = uid;
  layer.name = name;
  layer.pixels = makePixels(width, height, 0);
  return layer;
}

// Walks the picture in reference cells (the last ones cut at the edges):
// `cell(x0, y0, x1, y1)` for each.
void forEachCell(int32_t width, int32_t height, int32_t cellWidth, int32_t cellHeight,
                 const std::function<void(int32_t, int32_t, int32_t, int32_t)>& cell) {
  // A cell size of zero or less means one cell as wide or as high as the picture. A 40 x 20
  // picture with 16 x 16 cells gives six: columns 0-16, 16-32, 32-40 and rows 0-16, 16-20. An
  // empty picture gives none.
  const int32_t across = cellWidth > 0 ? cellWidth : width;
  const int32_t down = cellHeight > 0 ? cellHeight : height;
  for (int32_t top = 0; top < height; top += down) {
    for (int32_t left = 0; left < width; left += across) {
      cell(left, top, std::min(left + across, width), std::min(top + down, height));
    }
  }
}

bool anyDrawn(const uint32_t* words, int32_t stride, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      // Any alpha above zero counts as drawn, and colour bits under zero alpha do not. The right
      // and bottom bounds are exclusive.
      if ((words[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] & kAlphaMask) != 0) return true;
    }
  }
  return false;
}

}  // namespace

bool SpriteDoc::layersFit(size_t count, int32_t width, int32_t height) const {
  // Counts every layer at full picture size. The product is taken in 64 bits because 65536 x 65536
  // alone would wrap to zero in 32, and a negative side counts as zero.
  return static_cast<uint64_t>(count) * static_cast<uint64_t>(std::max(width, 0)) *
             static_cast<uint64_t>(std::max(height, 0)) <= kMaxLayerWords;
}

void SpriteDoc::setActiveLayer(int32_t index) {
  // Choosing the layer that is already active stops here, so it does not settle the floating
  // pixels.
  if (index < 0 || index >= static_cast<int32_t>(image.layers.size()) || index == image.active) return;
  commitFloating();
  image.active = index;
  changed();
}

void SpriteDoc::addLayer() {
  // Both limits are checked before commitFloating, so a refused call leaves the document as it
  // was.
  if (!layersFit(image.layers.size() + 1, image.width, image.height) || !uidLeft(image)) return;
  commitFloating();
  // Notes whether an edit was already running. It has to be read before beginEdit, and finishEdit
  // uses it to tell an edit opened here from one that an outer caller will finish.
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  char name[kLayerNameBytes];
  // Numbered by the stack size, so a third layer is "Layer 3". After deletions a name can occur
  // twice; the uid, not the name, identifies a layer.
  const L10nArg number{"number", 1, nullptr, static_cast<int64_t>(image.layers.size()) + 1};
  l10nFormat(name, sizeof name, localised("Layer {number}"), &number, 1);
  // The new layer goes directly above the active one. The clamp keeps the insert position valid
  // even if image.active is out of range.
  const int32_t at = std::clamp(image.active + 1, 0, static_cast<int32_t>(image.layers.size()));
  image.layers.insert(image.layers.begin() + at,
                      freshLayer(static_cast<uint32_t>(image.nextUid++), name, image.width, image.height));
  image.active = at;
  image.touch(image.bounds());
  finishEdit(own);
}

void SpriteDoc::deleteLayer() {
  // The last layer cannot be deleted, so the stack keeps at least one.
  if (image.layers.size() < 2) return;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  const int32_t at = std::clamp(image.active, 0, static_cast<int32_t>(image.layers.size()) - 1);
  image.layers.erase(image.layers.begin() + at);
  // The layer above slides into the freed place and becomes active; with the top one gone it is
  // the new top. Of three layers, deleting index 1 leaves 1 active, and deleting index 2 gives
  // min(2, 1) = 1.
  image.active = std::min(at, static_cast<int32_t>(image.layers.size()) - 1);
  image.touch(image.bounds());
  finishEdit(own);
}

void SpriteDoc::moveLayer(int32_t from, int32_t to) {
  const int32_t count = static_cast<int32_t>(image.layers.size());
  // `to` is a gap between layers, not a final index, so it may equal the count, which means the
  // top of the stack.
  if (from == to || from < 0 || from >= count || to < 0 || to > count) return;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  // The active layer is remembered by uid because the erase and insert below can shift its index
  // even when another layer is moved.
  const uint32_t activeUid = image.layers[static_cast<size_t>(std::clamp(image.active, 0, count - 1))].uid;
  Layer moved = std::move(image.layers[static_cast<size_t>(from)]);
  image.layers.erase(image.layers.begin() + from);
  // Taking the layer out lowers the gaps above it by one. Moving 1 to gap 3 inserts at index 2,
  // one place up; moving 2 to gap 1 inserts at 1.
  image.layers.insert(image.layers.begin() + (from < to ? to - 1 : to), std::move(moved));
  for (int32_t i = 0; i < count; ++i) {
    if (image.layers[static_cast<size_t>(i)].uid == activeUid) image.active = i;
  }
  image.touch(image.bounds());
  finishEdit(own);
}

// Visibility, lock, opacity and name are settings of the layer, applied at
// once and not recorded as undo steps.
static bool commitAttributes(SpriteDoc& doc, int32_t index, const std::function<void(LayerState&)>& change) {
  if (index < 0 || index >= static_cast<int32_t>(doc.image.layers.size())) return false;
  SpriteOp op;
  op.kind = kOpLayerAttributes;
  // Both states start equal and `change` alters the second, so the operation can differ in just
  // the setting the caller touched.
  op.layerBefore = layerState(doc.image.layers[static_cast<size_t>(index)], false);
  op.layerAfter = op.layerBefore;
  change(op.layerAfter);
  return doc.commitOp(op);
}

void SpriteDoc::toggleVisible(int32_t index) {
  commitAttributes(*this, index, [](LayerState& state) { state.visible = !state.visible; });
}

void SpriteDoc::toggleLocked(int32_t index) {
  commitAttributes(*this, index, [](LayerState& state) { state.locked = !state.locked; });
}

void SpriteDoc::setOpacity(int32_t index, float opacity) {
  if (index < 0 || index >= static_cast<int32_t>(image.layers.size())) return;
  // NaN is caught first, since a clamp does not bring it into range and it would compare unequal
  // to the stored opacity.
  const float clamped = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
  if (clamped == image.layers[static_cast<size_t>(index)].opacity) return;
  commitAttributes(*this, index, [clamped](LayerState& state) { state.opacity = clamped; });
}

void SpriteDoc::renameLayer(int32_t index, const std::string& name) {
  if (name.empty() || index < 0 || index >= static_cast<int32_t>(image.layers.size())) return;
  if (name == image.layers[static_cast<size_t>(index)].name) return;
  commitAttributes(*this, index, [&name](LayerState& state) { state.name = name; });
}

void SpriteDoc::mergeDown() {
  // The bottom layer has nothing beneath it to merge into.
  if (image.active <= 0 || image.active >= static_cast<int32_t>(image.layers.size())) return;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  const size_t upperAt = static_cast<size_t>(image.active);
  const Layer& upper = image.layers[upperAt];
  Layer& below = image.layers[upperAt - 1];
  // Each word blends by its own alpha only: the upper layer's opacity and
  // visibility are not applied.
  Pixels merged = below.pixels ? copyPixels(below.pixels) : makePixels(image.width, image.height, 0);
  if (upper.pixels) {
    for (size_t i = 0; i < merged->size(); ++i) {
      const uint32_t word = (*upper.pixels)[i];
      const uint32_t alpha = word & kAlphaMask;
      // A transparent word leaves the one below as it is, and a fully opaque one replaces it
      // without blending.
      if (alpha == 0) continue;
      (*merged)[i] = alpha == kAlphaMask ? word : over(word, static_cast<float>(alpha) / 255.0f, (*merged)[i]);
    }
  }
  // The result is a separate buffer put in place of the old one, so other holders of the old
  // pixels do not see them change.
  below.pixels = std::move(merged);
  ++below.version;
  image.layers.erase(image.layers.begin() + static_cast<ptrdiff_t>(upperAt));
  image.active = static_cast<int32_t>(upperAt) - 1;
  image.touch(image.bounds());
  finishEdit(own);
}

void SpriteDoc::flatten() {
  if (image.layers.size() < 2 || !uidLeft(image)) return;
  commitFloating();
  // The composite is copied into the new layer further down, so it has to be brought up to date
  // over the whole picture first.
  image.touch(image.bounds());
  changed();
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  // Made with no size because the composite takes the place of its pixels on the next line.
  Layer flat = freshLayer(static_cast<uint32_t>(image.nextUid++), localised("Background"), 0, 0);
  flat.pixels = std::make_shared<std::vector<uint32_t>>(image.composite);
  image.layers.clear();
  image.layers.push_back(std::move(flat));
  image.active = 0;
  image.touch(image.bounds());
  finishEdit(own);
}

bool SpriteDoc::startDrawing(int32_t cellWidth, int32_t cellHeight) {
  // Works only from a single layer with no reference set; that layer becomes the reference.
  if (referenceIndex() >= 0 || image.layers.size() != 1) return false;
  if (!layersFit(2, image.width, image.height) || !uidLeft(image)) return false;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  Layer& reference = image.layers[0];
  reference.name = localised("Reference");
  reference.opacity = kReferenceOpacity;
  reference.locked = true;
  // Copied out now because push_back may reallocate the vector and leave `reference` dangling.
  const uint32_t referenceUid = reference.uid;
  image.layers.push_back(freshLayer(static_cast<uint32_t>(image.nextUid++), localised("Drawing"), image.width, image.height));
  image.active = 1;
  image.touch(image.bounds());
  SpriteOp op;
  op.kind = kOpSetting;
  op.setting = kSettingReference;
  // The old text is read before applySettings changes it. The new text is the uid and the cell
  // size, such as "7 16 16"; a negative size is stored as 0, which forEachCell takes as the whole
  // side.
  op.textBefore = settingText(kSettingReference);
  op.textAfter = std::to_string(referenceUid) + " " + std::to_string(std::max(cellWidth, 0)) + " " +
                 std::to_string(std::max(cellHeight, 0));
  if (applySettings(op)) undo.pending.push_back(std::move(op));
  ++settingsGeneration;
  finishEdit(own);
  return true;
}

bool SpriteDoc::removeReference() {
  const int32_t at = referenceIndex();
  if (at < 0 || image.layers.size() < 2) return false;
  commitFloating();
  const bool own = !undo.open;
  beginEdit();
  undo.layersChanged = true;
  image.layers.erase(image.layers.begin() + at);
  // Keeps the same layer active when one beneath it goes: with the reference at 0, active 1
  // becomes 0. If the reference itself was active, the layer below it is chosen, or index 0.
  if (image.active >= at && image.active > 0) --image.active;
  image.touch(image.bounds());
  SpriteOp op;
  op.kind = kOpSetting;
  op.setting = kSettingReference;
  op.textBefore = settingText(kSettingReference);
  if (applySettings(op)) undo.pending.push_back(std::move(op));
  ++settingsGeneration;
  finishEdit(own);
  return true;
}

std::vector<uint32_t> SpriteDoc::gamePictureOf(const std::vector<Layer>& layers) const {
  std::vector<uint32_t> picture(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
  // Uid 0 stands for no reference. The search runs on the layers passed in, which need not be
  // those of the image, while the size comes from the image.
  const auto reference = std::find_if(layers.begin(), layers.end(),
                                      [this](const Layer& layer) { return referenceLayer != 0 && layer.uid == referenceLayer; });
  if (reference == layers.end()) {
    compositeRect(layers, image.width, image.bounds(), picture.data());
    return picture;
  }
  // The reference is taken out of a copy, so the iterator into `layers` stays valid for reading
  // its pixels below.
  std::vector<Layer> drawing = layers;
  drawing.erase(drawing.begin() + (reference - layers.begin()));
  compositeRect(drawing, image.width, image.bounds(), picture.data());
  if (!reference->pixels) return picture;
  const std::vector<uint32_t>& shown = *reference->pixels;
  const size_t stride = static_cast<size_t>(image.width);
  forEachCell(image.width, image.height, referenceCellWidth, referenceCellHeight,
              [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
                // One drawn pixel keeps the reference out of the whole cell. Cells do not overlap,
                // so filling one cannot affect the test of the next. The words are copied as
                // stored, without the layer's reduced opacity.
                if (anyDrawn(picture.data(), image.width, x0, y0, x1, y1)) return;
                for (int32_t y = y0; y < y1; ++y) {
                  std::copy(shown.begin() + static_cast<ptrdiff_t>(y * stride + x0),
                            shown.begin() + static_cast<ptrdiff_t>(y * stride + x1),
                            picture.begin() + static_cast<ptrdiff_t>(y * stride + x0));
                }
              });
  return picture;
}

int32_t SpriteDoc::undrawnCells() {
  const int32_t at = referenceIndex();
  if (at < 0) return 0;
  changed();
  const Layer& reference = image.layers[static_cast<size_t>(at)];
  if (!reference.pixels) return 0;
  std::vector<Layer> drawing = image.layers;
  drawing.erase(drawing.begin() + at);
  std::vector<uint32_t> picture(image.composite.size(), 0);
  compositeRect(drawing, image.width, image.bounds(), picture.data());
  int32_t count = 0;
  forEachCell(image.width, image.height, referenceCellWidth, referenceCellHeight,
              [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
                // A cell that is empty in the reference too is not counted, as nothing there is
                // waiting to be drawn.
                if (!anyDrawn(picture.data(), image.width, x0, y0, x1, y1) &&
                    anyDrawn(reference.pixels->data(), image.width, x0, y0, x1, y1)) {
                  ++count;
                }
              });
  return count;
}

void SpriteDoc::setGridSize(int32_t size) {
  const int32_t raised = size < 3 ? 2 : size;
  // The upper limit is applied last and wins: on a 32 x 24 picture 64 becomes 32 and 1 becomes 2,
  // but a 1 x 1 picture gets 1.
  const int32_t chosen = std::min(raised, std::max(image.width, image.height));
  if (chosen != gridSize) setMeta(kSettingGridSize, std::to_string(chosen));
}

}  // namespace tvu::pixel
