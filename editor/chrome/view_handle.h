// The box behind a TVUViewHandle: the core view and whether the handle owns it.
#pragma once

#include <cstdint>

#include "editor/chrome/tvu.h"
#include "editor/foundation/view.h"

struct TVUViewHandle {
  tvu::View* view;
  uint8_t owns;  // 1: tvu_view_destroy deletes the view
};

namespace tvu {

// The handle's view, or null for a null handle or an empty box.
inline View* viewOf(const TVUViewHandle* handle) { return handle ? handle->view : nullptr; }

}  // namespace tvu
