// The tilemap view's life and bookkeeping: construction, the file handed in
// by the host, the after-edit step and the layout key, the tool choice, the
// state bits and numbered commands, and the pictures it hands the renderer
// (the checkerboard, the tileset and one picture per tile).
#include "editor/pixel/tilemap_view.h"

#include <algorithm>
#include <cstring>

#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/document_text.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// tavlo-texts: texts at 4, 6 (the tool buttons' labels and the things layer's names for them)
constexpr tilemap::ToolRow kToolRows[tilemap::kToolRowCount] = {
    {tilemap::kTagTool, kToolPencil, "tilemap.tool.Pencil", "Pencil", 'B', "Place"},
    {tilemap::kTagTool, kToolEraser, "tilemap.tool.Eraser", "Eraser", 'E', "Remove"},
    {tilemap::kTagTool, kToolFill, "tilemap.tool.Fill", "Fill", 'G', nullptr},
    {tilemap::kTagTool, kToolRectangle, "tilemap.tool.Rectangle", "Rectangle", 'U', nullptr},
    {tilemap::kTagTool, kToolEyedropper, "tilemap.tool.Eyedropper", "Eyedropper", 'I', "Pick"},
    {tilemap::kTagTool, kToolSelect, "tilemap.tool.Select", "Select", 'M', nullptr},
    {tilemap::kTagPaintTags, 0, "tilemap.tags", "Paint Tags", 'T', nullptr},
    {tilemap::kTagShowTags, 0, "tilemap.showTags", "Show Tags", 0, nullptr},
    {tilemap::kTagShowNames, 0, "tilemap.showNames", "Show Names", 'N', nullptr},
};

// The answer for a command this view does not know, distinct from 0 (cannot run now) and 1 (can
// run).
constexpr uint32_t kNotOurs = 0xFFFFFFFFu;

}  // namespace

const tilemap::ToolRow* tilemap::toolRows() { return kToolRows; }

// A marker that differs from an empty tileset name, so a map without a tileset name does not pass
// for one already synced.
std::string unsyncedTileset() { return std::string(1, '\x01'); }

// The picture size is in pixels, cell size times cell count: 20 columns of 16 pixels make 320.
TilemapView::TilemapView() : syncedTileset(unsyncedTileset()) {
  pictureWidth = document.cellWidth * document.columns;
  pictureHeight = document.cellHeight * document.rows;
}

TilemapView::~TilemapView() = default;

const char* TilemapView::accessName() const { return localised("Tilemap"); }

// Answers only for undo and redo. The reason is written only when the answer is 0 and the caller
// passed somewhere to put it; otherwise why keeps its old value.
uint32_t TilemapView::commandState(const char* command, const char** why) const {
  if (command == nullptr) return kNotOurs;
  const auto answer = [why](bool can, const char* reason) -> uint32_t {
    if (can) return 1;
    if (why) *why = localised(reason);
    return 0;
  };
  if (std::strcmp(command, "edit.undo") == 0) return answer(!document.undoSteps.empty(), "Nothing to undo");
  if (std::strcmp(command, "edit.redo") == 0) return answer(!document.redoSteps.empty(), "Nothing to redo");
  return kNotOurs;
}

// Another session, or none, may hold other pictures, so the tileset counts as unsynced again.
// Attaching the same session changes nothing.
void TilemapView::attachGame(game::Session* attached) {
  if (attached == session) return;
  session = attached;
  syncedTileset = unsyncedTileset();
  dirty = 1;
}

// Null text is judged as empty text. Only the damaged verdict counts here; other results are left
// to the document's own loading.
bool TilemapView::unreadable(const char* text, uint32_t length) {
  const std::string_view shown = text != nullptr ? std::string_view(text, length) : std::string_view();
  return documentText(shown, {"rows", "columns", "cells"}) == DocumentText::kDamaged;
}

// Opens a map and resets the view's state for it. Damaged text is not given to the document, which
// loads no text instead, and the result is then false.
bool TilemapView::setTilemap(const char* text, uint32_t length) {
  damaged = unreadable(text, length);
  const bool loaded = !damaged && document.load(text, length);
  if (damaged) document.load(nullptr, 0);
  // Taken after loading, so it names the generation that matches the file.
  filesGeneration = document.generation;
  thingDrag = tilemap::kGestureNone;
  // Nothing of the things layer's open work belongs to another map.
  picking = false;
  pickTargets.clear();
  kindCardOpen = false;
  editMode = tilemap::kEditNone;
  editTargets.clear();
  problem = 0;
  pendingField.clear();
  pendingType = tilemap::kNoPendingType;
  refuse(-1, -1);
  moveDelta[0] = moveDelta[1] = 0;
  rectPreview = CellRect{};
  syncedTileset = unsyncedTileset();
  resize.open = false;
  zoom = 0;
  dropTilePictures();
  // Comes after the resets because it computes the layout key from them. The layout is then
  // requested even if the key happens to be the same.
  edited();
  needsLayout = 1;
  return loaded;
}

