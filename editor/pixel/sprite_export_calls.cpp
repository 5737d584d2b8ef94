// The sprite view's export C calls: availability, the export bytes (through a
// one-entry process-wide cache) and names of the current clip and frame, and
// what the export sheet handed to the host to save, copy or drag out.
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/hand_out.h"
#include "editor/pixel/sprite_view.h"

using tvu::pixel::handOut;
using tvu::pixel::SpriteView;

namespace {

// The kind is compared before the cast because `static_cast` checks nothing at run time. Null
// covers both a missing view and a view of another kind, and each call below then answers 0 or
// false.
SpriteView* exportedSpriteOf(TVUViewHandle* handle) {
  tvu::View* v = tvu::viewOf(handle);
  return v && v->kind == tvu::pixel::kSpriteViewKind ? static_cast<SpriteView*>(v) : nullptr;
}

// The last export made, keyed by the view's instance, its document's
// generation and load count, and the choice.
struct ExportCache {
  uint32_t instance = 0;
  uint32_t generation = 0;
  uint32_t loads = 0;
  tvu::pixel::ExportChoice choice{};
  std::vector<uint8_t> bytes;
};

// One entry serves all sprite views, so exporting from two of them in turn encodes again each
// time.
ExportCache& exportCache() {
  static ExportCache cache;
  return cache;
}

}  // namespace

extern "C" {

bool tvu_view_sprite_export_available(TVUViewHandle* handle, uint32_t exportKind) {
  SpriteView* s = exportedSpriteOf(handle);
  // The kind is tested at its full 32 bits before it is narrowed; otherwise 256 would wrap to 0
  // and pass as a frame export.
  return s && exportKind <= tvu::pixel::kExportGif && tvu::pixel::exportAvailable(s->doc, static_cast<uint8_t>(exportKind));
}

uint32_t tvu_view_sprite_export(TVUViewHandle* handle, uint32_t exportKind, uint32_t scale, uint8_t* dst,
                                uint32_t capacity) {
  SpriteView* s = exportedSpriteOf(handle);
  if (!s || exportKind > tvu::pixel::kExportGif) return 0;
  // A scale above 16 becomes 0, which `exportSprite` refuses, so the call hands out zero bytes.
  const auto given = static_cast<int32_t>(scale <= tvu::pixel::kExportMaxScale ? scale : 0);
  const tvu::pixel::ExportChoice choice = tvu::pixel::shownChoice(s->doc, static_cast<uint8_t>(exportKind), given);
  ExportCache& cache = exportCache();
  // Repeating the call with the same document state and choice reuses the bytes without encoding
  // again. Empty bytes never count as a hit, so a failed export is tried afresh.
  const bool hit = cache.instance == s->instance && cache.generation == s->doc.generation && cache.loads == s->loads &&
                   cache.choice == choice && !cache.bytes.empty();
  if (!hit) {
    // The result can go unread because a failure leaves the bytes empty. The key is stored either
    // way, and the emptiness test above keeps it from matching.
    tvu::pixel::exportSprite(s->doc, choice, &cache.bytes);
    cache.instance = s->instance;
    cache.generation = s->doc.generation;
    cache.loads = s->loads;
    cache.choice = choice;
  }
  return handOut(cache.bytes.data(), cache.bytes.size(), dst, capacity);
}

uint32_t tvu_view_sprite_export_name(TVUViewHandle* handle, uint32_t exportKind, uint32_t scale, char* dst,
                                     uint32_t capacity) {
  SpriteView* s = exportedSpriteOf(handle);
  if (!s || exportKind > tvu::pixel::kExportGif) return 0;
  // Scale 0 is named like scale 1, without a suffix, and huge values are capped so the cast stays
  // positive. The name is built without asking whether the export is available.
  const int32_t counted = scale == 0 ? 1 : static_cast<int32_t>(std::min<uint32_t>(scale, INT32_MAX));
  const std::string name = tvu::pixel::exportFileName(
      s->assetName, s->doc, tvu::pixel::shownChoice(s->doc, static_cast<uint8_t>(exportKind), counted));
  return handOut(name.data(), name.size(), dst, capacity);
}

uint32_t tvu_view_sprite_export_chosen(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity) {
  SpriteView* s = exportedSpriteOf(handle);
  if (!s) return 0;
  // Hands out what the export sheet already holds; nothing is encoded here and the cache is not
  // involved.
  const std::vector<uint8_t>& bytes = s->exportSheet.handedBytes;
  return handOut(bytes.data(), bytes.size(), dst, capacity);
}

uint32_t tvu_view_sprite_export_chosen_name(TVUViewHandle* handle, char* dst, uint32_t capacity) {
  SpriteView* s = exportedSpriteOf(handle);
  if (!s) return 0;
  const std::string& name = s->exportSheet.handedName;
  return handOut(name.data(), name.size(), dst, capacity);
}

bool tvu_view_sprite_export_drag_at(TVUViewHandle* handle, float x, float y) {
  SpriteView* s = exportedSpriteOf(handle);
  return s && s->exportDragAt(x, y);
}

}  // extern "C"
