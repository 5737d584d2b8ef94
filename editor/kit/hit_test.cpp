// Finding the target under a pointer: the exact pass from the topmost target
// down, then, for touch, the nearest target within a slop around the hit rectangles.
#include "editor/kit/hit_targets.h"

namespace tvu {

int32_t Targets::hitAt(float x, float y, float scrollY, float slop) const {
  grow();
  const bool inBand = bandTop <= y && y < bandBottom;
  const float scrolledY = y + scrollY;
  auto hittable = [&](const Target& t) { return t.actions != 0 && (inBand || !t.scrolls); };

  for (uint32_t i = count; i-- > 0;) {
    const Target& t = targets[i];
    if (!hittable(t)) continue;
    const float v = t.scrolls ? scrolledY : y;
    const Rect r = hitRect(t);
    if (r.x0 <= x && x < r.x1 && r.y0 <= v && v < r.y1) return static_cast<int32_t>(i);
  }
  if (!(slop > 0)) return -1;

  int32_t best = -1;
  float bestDistance = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Target& t = targets[i];
    if (!hittable(t)) continue;
    const Rect r = hitRect(t);
    if (t.across && !(r.x1 > r.x0)) continue;  // limited to nothing: out of sight
    const float v = t.scrolls ? scrolledY : y;
    if (!(r.x0 - slop <= x && x < r.x1 + slop && r.y0 - slop <= v && v < r.y1 + slop)) continue;
    const float cx = (t.x0 + t.x1) * 0.5f - x;
    const float cy = (t.y0 + t.y1) * 0.5f - v;
    const float distance = cx * cx + cy * cy;
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int32_t>(i);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace tvu
