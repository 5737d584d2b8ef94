// Input-method composition: the marked text stands in the buffer without
// history while the person composes, and the whole composition becomes one
// undo step (and one operation) when it ends.
#include <algorithm>
#include <utility>

#include "editor/code/editor.h"
#include "editor/code/utf8_text.h"

namespace tvu::code {

void Editor::set_marked(std::string_view text, uint32_t sel_start, uint32_t sel_length) {
  const std::string clean = TextBuffer::sanitize(text);
  if (!marked) {
    if (clean.empty()) return;
    history.sealed = true;
    anchor = buffer.clamp(anchor);
    caret = buffer.clamp(caret);
    marked_anchor_before = offset_of(anchor);
    marked_caret_before = offset_of(caret);
    marked_replaced = selected_text();
    marked_start = selection_start();
    marked_end = apply({anchor, caret}, clean);
    marked = true;
  } else {
    marked_end = apply({marked_start, marked_end}, clean);
  }
  const auto units = static_cast<uint32_t>(utf16_length(clean));
  marked_sel_start = std::min(units, sel_start);
  marked_sel_length = std::min(units - marked_sel_start, sel_length);
  const Range inside = marked_selection();
  anchor = buffer.clamp(inside.start);
  caret = buffer.clamp(inside.end);
  goal_x = -1;
  if (clean.empty()) {
    place(marked_start);
    end_composition_record();
  }
}

Range Editor::marked_selection() const {
  const std::string text = buffer.bytes_in({marked_start, marked_end});
  const size_t first = byte_for_utf16(text, marked_sel_start);
  const size_t second = byte_for_utf16(text, size_t{marked_sel_start} + marked_sel_length);
  return {end_of(marked_start, std::string_view(text).substr(0, first)),
          end_of(marked_start, std::string_view(text).substr(0, second))};
}

void Editor::unmark() { end_composition(); }

void Editor::end_composition_record() {
  marked = false;
  std::string final_text = buffer.bytes_in({marked_start, marked_end});
  std::vector<TextOp> net;
  if (!final_text.empty() || !marked_replaced.empty()) {
    const uint32_t at = offset_of(marked_start);
    history.open(EditKind::composing, marked_anchor_before, marked_caret_before, false);
    history.record({at, marked_replaced, final_text});
    history.close(offset_of(anchor), offset_of(caret));
    history.sealed = true;
    net.push_back({doc, at, marked_replaced, std::move(final_text)});
  }
  marked_replaced.clear();
  // Operations that arrived meanwhile were made on the text before the
  // composition; each side is rebased over the other.
  std::vector<TextOp> arrived = std::move(deferred);
  deferred.clear();
  transformSeq(net, arrived, true);
  for (TextOp& op : net) push_outbox(std::move(op));
  for (const TextOp& op : arrived) land_remote(op);
}

}  // namespace tvu::code