// Takes in new text for the map already open. An unfinished gesture is ended first, even if the
// text is then refused. Unlike setTilemap() it leaves the things layer's open cards and fields
// alone, and keeps the zoom unless the number of rows or columns changed.
bool TilemapView::replaceTilemap(const char* text, uint32_t length) {
  if (thingDrag != tilemap::kGestureNone) {
    // Gestures other than the pick may have an edit open in the document, which has to be taken
    // back before its contents are replaced.
    if (thingDrag != tilemap::kGesturePick) document.cancel();
    thingDrag = tilemap::kGestureNone;
    rectPreview = CellRect{};
  }
  const int32_t rows = document.rows;
  const int32_t columns = document.columns;
  // A file damaged since it opened leaves the map as shown: saving it mends the file.
  if (unreadable(text, length) || !document.replace(text, length)) return false;
  // Reached only on success; a refused text leaves the earlier generation as the one matching the
  // file.
  filesGeneration = document.generation;
  resize.open = false;
  if (document.rows != rows || document.columns != columns) zoom = 0;
  dropTilePictures();
  edited();
  return true;
}

// The tileset name is noted as synced whether or not the picture decoded. The cut tiles are
// dropped in both cases.
bool TilemapView::setTilesetPicture(const uint8_t* png, uint32_t length) {
  const bool decoded = document.setTileset(png, length);
  syncedTileset = document.image;
  dropTilePictures();
  edited();
  return decoded;
}

// To be called after a change to the document or the view. A redraw is always requested, a new
// layout only when the layout key differs from the one last laid out.
void TilemapView::edited() {
  pictureWidth = document.cellWidth * document.columns;
  pictureHeight = document.cellHeight * document.rows;
  if (layoutKey() != laidOutKey) needsLayout = 1;
  dirty = 1;
}

// Lays out at once, even when the key has not changed.
void TilemapView::relayout() {
  needsLayout = 1;
  ensureLayout();
}

// Hashes the state the layout depends on into one number that edited() compares. A value not mixed
// in here can change without edited() asking for a new layout, so a new input to the layout has to
// be added.
uint64_t TilemapView::layoutKey() const {
  const TilemapDoc& d = document;
  uint64_t h = kFnvOffsetBasis;
  mix(&h, width);
  mix(&h, height);
  mix(&h, touch);
  mix(&h, damaged);
  mix(&h, d.tool);
  mix(&h, d.paintTags);
  mix(&h, d.showTags);
  mix(&h, showGrid);
  mix(&h, d.tilesetWidth);
  mix(&h, d.tilesetHeight);
  mix(&h, d.cellWidth);
  mix(&h, d.cellHeight);
  mix(&h, d.columns);
  mix(&h, d.rows);
  mix(&h, d.brush);
  mix(&h, d.tagBrush);
  mix(&h, d.selection.row0);
  mix(&h, d.selection.column0);
  mix(&h, d.selection.row1);
  mix(&h, d.selection.column1);
  mix(&h, d.undoSteps.empty());
  mix(&h, d.redoSteps.empty());
  hashText(&h, d.image.c_str());
  mix(&h, emptyPane);
  mix(&h, resize.open);
  mix(&h, resize.columns);
  mix(&h, resize.rows);
  mix(&h, resize.anchor);
  // Only whether a field is open goes in, not its serial, so going from serial 3 to 4 leaves the
  // key alone.
  const bool fieldOpen = fieldSerial != 0;
  mix(&h, fieldOpen);
  mix(&h, tray.shown);
  mix(&h, tray.top);
  mix(&h, tray.bottom);
  mix(&h, tray.words[0]);
  mix(&h, d.thingsLayer);
  mix(&h, d.showNames);
  hashText(&h, assetName.c_str());
  hashText(&h, d.brushName.c_str());
  mix(&h, kindCardOpen);
  hashText(&h, kindCardName.c_str());
  mix(&h, kindCardSprite);
  mix(&h, kindCardFrame);
  mix(&h, looksGeneration);
  // Only the names are hashed here. A change to a kind's sprite or frame made by an operation
  // reaches the key through the document's generation.
  for (const TileKind& kind : d.kinds) hashText(&h, kind.name.c_str());
  for (const CellPair& cell : d.thingSelection) mix(&h, cell);
  mix(&h, d.thingsFloating);
  mix(&h, thingClipboard().full);
  mix(&h, tileClipboard().full);
  mix(&h, d.floating);
  mix(&h, editMode);
  hashText(&h, editKey.c_str());
  hashText(&h, newKeyText.c_str());
  mix(&h, problem);
  hashText(&h, problemKey.c_str());
  mix(&h, picking);
  mix(&h, pendingField.empty());
  // Moves with each applied operation, undo and redo, so those changes to the map ask for a layout
  // even where no field above differs.
  mix(&h, d.generation);
  mix(&h, d.undoSteps.size());
  mix(&h, d.redoSteps.size());
  return h;
}

