// The code view's pointer: which events reach the text, and the text pointer
// itself: clicks, double and triple clicks, gutter clicks, dragging by
// characters, words or lines, touch taps and pans with their momentum.
#include <algorithm>

#include "editor/code/code_view.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr float kTapRadiusSquared = 100;  // a touch that stays within 10 points is a tap
constexpr float kDragScrollStep = 16;     // the most a drag past the code area scrolls per event

bool is_touch(const TVUEvent& e) { return e.pointer == TVU_POINTER_TOUCH; }

}  // namespace

// The order of the tests decides who gets an event: the tray, then the pickers, then hit targets
// laid over the view, and last the text. A press that falls through to handle_text_pointer also
// sends its later drags there, since pressedId is then 0.
bool CodeView::event(const TVUEvent& ev) {
  // Takes the later of the two times, so an event with an older stamp cannot turn the view's clock
  // back.
  now = std::max(now, ev.time);
  sync_prefs();
  if (ev.kind != TVU_EVENT_MOVE) hide_hover_link();
  if (tray_event(ev)) return true;
  switch (ev.kind) {
    case TVU_EVENT_PRESS: {
      if (picker_docked()) {
        close_tile_picker(true);
        close_colour_picker(true);
      }
      if (tile_pointer(ev) || colour_pointer(ev)) return true;
      const int32_t target = targets.hitAt(ev.x, ev.y, scrollY, is_touch(ev) ? kTouchSlop : 0);
      if (target >= 0) return View::event(ev);
      if (picker_open) return true;  // the picker owns the view's taps
      // A floating picker's card takes presses between its controls; the text under it stays put.
      for (const Box& card : {tile_picker_rect(), colour_picker_rect()}) {
        if (ev.x >= card.x && ev.y >= card.y && ev.x < card.x + card.w && ev.y < card.y + card.h) return true;
      }
      // A command press with clicks at 2 or more is left to the text pointer, so it selects a word
      // or lines as a plain one does.
      const bool command_press = (ev.modifiers & TVU_MOD_COMMAND) && !is_touch(ev) && ev.clicks < 2 &&
                                 ev.x >= gutter_width() && ev.y >= code_top();
      if (command_press) {
        // An asset string opens its asset; any other place follows the name there.
        ensure_metrics();
        dismiss_completions();
        editor.set_caret(hit(ev.x, ev.y), false);
        Pos under;
        // Both ways out start from the press: the asset test looks at the character under the
        // pointer, while the jump reads the caret, which is why the caret is set first.
        if (!char_under(ev.x, ev.y, &under) || !open_asset_at(under)) jump_to_definition(editor.caret);
        markLayout();
        changed();
        return true;
      }
      return handle_text_pointer(ev);
    }
    case TVU_EVENT_DRAG:
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      // A picker sees a drag or release only while it is the one being dragged; otherwise the
      // event belongs to whichever control or text took the press.
      if (!picker_docked() && ((tile.dragging && tile_pointer(ev)) || (colour.dragging_opacity && colour_pointer(ev)))) {
        return true;
      }
      if (pressedId != 0) return View::event(ev);
      return handle_text_pointer(ev);
    case TVU_EVENT_MOVE: {
      if (!picker_docked()) {
        // The tile picker's answer is stored before the colour picker is asked. Written straight
        // into the || after colour_pointer, it would be skipped when that returned true, and the
        // tile picker would miss the move.
        const bool tile_took = tile_pointer(ev);
        if (colour_pointer(ev) || tile_took) {
          View::event(ev);
          if (cursor != TVU_CURSOR_ARROW) dirty = 1;
          cursor = TVU_CURSOR_ARROW;
          return true;
        }
      }
      const bool taken = View::event(ev);
      // Runs for taken moves too, with the flag false, so hover_link also hears that the pointer
      // has gone onto a control.
      hover_link(ev.x, ev.y, !taken && (ev.modifiers & TVU_MOD_COMMAND) && !is_touch(ev));
      if (taken) return true;
      const uint32_t wanted = ev.x >= gutter_width() && ev.y >= code_top() ? TVU_CURSOR_TEXT : TVU_CURSOR_ARROW;
      if (wanted != cursor) {
        cursor = wanted;
        dirty = 1;
      }
      return false;
    }
    case TVU_EVENT_SCROLL:
      if (picker_open) return picker_scroll_event(ev);
      return scroll_gesture(ev);
    case TVU_EVENT_KEY_DOWN:
      if (handle_key(ev)) {
        blink_start = now;
        return true;
      }
      return View::event(ev);
    default:
      return View::event(ev);
  }
}

// Turns a touch event into a scroll event measured from pan_point, then moves pan_point up to the
// touch. With moved false the deltas stay zero. A touch going from y 200 to 190 gives dy -10.
void CodeView::pan_step(const TVUEvent& e, uint32_t phase, bool moved) {
  TVUEvent scroll{};
  scroll.kind = TVU_EVENT_SCROLL;
  scroll.time = e.time;
  scroll.x = e.x;
  scroll.y = e.y;
  scroll.phase = phase;
  if (moved) {
    scroll.dx = e.x - pan_point[0];
    scroll.dy = e.y - pan_point[1];
  }
  scroll_gesture(scroll);
  pan_point[0] = e.x;
  pan_point[1] = e.y;
}

