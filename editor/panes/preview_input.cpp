// The preview pane's input: pointer, touches and wheel over the picture go to
// the running game (or pick an entity while paused or failed), keys go to the
// game while it runs and step through the recorded past while it is paused,
// the command chords restart and stop it, and the strip scrubs the past.
#include <cmath>

#include "editor/panes/preview_view.h"
#include "editor/panes/preview_words.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

constexpr float kTrackGap = 8;
constexpr uint32_t kPrintableFirst = 32;
constexpr uint32_t kPrintableLast = 126;

bool isTouchEvent(const TVUEvent& e) { return e.pointer == TVU_POINTER_TOUCH; }

}  // namespace

// Takes the two end words and a gap of 8 beside each off the strip. A strip from 12 to 388 with
// words 20 and 24 wide gives a track from 40 to 356. In a narrow pane right can fall below left,
// so callers must compare them.
void PreviewView::trackEnds(const float strip[4], float* left, float* right) const {
  const kit::Painter p = measurer();
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  *left = strip[0] + p.measure(caption, preview::kStripStart).width + kTrackGap;
  *right = strip[2] - p.measure(caption, preview::liveWords.text()).width - kTrackGap;
}

void PreviewView::scrubTo(float x) {
  if (!session) return;
  float strip[4];
  stripRect(strip);
  float left = 0, right = 0;
  trackEnds(strip, &left, &right);
  // A pane too narrow for a track has nothing to scrub: it shows the present.
  if (!(right > left)) {
    session->showFrame(-1);
    return;
  }
  uint32_t first = 0, last = 0;
  session->history(&first, &last);
  // Adding a half makes the later cut to a whole number round to the nearest frame: 3.4 frames
  // back becomes 3.9 and gives 3, while 3.6 becomes 4.1 and gives 4. A pointer right of the track
  // counts as zero frames back.
  const float back = std::max(0.0f, (right - x) / (right - left) * kStripSpan) + 0.5f;
  // The range is tested before the subtraction, so a pointer far to the left gives the first frame
  // and the unsigned result cannot wrap.
  const uint32_t target = back >= static_cast<float>(last - first) ? first : last - static_cast<uint32_t>(back);
  session->showFrame(target == last ? -1 : int64_t{target});
  dirty = 1;
}

