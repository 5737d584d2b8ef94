// What the preview's floating panels do: their buttons, switches and intensity
// sliders, and the input they take before the game does while one is open (a
// press outside the render-effects panel closes it, the capture panel keeps
// every press, Escape closes the panel shown).
#include <algorithm>
#include <cmath>

#include "editor/panes/preview_view.h"
#include "editor/project/game_session.h"
#include "editor/settings/render_effect_names.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Applies presses, drags and keys to the panels' state. panelEvent sorts the raw events, handling
// slider drags, outside presses and Escape itself and handing the rest to View::event.
// activatePanel carries out a button, switch or slider step by the target's tag. Changes to the
// live effects go through applyFx, which passes them to the session and asks for a redraw, while
// changes that alter rows or button states also call markLayout. The insets here are the distance
// from a slider target's edges to the ends of its value range.
constexpr float kInsetRegular = 9, kInsetTouch = 14;
constexpr float kStep = 0.05f;

// Clamps to 0 to 1 and snaps to whole percents, so with kPercent at 100, 0.337 becomes 0.34 and
// 1.03 becomes 1. Both drags and key steps pass through here, which keeps their results on the
// same grid.
float wholePercent(float value) { return std::round(std::clamp(value, 0.0f, 1.0f) * kPercent) / kPercent; }

// The right and bottom edges are excluded, so a point on the border between two touching
// rectangles belongs to one of them.
bool within(const Target& t, float x, float y) { return t.x0 <= x && x < t.x1 && t.y0 <= y && y < t.y1; }

}  // namespace

void PreviewView::applyFx() {
  if (session) session->setLiveRenderFX(fx);
  dirty = 1;
}

// Maps x to an intensity between the two insets. A regular target from 100 to 320 has its range
// from 109 to 311, so x = 210 gives 101 / 202, or 0.5. A target too narrow for its insets gives 0.
void PreviewView::fxSliderAt(const Target& target, float x) {
  const uint32_t index = indexOf(target);
  if (index >= settings::kEffectCount) return;
  const float a = touch ? kInsetTouch : kInsetRegular;
  const float left = target.x0 + a;
  const float right = target.x1 - a;
  const float fraction = right > left ? (x - left) / (right - left) : 0.0f;
  const float value = wholePercent(fraction);
  TvRenderEffect& effect = (&fx.bloom)[index];
  // Pointer moves that stay within the same percent stop here, so the session is not sent
  // identical settings again.
  if (value == effect.intensity) return;
  effect.intensity = value;
  applyFx();
}

// Returns true for a tag it knows, even when nothing changed, and false otherwise. Cases that
// break go on to markLayout; those that return early leave the layout as it is.
bool PreviewView::activatePanel(const Target& target, uint32_t how) {
  const uint32_t index = indexOf(target);
  switch (tagOf(target)) {
    case kTagEffectsClose:
      closeEffects();
      break;
    case kTagEffectsEnable:
      fx.enabled = !fx.enabled;
      applyFx();
      break;
    case kTagEffectSwitch:
      // With effects off as a whole the single switches do nothing, but they keep their own on or
      // off state for when effects come back.
      if (!fx.enabled || index >= settings::kEffectCount) return true;
      (&fx.bloom)[index].enabled = !(&fx.bloom)[index].enabled;
      applyFx();
      break;
    case kTagEffectSlider: {
      if (index >= settings::kEffectCount) return true;
      TvRenderEffect& effect = (&fx.bloom)[index];
      // The step is five percent, and increment wins if both bits are set. From 0.98 an increment
      // reaches 1.03 and is clamped to 1; a further one changes nothing and returns early.
      const float step = (how & kActionIncrement) ? kStep : (how & kActionDecrement) ? -kStep : 0.0f;
      const float value = wholePercent(effect.intensity + step);
      if (value == effect.intensity) return true;
      effect.intensity = value;
      applyFx();
      break;
    }
    case kTagEffectsSave:
      if (sameForPanel(fx, session->projectRenderFX())) return true;
      session->saveRenderFXAsDefault(fx);
      break;
    case kTagCaptureSave:
      // Saving and copying leave captureShown alone, so the panel stays open afterwards.
      requestOpen(kOpenSaveScreenshot, "", "");
      return true;
    case kTagCaptureCopy:
      requestOpen(kOpenCopyScreenshot, "", "");
      return true;
    case kTagCaptureCover:
      // The cover takes the encoded PNG bytes, not the raw pixels used for drawing, and this
      // button then closes the panel.
      session->setCover(session->screenshotPng.data(), session->screenshotPng.size());
      captureShown = 0;
      break;
    case kTagCaptureClose:
      captureShown = 0;
      break;
    default:
      return false;
  }
  markLayout();
  return true;
}

