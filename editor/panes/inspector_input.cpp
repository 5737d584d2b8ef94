// The inspector's input: tab presses, the tune sliders' drags (live on every
// move, written once on release, restored on cancel), tune presses from the
// switch and from accessibility steps, and the Values tab's row actions.
#include <algorithm>

#include "editor/panes/inspector_view.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

// Turns pointer events and activations into tab changes and tune edits. A press on a slider starts
// a drag in event, each move goes through tuneAt, and release or drag-out ends it; switches and
// single steps arrive through activate and pressTune instead. Both paths reach a tune through the
// row number its target carries, which indexes the tables built by the last layout and is checked
// before use. Events not handled here go on to the base classes.
constexpr float kKnobRegular = 9, kKnobTouch = 14;

}  // namespace

void InspectorView::tuneAt(const Target& target, float x, double time) {
  const uint32_t row = indexOf(target);
  if (!drag.active() || !tuneRowValid(row)) return;
  const mechanics::Tune& tune = tuneGroups[tuneRows[row].group].tunes[tuneRows[row].tune];
  const float r = touch ? kKnobTouch : kKnobRegular;
  // The track is inset by the knob's radius at both ends. A target from 100 to 318 with radius 9
  // maps 109 to the minimum and 309 to the maximum; x = 159 is a quarter of the way, or 2.5 in a
  // range of 0 to 10 before clampValue.
  const float left = target.x0 + r;
  const float right = target.x1 - r;
  // A control too narrow for its knob yields 0, and so the minimum, instead of dividing by zero or
  // less.
  const float t = right > left ? std::clamp((x - left) / (right - left), 0.0f, 1.0f) : 0.0f;
  const double value = mechanics::clampValue(tune, tune.min + (tune.max - tune.min) * t);
  // Moves that come out at the same value stop here, with no call to the session and no new
  // layout.
  if (value == drag.current) return;
  drag.move(session, value, time);
  markLayout();
}

void InspectorView::pressTune(const Target& target, uint32_t how) {
  const uint32_t row = indexOf(target);
  if (!session || !tuneRowValid(row)) return;
  const mechanics::TuneGroup& group = tuneGroups[tuneRows[row].group];
  const mechanics::Tune& tune = group.tunes[tuneRows[row].tune];
  // Starts from the current value, so an action that is neither a switch press nor a step changes
  // nothing and returns below.
  double value = tune.value;
  if (tagOf(target) == kTagSwitch) {
    value = tune.value == 0 ? 1 : 0;
  } else if (how == kActionDecrement) {
    value = mechanics::clampValue(tune, tune.value - tune.step);
  } else if (how == kActionIncrement) {
    value = mechanics::clampValue(tune, tune.value + tune.step);
  }
  if (value == tune.value) return;
  // A running game gets the new value in its global at once; setTune is called whether or not the
  // game runs.
  if (session->state == game::kRunning) session->setGlobal(group.module + "." + tune.name, value, tune.kind == 1, nullptr);
  mechanics::setTune(*session, group.file, tune.name, value);
}

bool InspectorView::activate(const Target& target, uint32_t how) {
  const uint32_t tag = tagOf(target);
  if (tag == kTagTab) {
    const auto code = static_cast<uint8_t>(indexOf(target));
    // Pressing the tab already open keeps its scroll position.
    if (code != tab) setScroll(0);
    tab = code;
  } else if (tag == kTagSlider || tag == kTagSwitch) {
    pressTune(target, how);
  } else if (tab == kTabValues && tag == kTagFilter) {
    const float r[4] = {target.x0, target.y0, target.x1, target.y1};
    requestField(r, valueFilter.c_str(), "Filter values", 0, false);
    return true;
  } else if (tab == kTabValues && (tag == kTagValue || tag == kTagOpen || tag == kTagEntity ||
                                   tag == kTagMechanicsLink)) {
    if (!activateValue(target)) return false;
  } else {
    return GamePane::activate(target, how);
  }
  markLayout();
  return true;
}

bool InspectorView::event(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_SECONDARY_PRESS:
    case TVU_EVENT_UNSENT_POINTER: {
      if (tab != kTabValues) break;
      const int32_t hit = targets.hitAt(e.x, e.y, scrollY, 0);
      if (hit < 0) break;
      const Target& t = targets.targets[hit];
      const uint32_t row = indexOf(t);
      // The bound on row is tested before valueRows[row] is read. Only rows of kind 1 open the
      // menu.
      if ((tagOf(t) != kTagValue && tagOf(t) != kTagEntity) || row >= valueRows.size() || valueRows[row].kind != 1) {
        break;
      }
      // Press and hover are cleared before the menu opens, so the row is not left looking pressed.
      pressedId = 0;
      pressedInside = 0;
      hoveredId = 0;
      valueMenu(static_cast<int32_t>(row), e.x, e.y);
      return true;
    }
    case TVU_EVENT_PRESS: {
      const int32_t hit = targets.hitAt(e.x, e.y, scrollY, e.pointer == TVU_POINTER_TOUCH ? kKnobTouch : 0);
      if (hit < 0) break;
      const Target& t = targets.targets[hit];
      if (tagOf(t) != kTagSlider || !tuneRowValid(indexOf(t))) break;
      const TuneRow& r = tuneRows[indexOf(t)];
      // The drag must begin before tuneAt, which does nothing without an active one. The value
      // then jumps to the pressed point.
      drag.begin(tuneGroups[r.group], tuneGroups[r.group].tunes[r.tune]);
      dragRow = indexOf(t);
      pressedId = t.id;
      pressedInside = 1;
      focusId = t.id;
      tuneAt(t, e.x, e.time);
      dirty = 1;
      return true;
    }
    case TVU_EVENT_DRAG: {
      if (!drag.active()) break;
      // Looked up by id on each move, because a layout during the drag may rebuild the targets. If
      // the slider is gone, the event is still consumed.
      const int32_t i = targets.find(pressedId);
      if (i >= 0) tuneAt(targets.targets[i], e.x, e.time);
      return true;
    }
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT: {
      if (!drag.active()) break;
      pressedId = 0;
      pressedInside = 0;
      // Only a release passes true and keeps the value; a drag-out passes false.
      drag.end(session, e.kind == TVU_EVENT_RELEASE);
      markLayout();
      return true;
    }
    default: break;
  }
  return View::event(e);
}

}  // namespace tvu