// Keeps the unit first pressed selected whichever way the drag goes, by switching the fixed end.
// With a word at 4 to 9 as anchor, dragging back to a word at 0 to 3 selects from 9 to 0, and
// dragging on to one at 10 to 14 selects from 4 to 14.
void CodeView::select_from_anchor_range(Range at) {
  if (at.start < drag_anchor_start) {
    editor.set_selection(drag_anchor_end, at.start);
  } else {
    editor.set_selection(drag_anchor_start, std::max(drag_anchor_end, at.end));
  }
}

// The press picks a pointer_mode, drags act on it and may turn a touch press into a pan, and
// release or drag-out sets it back to kPointerNone.
bool CodeView::handle_text_pointer(const TVUEvent& e) {
  ensure_metrics();
  const bool shift = e.modifiers & TVU_MOD_SHIFT;
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      blink_start = now;
      dismiss_completions();
      focusId = 0;
      if (e.y < code_top()) return true;
      editor.unmark();
      press_point[0] = pan_point[0] = e.x;
      press_point[1] = pan_point[1] = e.y;
      press_clicks = static_cast<int32_t>(e.clicks);
      // A touch may still become a pan, so the caret stays where it is until the release shows it
      // was a tap.
      if (is_touch(e)) {
        pointer_mode = kPointerTouchPress;
        return true;
      }
      const Pos p = hit(e.x, e.y);
      if (e.x < gutter_width()) {
        pointer_mode = kPointerGutterLines;
        const Range r = editor.line_range(p.line);
        drag_anchor_start = r.start;
        drag_anchor_end = r.end;
        editor.set_selection(shift ? editor.anchor : r.start, r.end);
      } else if (e.clicks == 2) {
        pointer_mode = kPointerWords;
        const Range r = editor.word_range(p);
        drag_anchor_start = r.start;
        drag_anchor_end = r.end;
        editor.set_selection(r.start, r.end);
      } else if (e.clicks >= 3) {
        pointer_mode = kPointerLines;
        const Range r = editor.line_range(p.line);
        drag_anchor_start = r.start;
        drag_anchor_end = r.end;
        editor.set_selection(r.start, r.end);
      } else {
        pointer_mode = kPointerCharacters;
        editor.set_caret(p, shift);
        // Read after set_caret, so a drag goes on from whatever anchor the press left, including
        // one kept by shift.
        drag_anchor = editor.anchor;
      }
      markLayout();
      changed();
      return true;
    }
    case TVU_EVENT_DRAG: {
      if (pointer_mode == kPointerNone) return false;
      if (pointer_mode == kPointerTouchPress) {
        const float dx = e.x - press_point[0];
        const float dy = e.y - press_point[1];
        // Compares squares to spare a root. Moving 6 across and 8 down gives exactly 100 and is
        // still a tap; 7 and 8 give 113 and start a pan.
        if (dx * dx + dy * dy <= kTapRadiusSquared) return true;
        pointer_mode = kPointerTouchPan;
        // pan_point still holds the press point here, so the first step carries the whole distance
        // moved and the text catches up with the finger.
        pan_step(e, TVU_PHASE_BEGAN, true);
        return true;
      }
      if (pointer_mode == kPointerTouchPan) {
        pan_step(e, TVU_PHASE_CHANGED, true);
        return true;
      }
      const float top = code_top();
      const float bottom = visible_height();
      // Scrolls by the overshoot up to the cap: 5 points past the edge scroll 5, 40 points scroll
      // 16. The offset is clamped before the hit below, so the position found belongs to the final
      // scroll.
      if (e.y < top) scroll_y -= std::min(top - e.y, kDragScrollStep);
      if (e.y > bottom) scroll_y += std::min(e.y - bottom, kDragScrollStep);
      clamp_scroll();
      const Pos p = hit(e.x, std::clamp(e.y, top, bottom - 1));
      if (pointer_mode == kPointerCharacters) {
        editor.set_selection(drag_anchor, p);
      } else if (pointer_mode == kPointerWords) {
        select_from_anchor_range(editor.word_range(p));
      } else {
        select_from_anchor_range(editor.line_range(p.line));
      }
      // Past the code area the drag's own step scrolls; revealing the caret's
      // margin line as well would outrun it.
      if (e.y >= top && e.y <= bottom) reveal_caret();
      markLayout();
      changed();
      return true;
    }
    case TVU_EVENT_RELEASE: {
      const uint8_t mode = pointer_mode;
      pointer_mode = kPointerNone;
      if (mode == kPointerTouchPress) {
        // Uses the press point, not the release point, so the drift a tap is allowed does not move
        // the caret.
        const Pos p = hit(press_point[0], press_point[1]);
        if (press_clicks == 2) {
          editor.select_word_at(p);
        } else {
          editor.set_caret(p, false);
        }
        reveal_caret();
        markLayout();
        changed();
      } else if (mode == kPointerTouchPan) {
        // The ending step carries no movement, so any distance left since the last drag is sent
        // first as an ordinary step.
        if (e.x != pan_point[0] || e.y != pan_point[1]) pan_step(e, TVU_PHASE_CHANGED, true);
        pan_step(e, TVU_PHASE_PAN_ENDED, false);
      }
      return mode != kPointerNone;
    }
    case TVU_EVENT_DRAG_OUT:
      // Ends the scroll gesture that the pan began. A touch that had not yet become a pan is
      // simply dropped and leaves the caret alone.
      if (pointer_mode == kPointerTouchPan) pan_step(e, TVU_PHASE_PAN_ENDED, false);
      pointer_mode = kPointerNone;
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::code
