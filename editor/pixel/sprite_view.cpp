// The sprite view's life and bookkeeping: construction, the file it edits and
// the host's bytes, the after-edit step, the layout key, the canvas sync, the
// pictures it hands the renderer (composite, checkerboard, floating paste,
// layer thumbnails, grid cells) and the small virtual operations.
#include "editor/pixel/sprite_view.h"

#include "editor/pixel/font_view.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"

#include <algorithm>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/assets/art_role.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

// Goes through c_str(), so the hash sees a text only up to its first NUL.
void mixText(uint64_t* h, const std::string& text) { hashText(h, text.c_str()); }

}  // namespace

// Starts on a blank square so the canvas and layout code have a picture to measure before setImage
// brings the host's bytes.
SpriteView::SpriteView() { doc.blank(kBlankSide, kBlankSide); }

SpriteView::~SpriteView() = default;

bool SpriteView::wantsFrame() {
  // An open export sheet on an animated GIF animates its preview.
  return doc.playing || (exportSheet.open && exportSheet.choice.kind == kExportGif);
}

const char* SpriteView::accessName() const { return localised("Sprite"); }

// Answers 1 for a command that can run now, 0 for one that can't, and 0xFFFFFFFF for a null or
// unlisted name. `reason` is written only with a 0 and may be null; in the other cases the
// caller's pointer keeps its old value.
uint32_t SpriteView::commandState(const char* command, const char** reason) const {
  if (command == nullptr) return 0xFFFFFFFFu;
  const auto answer = [reason](bool can, const char* why) -> uint32_t {
    if (can) return 1;
    if (reason) *reason = localised(why);
    return 0;
  };
  if (std::strcmp(command, "edit.undo") == 0) return answer(!doc.undo.undoSteps.empty(), "Nothing to undo");
  if (std::strcmp(command, "edit.redo") == 0) return answer(!doc.undo.redoSteps.empty(), "Nothing to redo");
  if (std::strcmp(command, "file.export-sprite") == 0) return answer(!emptyPane && !damaged, "No image to export");
  return 0xFFFFFFFFu;
}

// The session is kept as a plain pointer and not deleted here, so it has to stay alive while
// attached: layoutKey reads its file list and change counter through it.
void SpriteView::attachGame(game::Session* attached) {
  session = attached;
  pack.packKey = 0;
  markLayout();
}

// Changes only the name and what hangs on it; the document keeps its picture until setImage or
// replaceImage delivers bytes. Setting the same name again returns at once, so open sheets and
// notes survive it.
void SpriteView::setFile(std::string_view name) {
  if (name == fileName) return;
  fileName = std::string(name);
  // A parked open request survives only when it is for the file now being set, because setImage
  // ends by applying it; one meant for another file is dropped.
  if (!pendingFile.empty() && pendingFile != fileName) {
    pendingFile.clear();
    pendingTarget.clear();
  }
  pack.packKey = 0;
  closeCopy();
  closeReplace();
  closeStyle();
  swapNote = SwapNote{};
  placeholder = PlaceholderInfo{};
  markLayout();
}

// Takes the host's bytes as a fresh start: the stroke flag is just cleared, as the document it
// drew on is being loaded over, and sheets describing the old picture close. The raw bytes are
// kept even when they fail to load.
bool SpriteView::setImage(const uint8_t* png, uint64_t pngLength, const char* meta, uint64_t metaLength) {
  stroke.active = false;
  closeResize();
  closeCopy();
  closeExport();
  // A null pointer gives an empty range, whatever length came with it.
  loadedPng.assign(png, png + (png ? pngLength : 0));
  loadedMeta.assign(meta ? meta : "", meta ? metaLength : 0);
  const bool loaded = doc.load(png, pngLength, meta, metaLength);
  // No bytes at all is a picture not made yet, drawn from blank; bytes that
  // do not read (an empty file among them) stay untouched until Start Over.
  damaged = !loaded && png != nullptr;
  loads += 1;
  filesGeneration = doc.generation;
  // syncCanvas resets the zoom only when the frame rectangle changes, so it is cleared here for a
  // new picture of the same size as the last.
  zoom = 0;
  edited();
  // Comes last, so a parked target is applied to the loaded document and the synced canvas.
  applyOpenTarget();
  return loaded;
}