bool PreviewView::event(const TVUEvent& e) {
  if (!session) return View::event(e);
  bool handled = false;
  // Open panels see each event first, because they lie over the picture and would otherwise let
  // presses through to the game.
  if (panelEvent(e, &handled)) return handled;
  const uint32_t state = session->state;
  const bool running = state == game::kRunning;
  const bool inside = gameRect[0] <= e.x && e.x < gameRect[2] && gameRect[1] <= e.y && e.y < gameRect[3];
  float gx = 0, gy = 0;
  gamePoint(e.x, e.y, &gx, &gy);

  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      if (state == game::kPaused) {
        float strip[4];
        stripRect(strip);
        // The strip is tested before the picture it can lie over, as a press there would otherwise
        // pick an entity. The drag then belongs to the strip until release, even when the pointer
        // leaves it.
        if (strip[0] <= e.x && e.x < strip[2] && strip[1] <= e.y && e.y < strip[3]) {
          scrubbing = true;
          scrubTo(e.x);
          return true;
        }
      }
      const int32_t hit = targets.hitAt(e.x, e.y, scrollY, isTouchEvent(e) ? kTouchSlop : 0);
      // Only a press that hits no control goes to the game or picks an entity. Touches search a
      // little wider around each control.
      if (inside && hit < 0) {
        if (running) {
          if (isTouchEvent(e)) {
            session->touch(e.touch_id, game::kTouchBegan, gx, gy);
          } else {
            mouseButtons |= 1u;
            session->mouse(gx, gy, mouseButtons, true);
          }
          pointerInGame = true;
          return true;
        }
        if (state == game::kPaused || state == game::kFailed) {
          session->pick(session->pickAt(gx, gy));
          return true;
        }
      }
      return View::event(e);
    }
    case TVU_EVENT_DRAG:
    case TVU_EVENT_MOVE: {
      if (scrubbing) {
        scrubTo(e.x);
        return true;
      }
      // The base sees the move in any case; over the picture it counts as handled whatever the
      // base answers.
      if (!running) return View::event(e) || inside;
      // A drag begun in the game is still reported outside the picture, where its coordinates can
      // be negative or beyond the scene, until the release ends it.
      if (inside || pointerInGame) {
        if (isTouchEvent(e)) {
          session->touch(e.touch_id, game::kTouchMoved, gx, gy);
        } else {
          session->mouse(gx, gy, mouseButtons, inside);
        }
        if (pointerInGame) return true;
      }
      // Plain hovering reaches both the game and the base. The crosshair is set after the base has
      // run, so the base cannot replace it.
      const bool handled = View::event(e);
      if (!inside) return handled;
      cursor = TVU_CURSOR_CROSSHAIR;
      return true;
    }
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT: {
      if (scrubbing) {
        scrubbing = false;
        return true;
      }
      // This asks who took the press, not whether the game still runs, so a game paused in the
      // middle of a press still hears that the button or finger was lifted.
      if (pointerInGame) {
        pointerInGame = false;
        if (isTouchEvent(e)) {
          session->touch(e.touch_id, game::kTouchEnded, gx, gy);
        } else {
          mouseButtons &= ~1u;
          session->mouse(gx, gy, mouseButtons, inside);
        }
        return true;
      }
      return View::event(e);
    }
    case TVU_EVENT_SCROLL:
      if (inside && running) {
        session->wheel(e.dy);
        return true;
      }
      return View::event(e);
    case TVU_EVENT_EXIT:
      if (running) session->mouse(0, 0, mouseButtons, false);
      return View::event(e);
    case TVU_EVENT_KEY_DOWN:
    case TVU_EVENT_KEY_UP:
      break;
    default:
      return View::event(e);
  }

  const bool down = e.kind == TVU_EVENT_KEY_DOWN;
  // The run and stop chords: Command, or Control where that stands for it (the
  // desktop that is not the Mac, which Linux reports).
  const bool command = (e.modifiers & TVU_MOD_COMMAND) != 0 ||
                       (hostPlatform == kPlatformWindows && (e.modifiers & TVU_MOD_CONTROL) != 0);
  if (down && command) {
    // Tested before keys go to the game, so restart and stop also work while it is running and
    // taking input.
    const bool restart = e.key == TVU_KEY_RETURN ||
                         (e.key == TVU_KEY_CHARACTER && (e.character == 'r' || e.character == 'R'));
    if (restart) {
      session->run(session->clock);
      dirty = 1;
      return true;
    }
    if (e.key == TVU_KEY_CHARACTER && e.character == '.') {
      session->stop();
      dirty = 1;
      return true;
    }
  }
  // Other Command chords are left to the base and do not reach the game as key presses.
  if (down && (e.modifiers & TVU_MOD_COMMAND) != 0) return View::event(e);

  if (state == game::kPaused) {
    if (down && e.modifiers == 0 && (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT)) {
      stepHistory(e.key == TVU_KEY_LEFT ? -1 : 1);
      dirty = 1;
      return true;
    }
    return View::event(e);
  }
  if (running) {
    // Modifiers are passed on first, so they are up to date in the game when the key itself
    // arrives.
    game::modifiersToGame(*session, e.modifiers);
    const uint32_t code = game::engineKeyOf(e);
    if (code != 0) {
      session->key(code, down);
      // Text goes along only on key down, without Control, and for codes 32 to 126, each of which
      // fits the single char sent.
      if (down && e.character >= kPrintableFirst && e.character <= kPrintableLast &&
          (e.modifiers & TVU_MOD_CONTROL) == 0) {
        const char typed[2] = {static_cast<char>(e.character), 0};
        session->text(typed);
      }
      return true;
    }
  }
  return View::event(e);
}

}  // namespace tvu
