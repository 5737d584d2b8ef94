// Scrolling the text on two axes with the view's own scroller, clamping, and
// keeping the caret in sight (a line above, two below, four advances aside).
#include <algorithm>

#include "editor/code/code_view.h"

namespace tvu::code {
namespace {

constexpr float kEndPadding = 6;      // below the last line, as above the first
constexpr float kCaretSideAdvances = 4;
constexpr int kCaretLinesBelow = 2;

}  // namespace

// An axis with nothing to scroll gets a max of 0 and is switched off. Half the view is subtracted
// from the text height, not all of it, so the last line can rise well off the bottom edge: 1000 of
// text in a view 600 high gives 1000 + 6 - 300 = 706.
void CodeView::scroll_axes(ScrollAxis& x_axis, ScrollAxis& y_axis) const {
  Layout& layout = const_cast<Layout&>(editor.layout);  // max_width caches
  const float visible_w = std::max(width - text_left(), 0.0f);
  const float visible_h = std::max(visible_height() - code_top(), 0.0f);
  const float max_y = std::max(layout.total_height(editor.buffer.line_count()) + kEndPadding - visible_height() / 2,
                               0.0f);
  const float max_x = std::max(layout.max_width() + kCaretSideAdvances * layout.advance - visible_w, 0.0f);
  x_axis = ScrollAxis{0, max_x, visible_w, static_cast<uint8_t>(max_x > 0), 1};
  y_axis = ScrollAxis{0, max_y, visible_h, static_cast<uint8_t>(max_y > 0), 1};
}

bool CodeView::scroll_gesture(const TVUEvent& ev) {
  ensure_metrics();
  ScrollAxis ax{};
  ScrollAxis ay{};
  scroll_axes(ax, ay);
  const float old_x = scroll_x;
  const float old_y = scroll_y;
  const bool taken = text_scroller.scroll(ev, &scroll_x, &scroll_y, ax, ay);
  if (scroll_x != old_x || scroll_y != old_y) scroll_moved();
  // A phase 0 event counts as handled even when the scroller did not take it.
  return taken || ev.phase == 0;
}

bool CodeView::scrolling() {
  return text_scroller.moving() || text_scroller.tracking || scroller.moving() || scroller.tracking;
}

void CodeView::stopScrolling() {
  text_scroller.stop();
  View::stopScrolling();
}

void CodeView::stepScroll(double time) {
  View::stepScroll(time);
  if (!text_scroller.moving() && !text_scroller.tracking) return;
  ScrollAxis ax{};
  ScrollAxis ay{};
  scroll_axes(ax, ay);
  if (text_scroller.step(time, &scroll_x, &scroll_y, ax, ay)) scroll_moved();
}

// Completions, diagnostics and the signature card are placed against the text, so they need a new
// layout when it moves. Without them a repaint is enough.
void CodeView::scroll_moved() {
  dirty = 1;
  if (completions_shown() || !diagnostics.empty() || signature_visible()) markLayout();
}

void CodeView::clamp_scroll() {
  const bool busy = text_scroller.moving() || text_scroller.tracking;
  // A running gesture or glide is left alone while the position still matches the scroller's own
  // record. If other code has moved the text since, the scroller is stopped and the new position
  // is clamped.
  if (busy && text_scroller.last[0] == scroll_x && text_scroller.last[1] == scroll_y) return;
  text_scroller.stop();
  ScrollAxis ax{};
  ScrollAxis ay{};
  scroll_axes(ax, ay);
  const float x = std::clamp(scroll_x, 0.0f, ax.max);
  const float y = std::clamp(scroll_y, 0.0f, ay.max);
  if (x != scroll_x || y != scroll_y) dirty = 1;
  scroll_x = x;
  scroll_y = y;
}

void CodeView::scroll_to(float x, float y) {
  scroll_x = x;
  scroll_y = y;
  clamp_scroll();
  dirty = 1;
  if (completions_shown() || !diagnostics.empty()) markLayout();
}

void CodeView::reveal_caret() {
  if (width <= 0 || height <= 0) return;
  const Layout& layout = editor.layout;
  const float h = layout.line_height;
  const float y = layout.y_of(editor.caret.line) + kTopPadding;
  const float visible_h = std::max(visible_height() - code_top(), 0.0f);
  const float old_x = scroll_x;
  const float old_y = scroll_y;
  if (scroll_y > y - h) {
    scroll_y = std::max(y - h, 0.0f);
  } else if (y + kCaretLinesBelow * h > scroll_y + visible_h) {
    scroll_y = std::max(y + kCaretLinesBelow * h - visible_h, 0.0f);
  }
  const float x = layout.x_of(editor.buffer, editor.caret);
  const float m = kCaretSideAdvances * layout.advance;
  const float text_w = width - text_left();
  if (scroll_x > x - m) {
    scroll_x = std::max(x - m, 0.0f);
  } else if (x + m > scroll_x + text_w) {
    scroll_x = std::max(x + m - text_w, 0.0f);
  }
  clamp_scroll();
  // Compared after the clamp, so a move that the clamp took back costs no layout.
  if (scroll_x != old_x || scroll_y != old_y) markLayout();
}

}  // namespace tvu::code
