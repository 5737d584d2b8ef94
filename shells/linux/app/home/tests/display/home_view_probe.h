// What the display tests read of and put into the home view's model, kept out
// of the test's own file: the core's view headers and the X11 headers that
// find a window's id cannot meet in one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/capi/tvu_view.h"

namespace tavlo_app_test {

std::size_t homeListSize(TVUViewHandle* view, std::uint32_t list);
// Queues an action as the person's click would.
void queueHomeAction(TVUViewHandle* view, std::uint32_t kind, const std::string& name, const std::string& text = "");

}  // namespace tavlo_app_test
