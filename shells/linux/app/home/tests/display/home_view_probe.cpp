/*
 * Goes through the C handle to the C++ home view, which it must belong to, so that tests can count
 * a list and queue actions for the next drain.
 */
#include "shells/linux/app/home/tests/display/home_view_probe.h"

#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"

namespace tavlo_app_test {

namespace {
tvu::home::HomeView& home(TVUViewHandle* view) { return *dynamic_cast<tvu::home::HomeView*>(tvu::viewOf(view)); }
}  // namespace

std::size_t homeListSize(TVUViewHandle* view, std::uint32_t list) { return home(view).model.lists.at(list).size(); }

void queueHomeAction(TVUViewHandle* view, std::uint32_t kind, const std::string& name, const std::string& text) {
  home(view).queue(kind, 0, name, text);
}

}  // namespace tavlo_app_test