// The generation goes up with the clearing, so tile pictures cut later under the same ids carry a
// new number.
void TilemapView::dropTilePictures() {
  tilePictures.clear();
  tilePicturesGeneration += 1;
}

// Whole tiles only: a tileset 100 pixels wide with 16 pixel cells has 6 columns, and the last 4
// pixels are not used. Without a tileset or a positive cell size the answer is 0, which also keeps
// the division valid. tileRows() does the same for the height.
int32_t TilemapView::tileColumns() const {
  if (document.cellWidth <= 0 || document.cellHeight <= 0 || !document.tileset) return 0;
  return document.tilesetWidth / document.cellWidth;
}

int32_t TilemapView::tileRows() const {
  if (document.cellWidth <= 0 || document.cellHeight <= 0 || !document.tileset) return 0;
  return document.tilesetHeight / document.cellHeight;
}

// Finds the picture for an id: the checkerboard, the whole tileset, then the looks of things from
// kPictureLookBase, and single tiles from kPictureTileBase up. Null means there is no such picture
// now.
const TVUPixels* TilemapView::pixels(uint32_t id) {
  const TilemapDoc& d = document;
  if (id == kPictureChecker) return checkerPixels();
  if (id == tilemap::kPictureTileset) {
    if (!d.tileset) return nullptr;
    return pixelsOf(id, d.tilesetGeneration, d.tilesetWidth, d.tilesetHeight, d.tileset->data());
  }
  if (id >= tilemap::kPictureLookBase && id < tilemap::kPictureTileBase) {
    // Each look takes kLookVariants ids in a row, so the quotient picks the look and the remainder
    // its variant. Remainders above kLookGhost have no picture.
    const uint32_t index = (id - tilemap::kPictureLookBase) / tilemap::kLookVariants;
    const uint32_t variant = (id - tilemap::kPictureLookBase) % tilemap::kLookVariants;
    if (index >= looks.size() || variant > tilemap::kLookGhost || !looks[index].ok) return nullptr;
    const ThingLook& look = looks[index];
    const std::vector<uint32_t>& words = variant == tilemap::kLookFull ? look.pixels : variant == tilemap::kLookFaint ? look.faint : look.ghost;
    // The variant sits in the two low bits below the generation, so variants of one look get
    // different numbers: generation 5 and variant 2 give 22.
    return pixelsOf(id, (looksGeneration << 2) | variant, look.width, look.height, words.data());
  }
  if (id < tilemap::kPictureTileBase) return nullptr;
  const int32_t c = tileColumns();
  const int32_t r = tileRows();
  const uint32_t i = id - tilemap::kPictureTileBase;
  if (c <= 0 || r <= 0 || i >= static_cast<uint32_t>(c) * static_cast<uint32_t>(r)) return nullptr;
  // Cut tiles hold for one tileset and one cell size. This check has to come before the reference
  // into tilePictures is taken, as dropping the pictures would leave it dangling.
  if (tilePicturesTileset != d.tilesetGeneration || tilePicturesCell[0] != d.cellWidth ||
      tilePicturesCell[1] != d.cellHeight) {
    dropTilePictures();
    tilePicturesTileset = d.tilesetGeneration;
    tilePicturesCell[0] = d.cellWidth;
    tilePicturesCell[1] = d.cellHeight;
  }
  std::vector<uint32_t>& tile = tilePictures[i];
  // A tile is cut on its first request. A cut tile has at least one pixel, so empty means not cut
  // yet.
  if (tile.empty()) {
    const int32_t w = d.cellWidth;
    const int32_t h = d.cellHeight;
    // With 6 tile columns and 16 pixel cells, tile 8 is in column 2 and row 1, so it starts at x
    // 32 and y 16.
    const int32_t x0 = w * static_cast<int32_t>(i % static_cast<uint32_t>(c));
    const int32_t y0 = h * static_cast<int32_t>(i / static_cast<uint32_t>(c));
    tile.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const std::vector<uint32_t>& source = *d.tileset;
    for (int32_t y = 0; y < h; ++y) {
      // Rows are stepped by the full tileset width, not by columns times cell width, since a
      // leftover strip at the right edge still takes up space in each row.
      const auto from = source.begin() + static_cast<ptrdiff_t>(y0 + y) * d.tilesetWidth + x0;
      std::copy(from, from + w, tile.begin() + static_cast<ptrdiff_t>(y) * w);
    }
  }
  return pixelsOf(id, tilePicturesGeneration, d.cellWidth, d.cellHeight, tile.data());
}

