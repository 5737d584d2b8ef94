// The publish sheet's test seam: an injected record or link takes the place of
// the publish state's from the next read on.
#include "editor/export/testing/publish_seam.h"

#include "editor/capi/view_handle.h"
#include "editor/export/view/publish_view.h"

namespace tvu::publish::testing {
namespace {

PublishView* sheetOf(TVUViewHandle* view) {
  View* v = viewOf(view);
  return v != nullptr && v->kind == TVU_VIEW_PUBLISH ? dynamic_cast<PublishView*>(v) : nullptr;
}

}  // namespace

void Seam::inject(PublishView& sheet, const Project& record) {
  sheet.injectedRecord = record;
  sheet.projectRead = false;
  sheet.refresh();
  sheet.markLayout();
}

void Seam::injectLink(PublishView& sheet, int32_t state, const Link& link) {
  sheet.injectedLink = link;
  sheet.injectedLinkState = state;
  sheet.projectRead = false;
  sheet.refresh();
  sheet.markLayout();
}

bool injectProject(TVUViewHandle* view, const Project& record) {
  PublishView* sheet = sheetOf(view);
  if (sheet == nullptr) return false;
  Seam::inject(*sheet, record);
  return true;
}

bool injectLink(TVUViewHandle* view, int32_t state, const Link& link) {
  PublishView* sheet = sheetOf(view);
  if (sheet == nullptr) return false;
  Seam::injectLink(*sheet, state, link);
  return true;
}

}  // namespace tvu::publish::testing
