// The code view behind the host's text input client: typed and committed text,
// input-method compositions, selections and text by UTF-16 offsets over the
// whole text, and the record that tells the host where the candidates go.
#include <algorithm>
#include <cstring>

#include "editor/code/code_view.h"
#include "editor/code/utf8_text.h"
#include "editor/kit/kit_painter.h"

namespace tvu::code {
namespace {

// Serves a text input client that counts in UTF-16 units, while the buffer works with lines and
// byte columns. Typed text and compositions go to the symbol picker while it is open and otherwise
// to the editor, followed by after_edit. textInput reports the selection, the composition and a
// caret box back, with a generation that moves when the record has changed.
constexpr float kMinClauseWidth = 2;
constexpr float kPickerQueryLeft = 10;
constexpr float kPickerCaretTop = 4;
constexpr float kPickerCaretWidth = 2;

bool single_break(std::string_view text) { return text == "\n" || text == "\r"; }

}  // namespace

const TVUTextInput* CodeView::textInput() {
  ensure_metrics();
  // Fields that the branch taken below does not set stay zero, so the marked range reads as empty
  // outside a composition in the text.
  TVUTextInput next{};
  next.focused = focused ? 1 : 0;
  const TextBuffer& b = editor.buffer;
  // The caret lies before the anchor after a backward selection; without ordering the two, the
  // unsigned length would wrap.
  const Pos from = std::min(editor.anchor, editor.caret);
  const Pos to = std::max(editor.anchor, editor.caret);
  next.selection_start = static_cast<uint32_t>(b.utf16_offset(from));
  next.selection_length = static_cast<uint32_t>(b.utf16_offset(to) - b.utf16_offset(from));
  if (picker_open) {
    const Box f = picker_field_rect();
    const kit::Type body = kit::type(kit::TypeRole::Body, touch ? kit::Density::Touch : kit::Density::Regular);
    const kit::Painter measurer{nullptr, theme, platform, touch ? kit::Density::Touch : kit::Density::Regular};
    next.caret_x = f.x + kPickerQueryLeft + measurer.measure(body, picker_query.c_str()).width;
    next.caret_y = f.y + kPickerCaretTop;
    next.caret_width = kPickerCaretWidth;
    next.caret_height = f.h - 2 * kPickerCaretTop;
  } else if (editor.marked) {
    next.marking = 1;
    next.marked_start = static_cast<uint32_t>(b.utf16_offset(editor.marked_start));
    next.marked_length = static_cast<uint32_t>(b.utf16_offset(editor.marked_end)) - next.marked_start;
    const Range clause = editor.marked_selection();
    const float x0 = editor.layout.x_of(b, clause.start) + text_left() - scroll_x;
    const float x1 = editor.layout.x_of(b, clause.end) + text_left() - scroll_x;
    next.caret_x = x0;
    next.caret_y = line_top_in_view(clause.start.line);
    // A clause without width, such as a bare insertion point, still gets 2 units.
    next.caret_width = std::max(x1 - x0, kMinClauseWidth);
    next.caret_height = editor.layout.line_height;
  } else {
    const Box c = caret_rect();
    next.caret_x = c.x;
    next.caret_y = c.y;
    next.caret_width = c.w;
    next.caret_height = c.h;
  }
  // The old generation is copied in before the comparison, so it cannot cause a difference itself;
  // a changed record then raises it by one.
  next.generation = text_input.generation;
  if (std::memcmp(&next, &text_input, sizeof next) != 0) next.generation += 1;
  text_input = next;
  return &text_input;
}

// An open picker takes the text first, then a shown completion takes a lone line break, then the
// editor gets it. During a composition a break does not accept a completion.
void CodeView::insert_text(std::string_view text) {
  ensure_metrics();
  if (picker_open) {
    picker_marked.clear();
    if (single_break(text)) {
      accept_symbol(picker_selection);
    } else {
      picker_type(text);
    }
    return;
  }
  // Read before commit, which may end the composition.
  const bool composing = editor.marked;
  if (!composing && single_break(text) && completions_shown()) {
    accept_completion(completion_selected);
    return;
  }
  last_typed = composing ? std::string() : std::string(text);
  editor.commit(text);
  const bool typed = !composing && text != "\t" && !single_break(text);
  after_edit(typed);
}

void CodeView::insertText(const char* text, uint32_t length) {
  sync_prefs();
  insert_text(text ? std::string_view(text, length) : std::string_view());
}

void CodeView::set_marked_text(std::string_view text, uint32_t start, uint32_t length) {
  ensure_metrics();
  if (picker_open) {
    // The composition is kept apart from the query until insert_text drops it or unmarkText types
    // it.
    picker_marked = text;
    markLayout();
    return;
  }
  dismiss_completions();
  editor.set_marked(text, start, length);
  after_edit(false);
}

void CodeView::setMarkedText(const char* text, uint32_t length, uint32_t start, uint32_t selected) {
  set_marked_text(text ? std::string_view(text, length) : std::string_view(), start, selected);
}

void CodeView::unmarkText() {
  if (picker_open) {
    // Passed as a copy, so the argument stays whole if picker_type changes picker_marked.
    const std::string marked = picker_marked;
    picker_type(marked);
    return;
  }
  editor.unmark();
  after_edit(false);
}

void CodeView::set_selection16(uint32_t start, uint32_t length) {
  if (picker_open) return;
  const TextBuffer& b = editor.buffer;
  const Pos s = b.pos_at_utf16(start);
  // Widened before adding, since a 32-bit sum could wrap for a large length.
  const Pos e = b.pos_at_utf16(size_t{start} + length);
  if (editor.marked) {
    // A selection inside the composition moves the clause instead of ending it. The start becomes
    // relative: with the composition at 10, a start of 12 becomes 2.
    if (s >= editor.marked_start && e <= editor.marked_end) {
      const std::string marked_text = b.bytes_in({editor.marked_start, editor.marked_end});
      const size_t first = b.utf16_offset(editor.marked_start);
      editor.set_marked(marked_text, static_cast<uint32_t>(b.utf16_offset(s) - first), length);
      changed();
      return;
    }
    editor.unmark();
  }
  editor.set_selection(s, e);
  dismiss_completions();
  after_edit(false);
}

std::string CodeView::text_in_range16(uint32_t start, uint32_t length) const {
  const TextBuffer& b = editor.buffer;
  return b.text_in({b.pos_at_utf16(start), b.pos_at_utf16(size_t{start} + length)});
}

// Returns the number of bytes that fit, even with a null buffer, and writes no terminating zero.
// For "a€", four bytes, a capacity of 3 gives 1.
uint32_t CodeView::textInRange(uint32_t start, uint32_t length, char* buffer, uint32_t capacity) {
  const std::string text = text_in_range16(start, length);
  size_t n = std::min<size_t>(text.size(), capacity);
  // Never end inside a UTF-8 sequence.
  if (n < text.size()) {
    while (n > 0 && is_continuation(static_cast<unsigned char>(text[n]))) --n;
  }
  if (buffer && n > 0) std::memcpy(buffer, text.data(), n);
  return static_cast<uint32_t>(n);
}

}  // namespace tvu::code
