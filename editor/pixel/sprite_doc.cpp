// The sprite document's edits: the edit bracket, settings and clip
// operations, undo and redo with their settings, and the cell revisions.
#include "editor/pixel/sprite_doc.h"

#include <algorithm>
#include <charconv>

namespace tvu::pixel {
namespace {

// A whole decimal number, or nothing.
bool readInt(std::string_view text, int32_t* value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  // The whole text has to be used up, so "12px" is refused although 12 was read. `value` may have
  // been written even when the result is false.
  return error == std::errc() && stop == end;
}

// "uid width height", each a decimal number, single spaces between.
bool readReference(std::string_view text, uint32_t* uid, int32_t* width, int32_t* height) {
  // In "7 16 24" the spaces are at 1 and 4, which gives "7", "16" and "24". A doubled space leaves
  // the width text empty, and readInt refuses it.
  const size_t first = text.find(' ');
  const size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view uidText = text.substr(0, first);
  const auto [stop, error] = std::from_chars(uidText.data(), uidText.data() + uidText.size(), *uid);
  return error == std::errc() && stop == uidText.data() + uidText.size() &&
         readInt(text.substr(first + 1, second - first - 1), width) && readInt(text.substr(second + 1), height);
}

}  // namespace

SpriteDoc::SpriteDoc() { blank(kBlankSide, kBlankSide); }

// Starts a new picture and drops the history, whose steps describe the old one. The grid and
// palette settings are kept, and the generation does not advance.
void SpriteDoc::blank(int32_t width, int32_t height) {
  image.startFresh();
  image.reset(width, height, nullptr, nullptr);
  referenceLayer = 0;
  referenceCellWidth = 0;
  referenceCellHeight = 0;
  selection = Selection{};
  floating = Floating{};
  savedFloating = Floating{};
  savedFloatingLayer = 0;
  undo.clear();
  clips.clear();
  keys.clear();
  nextClipUid = 1;
  currentClip = -1;
  currentFrame = 0;
  playing = false;
  changed();
}

void SpriteDoc::changed() {
  // Copied before `recomposite` runs, so whatever that does to `dirty` cannot lose the cells to
  // count.
  IRect rect = image.dirty;
  image.recomposite();
  const int32_t cell = gridSize < 2 ? 1 : gridSize;
  const int32_t columns = std::max(1, image.width / cell);
  const int32_t rows = std::max(1, image.height / cell);
  const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // A different number of cells restarts the revisions at 1, and the full rectangle then raises
  // them all to 2. Code that clears `cellRevs` relies on this.
  if (cellRevs.size() != count) {
    cellRevs.assign(count, 1);
    rect = image.bounds();
  }
  if (rect.empty()) return;
  const int32_t x0 = std::clamp(rect.x0 / cell, 0, columns - 1);
  const int32_t y0 = std::clamp(rect.y0 / cell, 0, rows - 1);
  // The far side is exclusive, hence the - 1. A 40 pixel wide picture with a grid of 16 has two
  // columns, so pixels 32 to 39 fall in column 2 and are clamped to column 1.
  const int32_t x1 = std::clamp((rect.x1 - 1) / cell, 0, columns - 1);
  const int32_t y1 = std::clamp((rect.y1 - 1) / cell, 0, rows - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) ++cellRevs[static_cast<size_t>(y) * columns + x];
  }
}

void SpriteDoc::beginEdit() {
  // A call inside an open edit joins it, so its changes end up in the same step.
  if (!undo.open) undo.begin(image, selection, floating);
}

void SpriteDoc::endEdit() {
  // The generation moves just when a step was recorded, but the picture is refreshed either way.
  if (undo.end(image, selection, floating)) advanceGeneration();
  changed();
}

// `own` tells whether the caller opened the edit. If not, the edit stays open for its opener to
// end, and just the picture is refreshed.
void SpriteDoc::finishEdit(bool own) {
  if (own) {
    endEdit();
  } else {
    changed();
  }
}

void SpriteDoc::cancelEdit() {
  undo.cancel(image, selection, floating);
  changed();
}

