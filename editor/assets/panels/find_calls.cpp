// The find pane's C calls: each answers 0 and does nothing unless the handle's
// view is a find pane.
#include "editor/assets/panels/find_view.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"

namespace {

tvu::FindView* findOf(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view && view->kind == TVU_VIEW_FIND ? dynamic_cast<tvu::FindView*>(view) : nullptr;
}

}  // namespace

extern "C" {

void tvu_find_set(TVUViewHandle* handle, const char* query, const char* replacement, uint32_t flags) {
  if (tvu::FindView* find = findOf(handle)) find->set(query, replacement, flags);
}

uint32_t tvu_find_result_count(TVUViewHandle* handle) {
  tvu::FindView* find = findOf(handle);
  if (!find) return 0;
  find->refresh();
  return find->total;
}

uint32_t tvu_find_replace_all(TVUViewHandle* handle) {
  tvu::FindView* find = findOf(handle);
  return find ? find->replaceAll() : 0;
}

}  // extern "C"
