// The tilemap view's C calls: the map loaded from its ".tilemap" text or
// replaced by a changed file, the tileset picture's bytes, and the text and
// tileset name the host reads back.
#include <cstdint>
#include <limits>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/hand_out.h"
#include "editor/pixel/tilemap_view.h"

using tvu::pixel::TilemapView;

namespace {

// The document reads texts and pictures of at most this many bytes.
constexpr uint64_t kMaxBytes = std::numeric_limits<uint32_t>::max();

TilemapView* tilemapOf(TVUViewHandle* handle) {
  tvu::View* v = tvu::viewOf(handle);
  return v && v->kind == tvu::pixel::kTilemapViewKind ? dynamic_cast<TilemapView*>(v) : nullptr;
}

}  // namespace

extern "C" {

bool tvu_view_set_tilemap(TVUViewHandle* handle, const char* json, uint64_t length) {
  TilemapView* t = tilemapOf(handle);
  if (!t || length > kMaxBytes) return false;
  return t->setTilemap(json, static_cast<uint32_t>(json ? length : 0));
}

bool tvu_view_replace_tilemap(TVUViewHandle* handle, const char* json, uint64_t length) {
  TilemapView* t = tilemapOf(handle);
  if (!t || length > kMaxBytes) return false;
  return t->replaceTilemap(json, static_cast<uint32_t>(json ? length : 0));
}

bool tvu_view_set_tileset(TVUViewHandle* handle, const uint8_t* png, uint64_t length) {
  TilemapView* t = tilemapOf(handle);
  if (!t || length > kMaxBytes) return false;
  return t->setTilesetPicture(png, static_cast<uint32_t>(png ? length : 0));
}

uint32_t tvu_view_tilemap(TVUViewHandle* handle, char* dst, uint32_t capacity) {
  TilemapView* t = tilemapOf(handle);
  if (!t) return 0;
  const std::string text = t->document.json();
  return tvu::pixel::handOut(text.data(), text.size(), dst, capacity);
}

const char* tvu_view_tileset_name(TVUViewHandle* handle) {
  TilemapView* t = tilemapOf(handle);
  return t ? t->document.image.c_str() : "";
}

}  // extern "C"
