// The pixel views' C calls for the host's file round trip: the asset name, the
// picture set or replaced from the file's bytes, the PNG and sidecar read back
// (the PNG through a one-entry process-wide cache), the document generation
// the host saves on and whether a gesture keeps it from saving now.
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/project/document_views.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/hand_out.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/prefs/prefs.h"

using tvu::View;
using tvu::viewOf;
using tvu::pixel::handOut;
using tvu::pixel::PixelPane;
using tvu::pixel::SpriteView;
using tvu::pixel::TilemapView;
using tvu::pixel::handOut;

namespace {

// Resolves a host handle to a pixel view and passes the call on to it. A call that takes a handle
// first checks the view's kind, and gives false, 0 or no effect when the handle leads to no
// suitable view. Bytes for the host leave through handOut, which gets the host's buffer and its
// capacity. The encoded PNG and the pixel clipboard are shared by the whole process, not held per
// view, so calls on different views meet in them.
constexpr uint32_t kTilemapViewKind = tvu::pixel::kTilemapViewKind;
constexpr uint32_t kFontViewKind = 9;
constexpr int32_t kMaxResizeSide = 1024;

// static_cast checks nothing at run time, so the kind comparison alone makes the cast valid: no
// other class may carry kSpriteViewKind.
SpriteView* spriteOf(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v && v->kind == tvu::pixel::kSpriteViewKind ? static_cast<SpriteView*>(v) : nullptr;
}

TilemapView* tilemapViewOf(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v && v->kind == kTilemapViewKind ? dynamic_cast<TilemapView*>(v) : nullptr;
}

// The sprite, tilemap and font views: the kinds the pixel commands reach.
PixelPane* pixelPaneOf(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  if (!v) return nullptr;
  if (v->kind != tvu::pixel::kSpriteViewKind && v->kind != kTilemapViewKind && v->kind != kFontViewKind) return nullptr;
  // Three kinds lead here and the cast depends on the object's real type, so it can still give
  // null. Callers test the result.
  return dynamic_cast<PixelPane*>(v);
}

// The last PNG encoded, keyed by the view's instance, its document's
// generation and its count of loads (a load keeps the generation).
struct PngCache {
  // A new entry has empty bytes, which tvu_view_image_png treats as a miss, so the zeros here
  // never count as a match.
  uint32_t instance = 0;
  uint32_t generation = 0;
  uint32_t loads = 0;
  std::vector<uint8_t> bytes;
};

// One entry serves every sprite view: asking for two views' PNGs in turn encodes each time.
PngCache& pngCache() {
  static PngCache cache;
  return cache;
}

}  // namespace

