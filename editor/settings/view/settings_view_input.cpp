// The Project Settings view's input: the effect-slider drag, undo keys, slider
// steps from the arrow keys and Escape, and activation routed to the pages.
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

// Turns events into drags, undo, slider steps and page changes. A press on a slider starts one of
// three drags (demo setting, tune or effect), and later drag and release events go to whichever is
// active before the base View sees them. Drags remember a target's id, not its index, and look it
// up again on every move. Keyboard steps go through activate, which picks the page's handler by
// the target's type. Closing is only queued in actions.
bool commandZ(const TVUEvent& e) {
  // Command chords are Ctrl chords on Linux.
  return e.kind == TVU_EVENT_KEY_DOWN && (e.modifiers & (TVU_MOD_COMMAND | TVU_MOD_CONTROL)) != 0 &&
         e.key == TVU_KEY_CHARACTER &&
         (e.character == 'z' || e.character == 'Z');
}

}  // namespace

// The caller must have checked that data[1] is below kEffectCount, as it indexes doc.effects here.
// The intensity is saved before sliderAt runs, so dragStart holds the value from before the press,
// and the press itself already places the slider.
void ProjectSettingsView::effectPress(int32_t hit, float x) {
  const Target& t = targets.targets[hit];
  draggedEffect = static_cast<int32_t>(t.data[1]);
  dragStart = doc.effects[t.data[1]].intensity;
  dragTarget = t.id;
  pressedId = t.id;
  sliderAt(t, x);
}

bool ProjectSettingsView::event(const TVUEvent& e) {
  // Hit tests and id lookups below read the target table, so the layout has to be current first.
  ensureLayout();
  if (demoEvent(e)) {
    dirty = 1;
    return true;
  }
  // The lambda gives its many returns one way out, where a handled event marks the view dirty.
  const bool handled = [&] {
    switch (e.kind) {
      case TVU_EVENT_PRESS: {
        const int32_t hit = targets.hitAt(e.x, e.y, scrollY, touch ? kTouchSlop : 0);
        if (hit >= 0) {
          const Target& t = targets.targets[hit];
          const bool slider = t.data[0] == kTypeIntensity && t.data[1] < kEffectCount;
          // A disabled slider starts no drag and is left to the base View.
          if (slider && (t.flags & kTargetDisabled) == 0) {
            effectPress(hit, e.x);
            return true;
          }
          if (t.data[0] == kTypeDemoSetting && t.role == kRoleSlider) {
            settingDrag = static_cast<int32_t>(t.data[1]);
            settingDragTarget = t.id;
            pressedId = t.id;
            mechanicSettingAt(t, e.x);
            return true;
          }
          if (t.data[0] == kTypeTuneSlider && session != nullptr) {
            tunePress(hit, e.x, e.time);
            return true;
          }
        }
        return View::event(e);
      }
      case TVU_EVENT_DRAG:
        // -1 means that no such drag is running.
        if (settingDrag != -1) {
          const int32_t at = targets.find(settingDragTarget);
          // If a new layout dropped the target, find gives a negative index: nothing moves, but
          // the event still counts as handled because the drag goes on.
          if (at >= 0) mechanicSettingAt(targets.targets[at], e.x);
          return true;
        }
        if (tuneDrag.active()) {
          const int32_t at = targets.find(tuneDragTarget);
          if (at >= 0) tuneAt(targets.targets[at], e.x, e.time);
          return true;
        }
        if (draggedEffect != -1) {
          const int32_t at = targets.find(dragTarget);
          if (at >= 0) sliderAt(targets.targets[at], e.x);
          return true;
        }
        return View::event(e);
      case TVU_EVENT_RELEASE:
      case TVU_EVENT_DRAG_OUT:
        if (settingDrag != -1) {
          settingDrag = -1;
          settingDragTarget = 0;
          pressedId = 0;
          return true;
        }
        if (tuneDrag.active()) {
          // Leaving by DRAG_OUT passes false, which tells the tune and effect drags apart from a
          // normal release.
          tuneRelease(e.kind == TVU_EVENT_RELEASE);
          pressedId = 0;
          return true;
        }
        if (draggedEffect != -1) {
          endDrag(e.kind == TVU_EVENT_RELEASE);
          pressedId = 0;
          return true;
        }
        return View::event(e);
      case TVU_EVENT_KEY_DOWN:
        break;
      default:
        return View::event(e);
    }
    if (commandZ(e)) {
      // With Shift held the argument is true, which asks for redo instead of undo.
      undo((e.modifiers & TVU_MOD_SHIFT) != 0);
      return true;
    }
    const int32_t focused = focusId != 0 ? targets.find(focusId) : -1;
    if ((e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT) && focused >= 0) {
      // A copy, not a reference, so that it stays valid if activating it rebuilds the target
      // table.
      const Target t = targets.targets[focused];
      const bool setting = t.data[0] == kTypeDemoSetting && t.role == kRoleSlider;
      if (t.data[0] == kTypeIntensity || t.data[0] == kTypeTuneSlider || setting) {
        activate(t, e.key == TVU_KEY_LEFT ? kActionDecrement : kActionIncrement);
        return true;
      }
    }
    // Escape acts here only when no target has the focus. It first dismisses an open refusal or
    // removal question, then closes the view on its start page, and on other pages goes back.
    if (e.key == TVU_KEY_ESCAPE && focused < 0) {
      if (!refusal.empty() || confirmRemove) {
        refusal.clear();
        confirmRemove = false;
        edited();
      } else if (page == startPage) {
        actions.push_back(kActionClose);
      } else {
        back();
      }
      return true;
    }
    return View::event(e);
  }();
  if (handled) dirty = 1;
  return handled;
}

bool ProjectSettingsView::activate(const Target& target, uint32_t how) {
  // This check covers every caller, including the arrow keys, which do not look at the flag
  // themselves.
  if ((target.flags & kTargetDisabled) != 0) return false;
  const uint32_t type = target.data[0];
  bool done = false;
  if (type == kTypeDone) {
    actions.push_back(kActionClose);
    done = true;
  } else if (type == kTypeBack) {
    back();
    done = true;
  } else if (type >= kTypeText && type <= kTypeAddPacks) {
    done = activateMain(target, how);
  } else if (type >= kTypeOrigin && type <= kTypeOriginMore) {
    done = activateOrigin(target);
  } else if (type >= kTypePackRow && type <= kTypePackCredit) {
    done = activatePacks(target, how);
  } else if (type == kTypeThanks || type == kTypeCreditsPreview) {
    done = activateCredits(target);
  } else if (type >= kTypeArtChange && type <= kTypeArtApply) {
    done = activateArt(target);
  } else if ((type >= kTypeMechanicUnlink && type <= kTypeMechanicCopy) || type == kTypeRefusalOk ||
             type == kTypeRemoveChoice || (type >= kTypeTuneSlider && type <= kTypeOpenTuneFile)) {
    done = activateMechanics(target, how);
  } else if (type == kTypeDemoSetting || type == kTypeDemoRestart || type == kTypeDemo) {
    done = activateDemo(target, how);
  } else if (type == kTypeNoteUndo) {
    // The undo runs only while the note offers it, and its result becomes the answer.
    done = noteUndoable && undo(false);
  }
  dirty = 1;
  return done;
}

}  // namespace tvu::settings
