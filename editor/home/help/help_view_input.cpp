// The help view's keys and the pointer over its toolbar: history and search
// chords, scrolling keys, and content under the bar kept from being hovered or
// pressed through it.
#include "editor/home/help/help_view.h"

namespace tvu::help {
namespace {

constexpr float kLineStep = 40;

}  // namespace

bool HelpView::event(const TVUEvent& ev) {
  if ((ev.kind == TVU_EVENT_PRESS || ev.kind == TVU_EVENT_MOVE) && ev.y < barHeight) {
    const float slop = ev.pointer == TVU_POINTER_TOUCH ? 6.f : 0.f;
    const int32_t at = targets.hitAt(ev.x, ev.y, scrollY, slop);
    if (at >= 0 && targets.targets[at].scrolls) {
      if (hoveredId != 0) {
        hoveredId = 0;
        dirty = 1;
      }
      cursor = TVU_CURSOR_ARROW;
      return true;
    }
  }
  if (ev.kind != TVU_EVENT_KEY_DOWN) return View::event(ev);

  // The command chords use Command on a Mac and Ctrl elsewhere; Option is Alt.
  const uint32_t commandBits = hostPlatform == kPlatformMac ? TVU_MOD_COMMAND : (TVU_MOD_COMMAND | TVU_MOD_CONTROL);
  const bool command = (ev.modifiers & commandBits) != 0;
  const bool option = (ev.modifiers & TVU_MOD_OPTION) != 0;
  const bool shift = (ev.modifiers & TVU_MOD_SHIFT) != 0;
  const float pageStep = height - barHeight - kLineStep;
  const auto scrollBy = [&](float delta) {
    setScroll(scrollY + delta);
    return true;
  };
  switch (ev.key) {
    case TVU_KEY_CHARACTER:
      if (!command) break;
      if (ev.character == '[') {
        go(-1);
        return true;
      }
      if (ev.character == ']') {
        go(1);
        return true;
      }
      if (ev.character == 'f' || ev.character == 'F') {
        const int32_t at = targets.find(targetId("help.search"));
        if (at >= 0) {
          const Target target = targets.targets[at];  // activating lays the view out again
          activate(target, kActionPress);
        }
        return true;
      }
      break;
    case TVU_KEY_LEFT:
      if (command || option) {
        go(-1);
        return true;
      }
      break;
    case TVU_KEY_RIGHT:
      if (command || option) {
        go(1);
        return true;
      }
      break;
    case TVU_KEY_UP: return scrollBy(-kLineStep);
    case TVU_KEY_DOWN: return scrollBy(kLineStep);
    case TVU_KEY_BACKSPACE:
      if (focusId == 0) {
        go(-1);
        return true;
      }
      break;
    case TVU_KEY_ESCAPE:
      if (barOpen) {
        closeBar();
        return true;
      }
      break;
    case TVU_KEY_SPACE:
      if (focusId == 0) return scrollBy(shift ? -pageStep : pageStep);
      break;
    case TVU_KEY_HOME: setScroll(0); return true;
    case TVU_KEY_END: setScroll(contentHeight); return true;
    case TVU_KEY_PAGE_UP: return scrollBy(-pageStep);
    case TVU_KEY_PAGE_DOWN: return scrollBy(shift ? -pageStep : pageStep);
    default: break;
  }
  return View::event(ev);
}

}  // namespace tvu::help
