/* The interface records checked by a C11 compiler: tvu.h must stay valid C with
 * the same layout the C++ side sees. */
#include <stddef.h>

#include "editor/capi/tvu.h"
#include "editor/capi/tests/tvu_layout_checks.h"

#define TVU_LAYOUT_CHECK(condition, what) _Static_assert(condition, what)
TVU_LAYOUT_CHECKS

/* Offsets as the C compiler lays them out, compared with the C++ ones at run time. */
size_t tvuFrameOffsetInC(int which) {
  switch (which) {
    case 0: return sizeof(TVUFrame);
    case 1: return offsetof(TVUFrame, game_handle);
    case 2: return offsetof(TVUFrame, open_target);
    case 3: return offsetof(TVUEvent, phase);
    default: return offsetof(TVULayer, offset_y);
  }
}