// Swaps in new bytes for a picture already open. On failure it returns before the sheets, the
// stored bytes or the damaged flag are touched, but a stroke under way has been cancelled by then.
bool SpriteView::replaceImage(const uint8_t* png, uint64_t pngLength, const char* meta, uint64_t metaLength) {
  // Unlike setImage, the stroke is cancelled against the document, and before the old size is
  // read, since that document stays in use if the replacement fails.
  if (stroke.active) stroke.cancel(doc);
  const int32_t oldWidth = doc.image.width;
  const int32_t oldHeight = doc.image.height;
  if (!doc.replace(png, pngLength, meta, metaLength)) return false;
  damaged = false;
  closeResize();
  closeCopy();
  closeExport();
  loads += 1;
  filesGeneration = doc.generation;
  loadedPng.assign(png, png + (png ? pngLength : 0));
  loadedMeta.assign(meta ? meta : "", meta ? metaLength : 0);
  // A picture of unchanged size keeps the user's zoom here; syncCanvas may still reset it if the
  // current frame's width differs.
  if (doc.image.width != oldWidth || doc.image.height != oldHeight) zoom = 0;
  edited();
  return true;
}

void SpriteView::edited() {
  syncCanvas();
  if (layoutKey() != laidOutKey) needsLayout = 1;
  dirty = 1;
}

// Follows the document's current frame. An unchanged rectangle returns early and leaves pan and
// zoom alone; any change recentres the pan.
void SpriteView::syncCanvas() {
  pictureWidth = doc.image.width;
  pictureHeight = doc.image.height;
  const IRect f = doc.frameRect();
  const int32_t next[4] = {f.x0, f.y0, f.x1, f.y1};
  if (std::memcmp(next, fitRect, sizeof next) == 0) return;
  const bool oldEmpty = fitRect[2] <= fitRect[0] || fitRect[3] <= fitRect[1];
  const bool newEmpty = f.empty();
  const bool sameWidth = fitRect[2] - fitRect[0] == f.x1 - f.x0;
  std::memcpy(fitRect, next, sizeof next);
  pan[0] = pan[1] = 0;
  // Zoom survives a move between frames of equal width, even if heights differ: from (0,0,16,16)
  // to (16,0,32,16) both are 16 wide and it stays, while going to a 32 wide frame sets it to 0.
  // Going from an empty to a non-empty rectangle, or back, resets it too.
  const bool keepZoom = (oldEmpty && newEmpty) || (!oldEmpty && !newEmpty && sameWidth);
  if (!keepZoom) zoom = 0;
  dirty = 1;
}

// Fingerprint of the state the layout depends on; edited and relayoutIfNeeded compare it with the
// key of the last layout. State that affects layout but is not mixed in here won't trigger a new
// one through them. Zoom and pan are left out, so moving the canvas alone does not change the key.
uint64_t SpriteView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  mix(&h, width);
  mix(&h, height);
  mix(&h, touch);
  mix(&h, emptyPane);
  mix(&h, damaged);
  mix(&h, tray.shown);
  mix(&h, tray.top);
  mix(&h, tray.bottom);
  mix(&h, tray.words[0]);
  mix(&h, hostPlatform);
  mix(&h, doc.image.active);
  mix(&h, layerFirst);
  mix(&h, doc.currentClip);
  mix(&h, doc.currentFrame);
  for (const Layer& layer : doc.image.layers) {
    mix(&h, layer.uid);
    mixText(&h, layer.name);
    mix(&h, layer.visible);
    mix(&h, layer.locked);
  }
  mix(&h, doc.undo.undoSteps.empty());
  mix(&h, doc.undo.redoSteps.empty());
  for (uint32_t c : doc.recentColours) mix(&h, c);
  // List lengths are mixed beside the elements, so adding or removing an entry moves the key even
  // where neighbouring values look alike.
  mix(&h, doc.recentColours.size());
  mix(&h, doc.colour);
  mix(&h, doc.secondColour);
  for (const Clip& clip : doc.clips) {
    mixText(&h, clip.name);
    mix(&h, clip.fps);
    for (int32_t f : clip.frames) mix(&h, f);
    mix(&h, clip.frames.size());
  }
  mixText(&h, doc.palette);
  mix(&h, doc.symmetry);
  mix(&h, doc.image.width);
  mix(&h, doc.image.height);
  mix(&h, doc.gridSize);
  mix(&h, !doc.selection.empty());
  mix(&h, doc.floating.pixels != nullptr);
  for (int32_t c : selectedCells) mix(&h, c);
  mix(&h, selectedCells.size());
  mix(&h, isolate);
  mix(&h, tool);
  mix(&h, doc.gridEnabled);
  mix(&h, doc.onionSkin);
  mix(&h, doc.playing);
  mixText(&h, assetName);
  mixText(&h, fileName);
  // Project changes count only while a file is named; without a session there is nothing to read.
  if (session && !fileName.empty()) {
    mix(&h, session->files.size());
    mix(&h, session->fileChangeCounter);
  }
  mix(&h, doc.referenceLayer);
  mix(&h, doc.generation);
  mix(&h, pack.fromPack);
  mixText(&h, pack.title);
  mix(&h, placeholder.isPlaceholder);
  mix(&h, placeholder.hasRole);
  mixText(&h, swapNote.text);
  mix(&h, copySheet.open);
  // Sheet fields count only while the sheet is open, so leftovers in a closed one cause no layout.
  if (copySheet.open) {
    mix(&h, copySheet.copyFrame);
    mix(&h, copySheet.rewrite);
    mixText(&h, copySheet.name);
    mixText(&h, copySheet.error);
    mix(&h, copySheet.places.size());
  }
  mix(&h, replaceSheet.open);
  mix(&h, replaceSheet.keepSize);
  mix(&h, styleSheet.open);
  mix(&h, styleSheet.chosenStyle);
  mix(&h, styleSheet.seed);
  const ResizeSheet& r = resizeSheet;
  mix(&h, r.open);
  if (r.open) {
    mix(&h, r.width);
    mix(&h, r.height);
    mix(&h, r.mode);
    mix(&h, r.anchor);
    mix(&h, r.keepRatio);
  }
  mix(&h, exportSheet.open);
  if (exportSheet.open) {
    mix(&h, exportSheet.choice.kind);
    mix(&h, exportSheet.choice.clip);
    mix(&h, exportSheet.choice.frame);
    mix(&h, exportSheet.choice.scale);
  }
  return h;
}