// The texts must be ones applySettings can read back, because setMeta stores them as `textBefore`.
std::string SpriteDoc::settingText(uint8_t setting) const {
  switch (setting) {
    case kSettingGridSize: return std::to_string(gridSize);
    case kSettingGridEnabled: return gridEnabled ? "true" : "false";
    case kSettingGridColor: return gridColor;
    case kSettingGridSubdivisions: return std::to_string(gridSubdivisions);
    case kSettingPalette: return palette;
    case kSettingReference:
      if (referenceLayer == 0) return "";
      return std::to_string(referenceLayer) + " " + std::to_string(referenceCellWidth) + " " +
             std::to_string(referenceCellHeight);
    default: return "";
  }
}

// Reads the new side of a setting or clip change, so undoing passes in the inverse operation.
// False means that nothing was applied.
bool SpriteDoc::applySettings(const SpriteOp& op) {
  switch (op.kind) {
    case kOpSetting: {
      const std::string& text = op.textAfter;
      int32_t number = 0;
      switch (op.setting) {
        case kSettingGridSize:
          if (!readInt(text, &number) || number <= 0) return false;
          gridSize = number;
          // The cell count alone may miss a new grid: 40 x 40 pixels give 2 x 2 cells at both 16
          // and 20. Clearing makes `changed` start over.
          cellRevs.clear();
          return true;
        case kSettingGridEnabled: gridEnabled = text == "true"; return true;
        case kSettingGridColor: gridColor = text; return true;
        case kSettingGridSubdivisions:
          // Unlike the grid size, an unreadable or small number is not refused but becomes 1.
          gridSubdivisions = readInt(text, &number) && number >= 2 ? number : 1;
          return true;
        case kSettingPalette: palette = text; return true;
        case kSettingReference: {
          uint32_t uid = 0;
          int32_t width = 0;
          int32_t height = 0;
          // Empty text is accepted and leaves the uid at 0, which means no reference.
          if (!text.empty() && !readReference(text, &uid, &width, &height)) return false;
          referenceLayer = uid;
          referenceCellWidth = std::max(width, 0);
          referenceCellHeight = std::max(height, 0);
          image.touch(image.bounds());
          return true;
        }
        default: return false;
      }
    }
    case kOpAddClip: {
      const Clip& clip = op.clipBefore;
      if (std::any_of(clips.begin(), clips.end(), [&](const Clip& c) { return c.uid == clip.uid; })) return false;
      const int32_t at = std::clamp(op.index, 0, static_cast<int32_t>(clips.size()));
      clips.insert(clips.begin() + at, clip);
      // Keeps the next uid above those inserted, also when an operation brings its own uid, so a
      // later addClip does not collide with it.
      if (clip.uid >= nextClipUid) nextClipUid = clip.uid + 1;
      return true;
    }
    case kOpRemoveClip: {
      const auto found = std::find_if(clips.rbegin(), clips.rend(), [&](const Clip& c) { return c.uid == op.clipBefore.uid; });
      if (found == clips.rend()) return false;
      // A reverse iterator's `base` points one past its element, so stepping on once first gives
      // the element itself.
      clips.erase(std::next(found).base());
      return true;
    }
    case kOpSetClip: {
      const auto found = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.uid == op.clipAfter.uid; });
      if (found == clips.end()) return false;
      *found = op.clipAfter;
      return true;
    }
    default:
      return false;
  }
}

// Clip operations can leave the position pointing at a clip or frame that is gone. A lost clip
// becomes no clip, a lost frame becomes frame 0, and fewer than two frames stop playback.
void SpriteDoc::fixCurrentClip() {
  if (currentClip >= static_cast<int32_t>(clips.size())) currentClip = -1;
  if (currentClip < 0) {
    currentFrame = 0;
    playing = false;
    return;
  }
  const Clip& clip = clips[static_cast<size_t>(currentClip)];
  if (currentFrame >= static_cast<int32_t>(clip.frames.size())) currentFrame = 0;
  if (clip.frames.size() < 2) playing = false;
}

void SpriteDoc::stepSettings(const UndoStep& step, bool redo) {
  bool any = false;
  // Depends on the operation kinds from kOpSetting to kOpSetClip being numbered next to each
  // other.
  const auto isSettings = [](const SpriteOp& op) { return op.kind >= kOpSetting && op.kind <= kOpSetClip; };
  if (redo) {
    // applySettings stands before `any` on purpose: the other way round, the first success would
    // skip the remaining operations.
    for (const SpriteOp& op : step.ops) any = (isSettings(op) && applySettings(op)) || any;
  } else {
    for (auto op = step.ops.rbegin(); op != step.ops.rend(); ++op) {
      any = (isSettings(*op) && applySettings(op->inverse())) || any;
    }
  }
  if (!any) return;
  ++settingsGeneration;
  fixCurrentClip();
}