extern "C" {

void tvu_view_set_asset_name(TVUViewHandle* handle, const char* name) {
  PixelPane* pane = pixelPaneOf(handle);
  if (!pane) return;
  // A null name clears the stored one. The sprite view's layout copies the name into its canvas
  // target's label, so a rename needs a new layout to show.
  pane->assetName = name ? name : "";
  pane->markLayout();
}

bool tvu_view_set_image(TVUViewHandle* handle, const uint8_t* png, uint64_t pngLength, const char* meta,
                        uint64_t metaLength) {
  SpriteView* s = spriteOf(handle);
  return s && s->setImage(png, pngLength, meta, metaLength);
}

bool tvu_view_replace_image(TVUViewHandle* handle, const uint8_t* png, uint64_t pngLength, const char* meta,
                            uint64_t metaLength) {
  SpriteView* s = spriteOf(handle);
  return s && s->replaceImage(png, pngLength, meta, metaLength);
}

uint32_t tvu_view_image_png(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity) {
  SpriteView* s = spriteOf(handle);
  if (!s) return 0;
  PngCache& cache = pngCache();
  // Two calls in a row with no edit or load between them encode once. Empty bytes are never a hit,
  // so an encode that gave nothing is tried again on the next call.
  const bool hit = cache.instance == s->instance && cache.generation == s->doc.generation &&
                   cache.loads == s->loads && !cache.bytes.empty();
  if (!hit) {
    cache.bytes = s->doc.png();
    cache.instance = s->instance;
    cache.generation = s->doc.generation;
    cache.loads = s->loads;
  }
  return handOut(cache.bytes.data(), cache.bytes.size(), dst, capacity);
}

uint32_t tvu_view_image_meta(TVUViewHandle* handle, char* dst, uint32_t capacity) {
  SpriteView* s = spriteOf(handle);
  if (!s) return 0;
  // Built anew on each call, and kept in a local so the text outlives the handOut call that reads
  // it.
  const std::string meta = s->doc.metaJson();
  return handOut(meta.data(), meta.size(), dst, capacity);
}

uint32_t tvu_view_document_generation(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  if (!v) return 0;
  // Sprite and tilemap views are read directly and other kinds go through documentGeneration. 0 is
  // also the answer when there is no view or no generation to report.
  if (SpriteView* s = spriteOf(handle)) return s->doc.generation;
  if (TilemapView* t = tilemapViewOf(handle)) return t->document.generation;
  uint32_t generation = 0;
  return tvu::documentGeneration(v, &generation) ? generation : 0;
}

bool tvu_view_pixel_busy(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  if (!v) return false;
  if (SpriteView* s = spriteOf(handle)) return s->busy();
  if (TilemapView* t = tilemapViewOf(handle)) return t->busy();
  return tvu::documentBusy(v);
}

bool tvu_view_pixel_command(TVUViewHandle* handle, uint32_t command) {
  PixelPane* pane = pixelPaneOf(handle);
  // The refusal is asked first, so a refused command never reaches pixelCommand.
  return pane && !pane->commandRefused(command) && pane->pixelCommand(command);
}

uint32_t tvu_view_pixel_state(TVUViewHandle* handle) {
  PixelPane* pane = pixelPaneOf(handle);
  return pane ? pane->pixelState() : 0;
}

bool tvu_view_sprite_resize(TVUViewHandle* handle, int32_t width, int32_t height, uint32_t mode, uint32_t anchor) {
  SpriteView* s = spriteOf(handle);
  // A side of 1024 passes and 1025 is refused, before the guard opens or the document is touched.
  if (!s || s->busy() || s->damaged || width > kMaxResizeSide || height > kMaxResizeSide) return false;
  // Both values are narrowed to a byte below. Without this test 256 would wrap to 0 and be taken
  // for a different mode or anchor.
  if (mode > 255 || anchor > 255) return false;
  // A pack picture keeps its file: the guard rolls the resize back.
  const SpriteView::GuardMark mark = s->guardBegin();
  const bool resized = s->doc.resize(width, height, static_cast<uint8_t>(mode), static_cast<uint8_t>(anchor));
  if (resized) {
    s->zoom = 0;
    s->edited();
  }
  // Runs whether or not the resize took place, to close what guardBegin opened.
  s->guardEnd(mark);
  // For a pack picture the resize may succeed and then be undone, so the host is told false.
  return resized && !s->pack.fromPack;
}

bool tvu_view_sprite_picture(TVUViewHandle* handle, const char* name, const uint8_t* png, uint64_t length) {
  SpriteView* s = spriteOf(handle);
  // pictureBytes gives more than a yes or no; only 1 counts as success here.
  return s && !s->damaged && s->pictureBytes(name, png, length) == 1;
}

bool tvu_view_sprite_picture_pixels(TVUViewHandle* handle, const char* name, const uint8_t* rgba, int32_t width,
                                    int32_t height) {
  SpriteView* s = spriteOf(handle);
  return s && !s->damaged && s->picturePixels(name, rgba, width, height);
}

uint32_t tvu_pixel_clipboard_png(uint8_t* dst, uint32_t capacity) {
  const tvu::pixel::Clipboard& board = tvu::pixel::clipboard();
  if (!board.pixels) return 0;
  const std::vector<uint8_t> png = tvu::pixel::encodePng(board.pixels->data(), board.width, board.height);
  return handOut(png.data(), png.size(), dst, capacity);
}

void tvu_pixel_set_clipboard_png(const uint8_t* png, uint64_t length) {
  if (!png) return;
  tvu::pixel::Pixels pixels;
  int32_t width = 0;
  int32_t height = 0;
  // Decoding goes into locals, so bytes that fail to decode leave the clipboard as it was.
  if (!tvu::pixel::decodePng(png, length, &pixels, &width, &height)) return;
  tvu::pixel::Clipboard& board = tvu::pixel::clipboard();
  // Pixels and both sides change together, because tvu_pixel_clipboard_png encodes from all three.
  board.pixels = std::move(pixels);
  board.width = width;
  board.height = height;
}

void tvu_pixel_set_snap_zoom(bool on) { tvu::prefs::set(tvu::prefs::kRowPixelSnapZoom, on ? 1 : 0); }

int tvu_pixel_snap_zoom(void) { return tvu::prefs::value(tvu::prefs::kRowPixelSnapZoom); }

}  // extern "C"
