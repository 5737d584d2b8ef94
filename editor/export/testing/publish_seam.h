// What tests hand a publish sheet in place of the publish state: a project
// record (so the form, the page card, the confirmation and the taken-down card
// can be reached, which nothing in this build does) and a 7-day link. Linked
// only by tests.
#pragma once

#include <cstdint>

#include "editor/capi/tvu_view.h"
#include "editor/export/publish.h"

namespace tvu {
class PublishView;
}

namespace tvu::publish::testing {

struct Seam {
  // From the sheet's next refresh on, it reads `record` as its project record; it lays out again now.
  static void inject(PublishView& sheet, const Project& record);
  // Likewise the link state and the link.
  static void injectLink(PublishView& sheet, int32_t state, const Link& link);
};

// The same through a view handle; false when the handle holds no publish sheet.
bool injectProject(TVUViewHandle* view, const Project& record);
bool injectLink(TVUViewHandle* view, int32_t state, const Link& link);

}  // namespace tvu::publish::testing