void SpriteDoc::undoStep() {
  if (undo.open) return;
  if (undo.undo(image, selection, floating)) {
    // Undo::undo has just moved the step to the back of `redoSteps`. It handled the picture, and
    // this applies the step's settings and clips to the document.
    stepSettings(undo.redoSteps.back(), false);
    advanceGeneration();
  }
  changed();
}

void SpriteDoc::redoStep() {
  if (undo.open) return;
  if (undo.redo(image, selection, floating)) {
    stepSettings(undo.undoSteps.back(), true);
    advanceGeneration();
  }
  changed();
}

// Applies an operation without adding an undo step. Kinds up to kOpResize go to the picture and
// later ones to the settings, so the numbering of the kinds matters here.
bool SpriteDoc::apply(const SpriteOp& op) {
  bool applied = false;
  if (op.kind <= kOpResize) {
    applied = applyToImage(image, op);
    if (applied && op.kind == kOpResize) cellRevs.clear();
  } else {
    applied = applySettings(op);
  }
  if (!applied) return false;
  // Tile operations change pixels alone, so they advance just the general generation.
  if (op.kind != kOpTiles) ++settingsGeneration;
  advanceGeneration();
  changed();
  return true;
}

bool SpriteDoc::commitOp(const SpriteOp& op) { return apply(op); }

void SpriteDoc::setMeta(uint8_t setting, std::string_view text) {
  const std::string old = settingText(setting);
  if (old == text) return;
  SpriteOp op;
  op.kind = kOpSetting;
  op.setting = setting;
  op.textBefore = old;
  op.textAfter = std::string(text);
  apply(op);
}

// Notes the floating paste together with the generation, so fileLayers shows the paste as it was
// at the last counted change and not where it has been dragged since.
void SpriteDoc::advanceGeneration() {
  ++generation;
  savedFloating = floating;
  const bool hasActive = image.active >= 0 && image.active < static_cast<int32_t>(image.layers.size());
  savedFloatingLayer = floating.pixels && hasActive ? image.layers[static_cast<size_t>(image.active)].uid : 0;
}

std::vector<Layer> SpriteDoc::fileLayers() const {
  std::vector<Layer> layers = image.layers;
  if (!savedFloating.pixels) return layers;
  for (Layer& layer : layers) {
    if (layer.uid != savedFloatingLayer || !layer.pixels) continue;
    // The copied layer still shares its buffer with the picture, so it needs its own before the
    // paste is written into it.
    layer.pixels = copyPixels(layer.pixels);
    const Floating& paste = savedFloating;
    for (int32_t row = 0; row < paste.height; ++row) {
      const int32_t y = paste.y + row;
      if (y < 0 || y >= image.height) continue;
      for (int32_t column = 0; column < paste.width; ++column) {
        const int32_t x = paste.x + column;
        const uint32_t word = (*paste.pixels)[static_cast<size_t>(row) * static_cast<size_t>(paste.width) + column];
        // Words with a zero low byte leave the layer's pixel as it is; others replace it without
        // blending. Parts of the paste outside the picture are skipped.
        if (x < 0 || x >= image.width || (word & 0xFFu) == 0) continue;
        (*layer.pixels)[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x] = word;
      }
    }
  }
  return layers;
}

// Gives -1 both when no reference is set and when its layer has been removed.
int32_t SpriteDoc::referenceIndex() const {
  if (referenceLayer == 0) return -1;
  for (size_t i = 0; i < image.layers.size(); ++i) {
    if (image.layers[i].uid == referenceLayer) return static_cast<int32_t>(i);
  }
  return -1;
}

std::vector<uint32_t> SpriteDoc::gameComposite() {
  // Brings the composite up to date before it is returned, which is why this method is not const.
  changed();
  if (referenceIndex() < 0) return image.composite;
  return gamePictureOf(image.layers);
}

Clipboard& clipboard() {
  // Made at the first call and shared by all documents, so a copy from one can be pasted into
  // another.
  static Clipboard instance;
  return instance;
}

}  // namespace tvu::pixel