// Unknown tools are ignored, and so are fill and rectangle on the things layer. Leaving for a tool
// other than Select puts a floating block down first.
void TilemapView::setTool(uint32_t tool) {
  if (tool > kToolSelect) return;
  if (document.thingsLayer && (tool == kToolFill || tool == kToolRectangle)) return;
  if (tool != kToolSelect && document.floating) document.dropFloating();
  document.tool = static_cast<uint8_t>(tool);
  edited();
}

// Bits: 1 can undo, 2 can redo, 4 something selected, 8 clipboard full, 16 something floating. The
// last three describe things while the things layer is on, and tiles otherwise.
uint32_t TilemapView::state() const {
  const TilemapDoc& d = document;
  uint32_t bits = 0;
  if (!d.undoSteps.empty()) bits |= 1;
  if (!d.redoSteps.empty()) bits |= 2;
  if (d.thingsLayer) {
    if (!d.thingSelection.empty()) bits |= 4;
    if (thingClipboard().full) bits |= 8;
    if (d.thingsFloating) bits |= 16;
    return bits;
  }
  if (!d.selection.empty()) bits |= 4;
  if (tileClipboard().full) bits |= 8;
  if (d.floating) bits |= 16;
  return bits;
}

// Lists the same commands as the switch in command(), so a command added there belongs here too.
bool TilemapView::runsCommand(uint32_t c) const {
  switch (c) {
    case TVU_PIXEL_UNDO:
    case TVU_PIXEL_REDO:
    case TVU_PIXEL_SELECT_ALL:
    case TVU_PIXEL_DESELECT:
    case TVU_PIXEL_CLEAR_SELECTION:
    case TVU_PIXEL_COPY:
    case TVU_PIXEL_CUT:
    case TVU_PIXEL_PASTE:
    case TVU_PIXEL_COMMIT_FLOATING:
    case TVU_PIXEL_CANCEL_FLOATING:
    case TVU_PIXEL_ZOOM_IN:
    case TVU_PIXEL_ZOOM_OUT:
    case TVU_PIXEL_FIT: return true;
    default: return false;
  }
}

// The things layer gets the command first, and what it does not take falls through to the tile
// handling below. An unknown command returns false without a redraw.
bool TilemapView::command(uint32_t c) {
  TilemapDoc& d = document;
  if (d.thingsLayer && thingsCommand(c)) return true;
  switch (c) {
    case TVU_PIXEL_UNDO:
      // Undo during a gesture ends the gesture and takes no step back. These three are dropped
      // without calling cancel() on the document; the others cancel the open edit, except the
      // pick.
      if (thingDrag == tilemap::kGestureMarquee || thingDrag == tilemap::kGestureThingMove || thingDrag == tilemap::kGestureTouchPending) {
        thingDrag = tilemap::kGestureNone;
        moveDelta[0] = moveDelta[1] = 0;
        refuse(-1, -1);
      } else if (thingDrag != tilemap::kGestureNone) {
        if (thingDrag != tilemap::kGesturePick) d.cancel();
        thingDrag = tilemap::kGestureNone;
        rectPreview = CellRect{};
        moveDelta[0] = moveDelta[1] = 0;
        refuse(-1, -1);
      } else {
        d.undo();
        refuse(-1, -1);
      }
      break;
    case TVU_PIXEL_REDO: d.redo(); break;
    case TVU_PIXEL_SELECT_ALL: d.selectAll(); break;
    case TVU_PIXEL_DESELECT: d.deselect(); break;
    case TVU_PIXEL_CLEAR_SELECTION: d.deleteSelection(); break;
    case TVU_PIXEL_COPY: d.copy(); break;
    case TVU_PIXEL_CUT: d.cut(); break;
    case TVU_PIXEL_PASTE:
      // A paste that succeeds selects the Select tool. The tool is set directly, as edited() runs
      // once at the end anyway.
      if (d.paste()) d.tool = kToolSelect;
      break;
    case TVU_PIXEL_COMMIT_FLOATING: d.dropFloating(); break;
    case TVU_PIXEL_CANCEL_FLOATING: d.cancelFloating(); break;
    case TVU_PIXEL_ZOOM_IN:
    case TVU_PIXEL_ZOOM_OUT:
      // Zooms around the middle of the canvas, found as the mean of its opposite edges.
      zoomStep(c == TVU_PIXEL_ZOOM_IN ? 1 : -1, (canvasArea[0] + canvasArea[2]) / 2, (canvasArea[1] + canvasArea[3]) / 2);
      break;
    case TVU_PIXEL_FIT: fit(); break;
    default: return false;
  }
  edited();
  return true;
}

}  // namespace tvu::pixel