void SpriteView::relayoutIfNeeded() {
  if (layoutKey() != laidOutKey) needsLayout = 1;
}

// Lays out at once even if the key has not moved, where relayoutIfNeeded only raises the flag.
void SpriteView::relayout() {
  needsLayout = 1;
  ensureLayout();
}

const std::vector<uint32_t>* SpriteView::tilePixels(int32_t cell, uint32_t* generation) {
  const int32_t g = doc.gridSize;
  // Partial cells at the right and bottom are not counted, but there is at least one cell: a 64 by
  // 40 picture with a 16 grid has 4 by 2, so cells 0 to 7 are valid and 8 returns null.
  const int32_t columns = std::max(1, doc.image.width / std::max(1, g));
  const int32_t rows = std::max(1, doc.image.height / std::max(1, g));
  if (cell < 0 || g < 1 || cell >= columns * rows) return nullptr;
  const auto count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  if (cellCache.size() != count) {
    // Resizing can move the cached pictures, so a pointer returned earlier must not be kept across
    // calls.
    cellCache.resize(count);
    cellCacheRevs.resize(count, 0);
  }
  const auto n = static_cast<size_t>(cell);
  const int32_t revision = n < doc.cellRevs.size() ? doc.cellRevs[n] : 1;
  std::vector<uint32_t>& picture = cellCache[n];
  const size_t words = static_cast<size_t>(g) * static_cast<size_t>(g);
  if (generation) *generation = static_cast<uint32_t>(revision);
  // The size test catches new, still empty entries and a changed grid size, which the revision
  // alone would miss.
  if (cellCacheRevs[n] == revision && picture.size() == words) return &picture;
  if (!doc.image.dirty.empty()) doc.changed();
  picture.assign(words, 0);
  const IRect r = doc.tileRect(cell);
  for (int32_t j = 0; j < g; ++j) {
    for (int32_t i = 0; i < g; ++i) {
      picture[static_cast<size_t>(j) * static_cast<size_t>(g) + static_cast<size_t>(i)] =
          doc.image.composited(r.x0 + i, r.y0 + j);
    }
  }
  cellCacheRevs[n] = revision;
  return &picture;
}

// Holds a layer's thumbnail generation still while busy() is true, so it does not change with
// every dab. A layer last seen at version 9 that a stroke takes to 12 still answers 9, then 12 on
// the first call after the stroke. A layer not seen before is recorded at its current version even
// mid-stroke.
uint32_t SpriteView::thumbGeneration(const Layer& layer) {
  ThumbGeneration* entry = nullptr;
  for (ThumbGeneration& t : thumbGenerations) {
    if (t.uid == layer.uid) entry = &t;
  }
  if (entry == nullptr) {
    thumbGenerations.push_back({layer.uid, layer.version});
    return layer.version;
  }
  if (!busy()) entry->generation = layer.version;
  return entry->generation;
}

