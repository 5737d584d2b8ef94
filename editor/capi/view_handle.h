// The box behind a TVUViewHandle: the core view and whether the handle owns it.
// The libraries that implement view calls include it; hosts see the handle only
// as the opaque record of tvu_view.h.
#pragma once

#include <cstdint>

#include "editor/capi/tvu_view.h"

namespace tvu {
class View;
}  // namespace tvu

struct TVUViewHandle {
  tvu::View* view;
  uint8_t owns;  // 1: tvu_view_destroy deletes the view
};

namespace tvu {

// The handle's view, or null for a null handle or an empty box.
inline View* viewOf(const TVUViewHandle* handle) { return handle ? handle->view : nullptr; }

}  // namespace tvu
