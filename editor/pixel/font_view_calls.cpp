// The font view's C calls: the host hands it the font's three files (set, or
// replaced as one undoable step), reads them back to save through the buffer
// protocol, and answers the open panel with the file to make the font from.
#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/font_services.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/hand_out.h"

using tvu::font::FontView;
using tvu::pixel::handOut;

namespace {

tvu::font::FontImportHook importHook = nullptr;

FontView* fontOf(TVUViewHandle* handle) {
  tvu::View* v = tvu::viewOf(handle);
  return v && v->kind == tvu::font::kFontViewKind ? static_cast<FontView*>(v) : nullptr;
}

}  // namespace

void tvu::font::setFontImportHook(FontImportHook hook) { importHook = hook; }

extern "C" {

bool tvu_view_set_font(TVUViewHandle* handle, const char* json, uint64_t jsonLength, const uint8_t* png,
                       uint64_t pngLength, const uint8_t* file, uint64_t fileLength, const char* ext) {
  FontView* f = fontOf(handle);
  if (!f) return false;
  f->dropStroke();
  f->damaged = FontView::unreadable(json, jsonLength);
  const bool loaded = !f->damaged && f->document.load(json, jsonLength, png, pngLength, file, fileLength, ext);
  if (f->damaged) f->document.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  f->filesGeneration = static_cast<uint32_t>(f->document.generation);
  f->zoom = 0;
  f->edited();
  return loaded;
}

bool tvu_view_replace_font(TVUViewHandle* handle, const char* json, uint64_t jsonLength, const uint8_t* png,
                           uint64_t pngLength, const uint8_t* file, uint64_t fileLength, const char* ext) {
  FontView* f = fontOf(handle);
  if (!f) return false;
  f->endStroke(false);
  // A description damaged since it opened leaves the font as shown: saving it mends the file.
  if (FontView::unreadable(json, jsonLength) ||
      !f->document.replace(json, jsonLength, png, pngLength, file, fileLength, ext)) {
    return false;
  }
  f->filesGeneration = static_cast<uint32_t>(f->document.generation);
  f->edited();
  return true;
}

uint32_t tvu_view_font_json(TVUViewHandle* handle, char* dst, uint32_t capacity) {
  FontView* f = fontOf(handle);
  if (!f) return 0;
  const std::string text = f->document.json();
  return handOut(text.data(), text.size(), dst, capacity);
}

uint32_t tvu_view_font_png(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity) {
  FontView* f = fontOf(handle);
  if (!f) return 0;
  const std::vector<uint8_t>& bytes = f->document.pngBytes();
  return handOut(bytes.data(), bytes.size(), dst, capacity);
}

uint32_t tvu_view_font_file(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity) {
  FontView* f = fontOf(handle);
  if (!f || !f->document.state.file) return 0;
  const std::vector<uint8_t>& bytes = *f->document.state.file;
  return handOut(bytes.data(), bytes.size(), dst, capacity);
}

const char* tvu_view_font_file_ext(TVUViewHandle* handle) {
  FontView* f = fontOf(handle);
  if (!f || !f->hasSource()) return "";
  return f->document.state.fileExt.c_str();
}

bool tvu_view_font_import(TVUViewHandle* handle, const char* name, const uint8_t* data, uint64_t length) {
  if (FontView* f = fontOf(handle)) return f->importFile(name, data, length);
  tvu::View* v = tvu::viewOf(handle);
  return v != nullptr && importHook != nullptr && importHook(*v, name, data, length);
}

}  // extern "C"