const TVUPixels* SpriteView::pixels(uint32_t id) {
  if (id == kPictureMain) {
    // Pending changes are settled before the generation and composite are read, so the two belong
    // together.
    if (!doc.image.dirty.empty()) doc.changed();
    return pixelsOf(id, doc.image.generation, doc.image.width, doc.image.height, doc.image.composite.data());
  }
  if (id == kPictureChecker) return checkerPixels();
  if ((id == kPictureReplaceCurrent || id == kPictureReplaceFitted) && replaceSheet.open) {
    const ReplaceSheet& r = replaceSheet;
    const bool now = id == kPictureReplaceCurrent;
    const std::vector<uint32_t>& words = now ? r.current : r.fitted;
    const int32_t w = now ? r.currentWidth : r.fittedWidth;
    const int32_t h = now ? r.currentHeight : r.fittedHeight;
    // The buffer must hold exactly width times height words before its pointer goes out with those
    // dimensions.
    if (words.size() != static_cast<size_t>(w) * static_cast<size_t>(h) || words.empty()) return nullptr;
    return pixelsOf(id, r.fittedGeneration + 1, w, h, words.data());
  }
  if (id >= kPictureStyleBase && id < kPictureStyleBase + art::kStyleCount && styleSheet.open) {
    const StyleSheet& st = styleSheet;
    const size_t index = id - kPictureStyleBase;
    if (index >= st.previews.size() || st.previews[index].empty()) return nullptr;
    return pixelsOf(id, st.previewGeneration, st.roleWidth, st.roleHeight, st.previews[index].data());
  }
  if (id == kPictureFloating) {
    const Floating& f = doc.floating;
    if (!f.pixels) return nullptr;
    if (f.pixels.get() != floatingSeen) {
      floatingSeen = f.pixels.get();
      floatingGeneration += 1;
    }
    return pixelsOf(id, floatingGeneration, f.width, f.height, f.pixels->data());
  }
  if (id == kPictureExportStrip) {
    uint32_t generation = 0;
    const std::vector<uint32_t>* strip = exportStripPixels(&generation);
    if (strip == nullptr) return nullptr;
    const int32_t g = std::max(1, doc.gridSize);
    // The strip is one cell high, so its width follows from its length: with g = 16, 768 words are
    // 3 cells, giving 48 by 16.
    return pixelsOf(id, generation, static_cast<int32_t>(strip->size()) / (g * g) * g, g, strip->data());
  }
  // Must be tested before the layer range, because every cell id also passes `id >=
  // kPictureLayerBase`: 65539 is cell 3, while 261 is the layer with uid 5. For the same reason
  // only layer uids below 65280 can be reached.
  if (id >= kPictureCellBase) {
    uint32_t generation = 0;
    const std::vector<uint32_t>* cell = tilePixels(static_cast<int32_t>(id - kPictureCellBase), &generation);
    if (cell == nullptr) return nullptr;
    const int32_t g = doc.gridSize;
    return pixelsOf(id, generation, g, g, cell->data());
  }
  if (id >= kPictureLayerBase) {
    const Layer* layer = doc.image.byUid(id - kPictureLayerBase);
    if (layer == nullptr || !layer->pixels) return nullptr;
    return pixelsOf(id, thumbGeneration(*layer), doc.image.width, doc.image.height, layer->pixels->data());
  }
  return nullptr;
}

// The caller owns the view returned.
View* makePixelView(uint32_t kind) {
  if (kind == kSpriteViewKind) return new SpriteView();
  if (kind == font::kFontViewKind) return font::makeFontView();
  if (kind == kTilemapViewKind) return new TilemapView();
  return nullptr;
}

void spriteSetFile(View& view, std::string_view name) {
  // The kind is the only type check before the static_cast, so it must match the class
  // makePixelView creates for it.
  if (view.kind != kSpriteViewKind) return;
  static_cast<SpriteView&>(view).setFile(name);
}

void spriteFollowFile(View& view, const std::vector<uint8_t>* png, const std::vector<uint8_t>* meta) {
  if (view.kind != kSpriteViewKind) return;
  static_cast<SpriteView&>(view).followFile(png, meta);
}

}  // namespace tvu::pixel