// The return value says whether a panel took charge of the event, and *handled says whether the
// event was used up. The two can differ: a scroll outside the panel returns true with *handled
// false.
bool PreviewView::panelEvent(const TVUEvent& e, bool* handled) {
  if (!panelsShown()) return false;
  // If both panels are open, the capture panel decides how outside presses, scrolls and Escape
  // behave.
  const bool capture = captureShown != 0;
  const int32_t panelIndex = targets.find(targetId(capture ? "preview.screenshot" : "preview.view-settings"));
  const bool inside = panelIndex >= 0 && within(targets.targets[panelIndex], e.x, e.y);
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      const int32_t hit = targets.hitAt(e.x, e.y, scrollY, e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0);
      // Sliders are tested before the outside check, because touch slop can hit one from just
      // beyond the panel's edge. The press sets the value at once and starts the drag.
      if (hit >= 0 && groupOf(targets.targets[hit]) == kGroupPanels && tagOf(targets.targets[hit]) == kTagEffectSlider) {
        const Target& t = targets.targets[hit];
        dragSlider = static_cast<int32_t>(indexOf(t));
        focusId = t.id;
        pressedId = t.id;
        pressedInside = 1;
        fxSliderAt(t, e.x);
        *handled = true;
        return true;
      }
      if (!inside) {
        if (capture) {
          *handled = true;
          return true;
        }
        // Worked out before closeEffects and markLayout, while the hit index still refers to the
        // current targets. A press on a target outside the panel group closes the panel and still
        // goes to View::event; a press on nothing, or on a panel target reached through slop, only
        // closes it.
        const bool panelHit = hit >= 0 && groupOf(targets.targets[hit]) == kGroupPanels;
        closeEffects();
        markLayout();
        *handled = hit < 0 || panelHit ? true : View::event(e);
        return true;
      }
      *handled = View::event(e);
      return true;
    }
    case TVU_EVENT_DRAG:
    case TVU_EVENT_MOVE:
      if (dragSlider >= 0) {
        // The target is found again by id, since a layout during the drag may move it in the list.
        // Only x is used, so the pointer can drift above or below the slider.
        const int32_t i = targets.find(pressedId);
        if (i >= 0) fxSliderAt(targets.targets[i], e.x);
      } else {
        // The result is dropped and the move counts as handled regardless, so the game does not
        // see pointer moves while a panel is open.
        View::event(e);
      }
      *handled = true;
      return true;
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (dragSlider >= 0) {
        dragSlider = -1;
        pressedId = 0;
        pressedInside = 0;
        // The drag itself asked only for redraws. This layout refreshes the slider's value text
        // and whether Save is enabled.
        markLayout();
        *handled = true;
      } else {
        *handled = View::event(e);
      }
      return true;
    case TVU_EVENT_SCROLL:
      *handled = !capture && inside ? View::event(e) : false;
      return true;
    case TVU_EVENT_KEY_DOWN: {
      if (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT) {
        // The arrow keys step a slider only while it has the focus, which a press on it also
        // gives. Otherwise they go on to View::event.
        const int32_t f = targets.find(focusId);
        if (f >= 0 && groupOf(targets.targets[f]) == kGroupPanels && tagOf(targets.targets[f]) == kTagEffectSlider) {
          activatePanel(targets.targets[f], e.key == TVU_KEY_LEFT ? kActionDecrement : kActionIncrement);
          *handled = true;
          return true;
        }
      }
      if (e.key == TVU_KEY_ESCAPE) {
        if (capture) {
          captureShown = 0;
          shotPending = false;
        } else {
          closeEffects();
        }
        markLayout();
        *handled = true;
        return true;
      }
      *handled = View::event(e);
      return true;
    }
    default:
      *handled = View::event(e);
      return true;
  }
}

}  // namespace tvu
