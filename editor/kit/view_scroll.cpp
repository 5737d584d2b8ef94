// The View's vertical scroll (its Scroller over scrollY) and hovering again
// after the content moved under a resting pointer.
#include <algorithm>

#include "editor/kit/view.h"

namespace tvu {

// The range runs from 0 to the content that does not fit: content 900 in a view of 600 scrolls to
// 300. Shorter content gives 0, not a negative end.
ScrollAxis View::scrollAxisY() const {
  const bool taller = contentHeight > height;
  return ScrollAxis{0, std::max(0.0f, contentHeight - height), height, static_cast<uint8_t>(taller), 1};
}

namespace {
// The view scrolls only vertically.
ScrollAxis fixedX(float width) { return ScrollAxis{0, 0, width, 0, 1}; }
}  // namespace

bool View::scrollEvent(const TVUEvent& ev) {
  float x = 0;
  float y = scrollY;
  const bool answer = scroller.scroll(ev, &x, &y, fixedX(width), scrollAxisY());
  scrollerMoved(y);
  return answer;
}

// Shared by scroll events and timed steps. scrollY changes before rehover, whose hit test depends
// on it.
void View::scrollerMoved(float y) {
  if (y == scrollY) return;
  scrollY = y;
  dirty = 1;
  scrollMoved();
  rehover();
}

void View::stepScroll(double now) {
  if (!scroller.moving()) return;
  float x = 0;
  float y = scrollY;
  scroller.step(now, &x, &y, fixedX(width), scrollAxisY());
  scrollerMoved(y);
}

void View::setScroll(float y) {
  // Asking for the position the scroller has just reached leaves its motion running. Any other
  // call stops it, even when clamping leaves scrollY unchanged.
  const bool ownedByScroller = (scroller.moving() || scroller.tracking) && scroller.last[0] == 0 &&
                               scroller.last[1] == scrollY;
  if (y == scrollY && ownedByScroller) return;
  scroller.stop();
  const float clamped = std::max(0.0f, std::min(y, std::max(0.0f, contentHeight - height)));
  if (clamped == scrollY) return;
  scrollY = clamped;
  dirty = 1;
  rehover();
}

// Repeats the hit test at the last pointer position. It is skipped during a press, so hover does
// not change under a held button, and for touch, which has no resting pointer.
void View::rehover() {
  if (!pointerInView || pressedId || pointerKind == TVU_POINTER_TOUCH) return;
  const int32_t index = hit(hoverPoint[0], hoverPoint[1], 0);
  const uint32_t id = index >= 0 ? targets.targets[index].id : 0;
  if (id == hoveredId) return;
  hoveredId = id;
  setCursorFor(index);
  dirty = 1;
}

}  // namespace tvu
