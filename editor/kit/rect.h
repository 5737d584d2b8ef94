// tvu::Rect: an axis-aligned rectangle by its edges, as the hit targets and the
// accessibility tree hand them out.
#pragma once

namespace tvu {

struct Rect {
  float x0;
  float y0;
  float x1;
  float y1;
};

}  // namespace tvu
