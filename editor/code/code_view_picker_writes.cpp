// What the colour and tile pickers share: writing a pick over the literal as
// one undo step per opening, taking the picks back, and placing the floating
// card beside the literal's line.
#include "editor/code/code_view.h"

namespace tvu::code {

void CodeView::pick_write(PickWrites& writes, const Range& range, std::string_view current, std::string_view text) {
  if (text == current) return;
  const uint64_t expected = writes.wrote ? writes.generation_written : writes.generation_at_open;
  if (editor.generation != expected) writes.edited_elsewhere = true;
  editor.pick_range(range, text, writes.wrote);
  writes.wrote = true;
  writes.generation_written = editor.generation;
}

bool CodeView::pick_undo(const PickWrites& writes) {
  return !writes.edited_elsewhere && editor.generation == writes.generation_written && editor.undo_pick();
}

Box CodeView::picker_place(float w, float h, Pos start, const Box& card) const {
  if (start.line < 0 || start.line >= editor.buffer.line_count()) return {};
  PickerRoom room;
  room.anchor_x = editor.layout.x_of(editor.buffer, start) + text_left() - scroll_x;
  room.anchor_top = line_top_in_view(start.line);
  room.line_height = editor.layout.line_height;
  if (card.w > 0) {
    room.card_top = card.y;
    room.card_height = card.h;
  }
  room.top_limit = code_top();
  room.bottom_limit = visible_height();
  room.view_width = width;
  const PickerBox b = place_picker(w, h, room);
  return {b.x, b.y, b.w, b.h};
}

}  // namespace tvu::code
