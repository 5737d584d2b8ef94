// The new-asset sheet in the view factory and the font view's import call, and
// its C calls: begin, the queued outcomes, the created files, create and name.
#include <string>

#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/chrome_services.h"
#include "editor/pixel/font_services.h"

namespace tvu {
namespace {

View* makeView(uint32_t kind) {
  return kind == TVU_VIEW_NEW_ASSET ? new NewAssetView() : nullptr;
}

NewAssetView* sheetOf(View& view) {
  return view.kind == TVU_VIEW_NEW_ASSET ? dynamic_cast<NewAssetView*>(&view) : nullptr;
}

NewAssetView* sheetOf(TVUViewHandle* handle) {
  View* view = viewOf(handle);
  return view != nullptr ? sheetOf(*view) : nullptr;
}

bool importFont(View& view, const char* name, const uint8_t* data, uint64_t length) {
  NewAssetView* sheet = sheetOf(view);
  return sheet != nullptr && sheet->importFont(name, data, length);
}

}  // namespace

void registerNewAssetSheet() {
  font::setFontImportHook(importFont);
  putViewMakerInFront<makeView>();
}

}  // namespace tvu

extern "C" {

void tvu_new_asset_begin(TVUViewHandle* handle, const char* text) {
  if (tvu::NewAssetView* sheet = tvu::sheetOf(handle)) sheet->begin(text);
}

int tvu_new_asset_next_action(TVUViewHandle* handle, TVUNewAssetAction* out) {
  // The text outlives the call until this thread's next one, whatever the view does meanwhile.
  thread_local std::string text;
  tvu::NewAssetView* sheet = tvu::sheetOf(handle);
  if (sheet == nullptr || out == nullptr || sheet->actions.empty()) return 0;
  const tvu::NewAssetView::Action action = sheet->actions.front();
  sheet->actions.pop_front();
  text = action.text;
  out->type = action.type;
  out->count = action.type == tvu::NewAssetView::kCreated ? static_cast<int32_t>(sheet->createdFiles.size()) : 0;
  out->text = text.c_str();
  return 1;
}

const char* tvu_new_asset_file(TVUViewHandle* handle, uint32_t index) {
  tvu::NewAssetView* sheet = tvu::sheetOf(handle);
  if (sheet == nullptr || index >= sheet->createdFiles.size()) return nullptr;
  return sheet->createdFiles[index].c_str();
}

bool tvu_new_asset_create(TVUViewHandle* handle) {
  tvu::NewAssetView* sheet = tvu::sheetOf(handle);
  return sheet != nullptr && sheet->create();
}

bool tvu_new_asset_set_name(TVUViewHandle* handle, const char* text) {
  tvu::NewAssetView* sheet = tvu::sheetOf(handle);
  if (sheet == nullptr) return false;
  sheet->typeName(text);
  return sheet->problem.empty();
}

}  // extern "C"
