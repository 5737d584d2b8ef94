// The View's input: the default pointer and key handling over its hit targets,
// touch taps held back until it is clear the finger does not pan, and touch
// pans turned into scroll events.
#include "editor/kit/view.h"

namespace tvu {
namespace {

// Slop of a touch hit-test; the mouse hits exactly.
constexpr float kTouchSlop = 6;
// A touch that moves no further than this (points) is still a tap.
constexpr float kTapDistance = 10;

// The events that update pointerKind; scroll, exit and key events leave the last kind in place.
bool pointerEventKind(uint32_t kind) {
  return kind == TVU_EVENT_PRESS || kind == TVU_EVENT_DRAG || kind == TVU_EVENT_RELEASE || kind == TVU_EVENT_MOVE ||
         kind == TVU_EVENT_UNSENT_POINTER || kind == TVU_EVENT_DRAG_OUT;
}

// A pen catches moving content and pans like a finger, but deferTap holds back touch presses only,
// so a pen press on a target takes effect at once.
bool byFinger(const TVUEvent& ev) { return ev.pointer == TVU_POINTER_TOUCH || ev.pointer == TVU_POINTER_PEN; }

}  // namespace

int32_t View::hit(float x, float y, float slop) const { return targets.hitAt(x, y, scrollY, slop); }

void View::setCursorFor(int32_t index) {
  if (index < 0) cursor = TVU_CURSOR_ARROW;
  else if (targets.targets[index].role == kRoleTextField) cursor = TVU_CURSOR_TEXT;
  else cursor = TVU_CURSOR_POINTING_HAND;
}

// Layout comes first so that hit tests see current targets. An event is then offered to the
// catching of moving content, to the held tap or running pan, and last to `event`; the first that
// takes it ends the chain.
bool View::handleEvent(const TVUEvent& ev) {
  ensureLayout();
  if (pointerEventKind(ev.kind)) {
    pointerKind = static_cast<uint8_t>(ev.pointer);
    if (ev.kind == TVU_EVENT_PRESS && byFinger(ev) && scrolling() && !replaying) {
      // The press only catches the moving content; a drag from here pans on.
      stopScrolling();
      pressedId = 0;
      tapPending = 0;
      panFrom(ev);
      dirty = 1;
      return true;
    }
  }
  if (tapEvent(ev)) return true;
  return event(ev);
}

bool View::event(const TVUEvent& ev) {
  switch (ev.kind) {
    case TVU_EVENT_PRESS:
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_MOVE:
    case TVU_EVENT_EXIT:
    case TVU_EVENT_DRAG_OUT:
      return pointer(ev);
    case TVU_EVENT_SCROLL:
      // Content that now fits still gets scroll events while the scroller is tracking or moving,
      // so a gesture that began earlier can finish.
      if (contentHeight > height || scroller.tracking || scroller.moving()) return scrollEvent(ev);
      return false;
    case TVU_EVENT_KEY_DOWN:
      break;
    default:
      return false;
  }
  switch (ev.key) {
    case TVU_KEY_ESCAPE:
      if (!focusId) return false;  // so a sheet can close on it
      focusId = 0;
      dirty = 1;
      return true;
    case TVU_KEY_TAB:
      moveFocus((ev.modifiers & TVU_MOD_SHIFT) ? -1 : 1);
      return true;
    case TVU_KEY_RETURN:
    case TVU_KEY_SPACE: {
      const int32_t index = focusId ? targets.find(focusId) : -1;
      // The focused target may have gone in a later layout; the key is then left unhandled. A
      // disabled one swallows the key without activating.
      if (index < 0) return false;
      const Target t = targets.targets[index];
      if (!(t.flags & kTargetDisabled)) {
        activate(t, 1);
        dirty = 1;
      }
      return true;
    }
    default:
      return false;
  }
}

// A press remembers its target, drags track whether the pointer is still over it, and a release
// activates it only when it ends on that same target. The target is kept by id, as its index may
// change when the view is laid out between events.
bool View::pointer(const TVUEvent& ev) {
  const float slop = pointerKind == TVU_POINTER_TOUCH ? kTouchSlop : 0;
  switch (ev.kind) {
    case TVU_EVENT_PRESS: {
      const int32_t index = hit(ev.x, ev.y, slop);
      if (index >= 0) {
        const Target& t = targets.targets[index];
        if (t.flags & kTargetDisabled) return true;  // swallowed
        pressedId = t.id;
        pressedInside = 1;
        hoveredId = 0;
        dirty = 1;
        const Rect r = targets.viewRect(t, scrollY);
        const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
        // A touch press is held here while the target already shows as pressed. For other pointers
        // and for a replayed press deferTap does nothing and the press stands.
        deferTap(ev, rect, 0);
        return true;
      }
      // A finger on empty space may be starting a pan, so focus is kept; a press that cannot pan
      // clears it below.
      if (byFinger(ev) && contentHeight > height) {
        panFrom(ev);
        return true;
      }
      if (focusId) {
        focusId = 0;
        dirty = 1;
      }
      return false;
    }
    case TVU_EVENT_DRAG: {
      if (!pressedId) return false;
      const int32_t index = hit(ev.x, ev.y, slop);
      const uint8_t inside = index >= 0 && targets.targets[index].id == pressedId;
      if (inside != pressedInside) dirty = 1;
      pressedInside = inside;
      return true;
    }
    case TVU_EVENT_RELEASE: {
      if (!pressedId) return false;
      const int32_t pressed = targets.find(pressedId);
      const int32_t index = hit(ev.x, ev.y, slop);
      // The press is over before activate runs, so a scroll made from there can hover again;
      // rehover does nothing while pressedId is set.
      pressedId = 0;
      pressedInside = 0;
      dirty = 1;
      if (pressed >= 0 && index == pressed) {
        const Target t = targets.targets[pressed];  // activate may lay the view out again
        if (ev.pointer != TVU_POINTER_TOUCH) hoveredId = t.id;
        activate(t, 1);
      }
      return true;
    }
    case TVU_EVENT_MOVE: {
      const int32_t index = hit(ev.x, ev.y, 0);
      const uint32_t id = index >= 0 ? targets.targets[index].id : 0;
      const uint32_t before = cursor;
      setCursorFor(index);
      if (id != hoveredId || cursor != before) dirty = 1;
      hoveredId = id;
      pointerInView = 1;
      // Kept so that rehover can repeat the hit test after the content scrolls under a resting
      // pointer.
      hoverPoint[0] = ev.x;
      hoverPoint[1] = ev.y;
      return index >= 0;
    }
    case TVU_EVENT_EXIT:
      if (hoveredId) dirty = 1;
      hoveredId = 0;
      pointerInView = 0;
      cursor = TVU_CURSOR_ARROW;
      return false;
    case TVU_EVENT_DRAG_OUT:
      if (pressedId) dirty = 1;
      pressedId = 0;
      pressedInside = 0;
      return true;
    default:
      return false;
  }
}

// Holds a touch press until tapEvent knows whether it is a tap, and returns whether it did. `rect`
// is in view coordinates and widens where the release still counts; null gives a zero rectangle. A
// nonzero `hold` keeps the tap pending through TVU_EVENT_UNSENT_POINTER.
bool View::deferTap(const TVUEvent& ev, const float* rect, uint8_t hold) {
  if (ev.kind != TVU_EVENT_PRESS || ev.pointer != TVU_POINTER_TOUCH || replaying) return false;
  tapPending = 1;
  panning = 0;
  holdThrough8 = hold;
  for (int i = 0; i < 4; ++i) tapRect[i] = rect ? rect[i] : 0;
  heldEvent = ev;
  lastPoint[0] = ev.x;
  lastPoint[1] = ev.y;
  dirty = 1;
  return true;
}

// Starts a pan at this point. Phase 1 marks the first movement still to be sent; tapEvent moves on
// to 2 after it.
void View::panFrom(const TVUEvent& ev) {
  panning = 1;
  panPhase = 1;
  heldEvent = ev;
  lastPoint[0] = ev.x;
  lastPoint[1] = ev.y;
}

// Settles a held tap first, then drives a pan. A drag within kTapDistance is swallowed, a longer
// one turns the tap into a pan: an offset of (6, 8) gives 36 + 64 = 100 and is still a tap, (8, 8)
// gives 128 and pans. Returning false lets handleEvent pass the event on to `event`.
bool View::tapEvent(const TVUEvent& ev) {
  if (!panning && !tapPending) return false;
  const float dx = ev.x - heldEvent.x;
  const float dy = ev.y - heldEvent.y;
  const bool nearPress = dx * dx + dy * dy <= kTapDistance * kTapDistance;

  if (tapPending) {
    auto cancel = [&] {
      tapPending = 0;
      pressedId = 0;
      dirty = 1;
    };
    switch (ev.kind) {
      case TVU_EVENT_PRESS:
      case TVU_EVENT_SCROLL:
      case TVU_EVENT_MAGNIFY:
      case TVU_EVENT_SECONDARY_PRESS:
        cancel();
        return false;
      case TVU_EVENT_DRAG:
        // lastPoint stays at the press, so the pan's first scroll covers the whole distance: after
        // drags to 4 and 9 points, one at 12 scrolls by 12.
        if (nearPress) return true;
        cancel();
        panning = 1;
        panPhase = 1;
        break;  // the drag is the pan's first movement
      case TVU_EVENT_RELEASE: {
        cancel();
        // The rectangle matters when the release itself lands far from the press with no long drag
        // before it; such a drag would already have begun a pan.
        const bool inRect = tapRect[0] - kTapDistance <= ev.x && ev.x <= tapRect[2] + kTapDistance &&
                            tapRect[1] - kTapDistance <= ev.y && ev.y <= tapRect[3] + kTapDistance;
        if (nearPress || inRect) {
          // While set, deferTap refuses the press, which therefore reaches its target instead of
          // being held again.
          replaying = 1;
          TVUEvent press = heldEvent;
          press.time = ev.time;
          event(press);
          // The release repeats the press position, not the point where the finger lifted, so both
          // hit the same place.
          TVUEvent release = heldEvent;
          release.kind = TVU_EVENT_RELEASE;
          release.clicks = 0;
          release.time = ev.time;
          event(release);
          replaying = 0;
        }
        return true;
      }
      case TVU_EVENT_UNSENT_POINTER:
        if (holdThrough8) return true;
        cancel();
        return false;
      case TVU_EVENT_DRAG_OUT:
        cancel();
        return true;
      default:
        return false;
    }
  }

  switch (ev.kind) {
    case TVU_EVENT_PRESS:
      panning = 0;
      return false;
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT: {
      TVUEvent s = ev;
      s.kind = TVU_EVENT_SCROLL;
      s.modifiers = 0;
      // Each scroll of a pan is reported at the point where the finger went down; only dx and dy
      // follow the finger.
      s.x = heldEvent.x;
      s.y = heldEvent.y;
      s.dx = s.dy = 0;
      const bool isDrag = ev.kind == TVU_EVENT_DRAG;
      // The finger lifted without having moved, so the end is sent with no movement before it.
      if (!isDrag && panPhase == 1 && ev.x == lastPoint[0] && ev.y == lastPoint[1]) {
        s.phase = TVU_PHASE_PAN_ENDED;
        panning = 0;
        event(s);
        return true;
      }
      s.dx = ev.x - lastPoint[0];
      s.dy = ev.y - lastPoint[1];
      s.phase = panPhase;
      lastPoint[0] = ev.x;
      lastPoint[1] = ev.y;
      panning = 0;
      if (!isDrag && s.dx == 0 && s.dy == 0) {
        s.phase = TVU_PHASE_PAN_ENDED;
        event(s);
        return true;
      }
      event(s);
      panPhase = 2;
      if (isDrag) {
        panning = 1;
      } else {
        // A release that also moved sends two scrolls: from y 50 to 57 the first carries dy 7, the
        // second ends the pan with zero.
        s.phase = TVU_PHASE_PAN_ENDED;
        s.dx = s.dy = 0;
        event(s);
      }
      return true;
    }
    case TVU_EVENT_UNSENT_POINTER:
      return true;
    default:
      return false;
  }
}

}  // namespace tvu
