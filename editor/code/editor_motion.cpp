// Caret and selection: placing them, words and lines, and the moves by
// character, word, line and page. Every placement seals the undo history, so
// typing after a move starts a step of its own.
#include <algorithm>

#include "editor/code/editor.h"
#include "editor/code/unicode_classes.h"
#include "editor/code/utf8_text.h"

namespace tvu::code {
namespace {

// Turns move requests into caret and anchor positions in the buffer. Word moves work out a target
// without changing any state and then hand it to set_caret. Horizontal moves and selections reset
// goal_x to -1, while vertical moves call collapse_or directly, which leaves goal_x alone, so a
// run of up and down moves keeps aiming at one x. Positions are clamped to the buffer before they
// are stored, and the anchor follows the caret unless the move extends the selection. Columns are
// byte offsets, stepped by whole clusters.
int class_at(std::string_view line, size_t column) { return char_class(decode(line, column)); }

// The class of the character that ends at `column`.
int class_before(std::string_view line, size_t column) { return class_at(line, prev_cluster(line, column)); }

}  // namespace

Pos Editor::set_caret(Pos pos, bool extend) {
  goal_x = -1;
  return collapse_or(extend, pos);
}

Pos Editor::collapse_or(bool extend, Pos pos) {
  caret = buffer.clamp(pos);
  if (!extend) anchor = caret;
  history.sealed = true;
  return caret;
}

void Editor::set_selection(Pos anchor_pos, Pos caret_pos) {
  anchor = buffer.clamp(anchor_pos);
  caret = buffer.clamp(caret_pos);
  goal_x = -1;
  history.sealed = true;
}

void Editor::select_all() {
  const int32_t last = buffer.line_count() - 1;
  set_selection({0, 0}, {last, static_cast<int32_t>(buffer.lines[static_cast<size_t>(last)].size())});
}

void Editor::select_word_at(Pos pos) {
  const Range r = word_range(pos);
  set_selection(r.start, r.end);
}

Pos Editor::select_line(int32_t line) {
  const Range r = line_range(line);
  set_selection(r.start, r.end);
  return caret;
}

// Grows outward from pos over neighbours of the same class: in "ab  cd", column 3 gives the two
// spaces, 2 to 4. An empty line gives an empty range.
Range Editor::word_range(Pos pos) const {
  const Pos p = buffer.clamp(pos);
  const std::string& line = buffer.lines[static_cast<size_t>(p.line)];
  if (line.empty()) return {p, p};
  const auto length = static_cast<size_t>(line.size());
  auto column = static_cast<size_t>(p.column);
  // No character starts at the line's end, so the last one sets the class: column 6 of "ab  cd"
  // selects "cd".
  if (column == length) column = prev_cluster(line, length);
  const int cls = class_at(line, column);
  size_t start = column;
  while (start > 0 && class_before(line, start) == cls) start = prev_cluster(line, start);
  size_t end = column;
  while (end < length && class_at(line, end) == cls) end = next_cluster(line, end);
  return {{p.line, static_cast<int32_t>(start)}, {p.line, static_cast<int32_t>(end)}};
}

// Ends at column 0 of the next line, so the line break is part of the range. The last line has no
// break after it and stops at the end of its text.
Range Editor::line_range(int32_t line) const {
  const Pos start = buffer.clamp({line, 0});
  if (start.line + 1 < buffer.line_count()) return {start, {start.line + 1, 0}};
  return {start, {start.line, static_cast<int32_t>(buffer.lines[static_cast<size_t>(start.line)].size())}};
}

// Reads the indent the lexer stored; a line it holds no entry for counts as 0.
int32_t Editor::indent_of(int32_t line) const {
  if (line < 0 || static_cast<size_t>(line) >= lexer.lines.size()) return 0;
  return lexer.lines[static_cast<size_t>(line)].indent;
}

void Editor::move_left(bool extend) {
  // Without extend, a selection only collapses to its near end; the caret takes no further step.
  if (has_selection() && !extend) {
    set_caret(selection_start(), false);
    return;
  }
  set_caret(buffer.prev(caret), extend);
}

void Editor::move_right(bool extend) {
  if (has_selection() && !extend) {
    set_caret(selection_end(), false);
    return;
  }
  set_caret(buffer.next(caret), extend);
}

// Goes back over spaces, then over one run of a single class: in "foo  bar", column 5 goes to 0
// and column 8 to 5.
Pos Editor::word_left_of(Pos from) const {
  Pos p = buffer.clamp(from);
  if (p.column == 0) {
    if (p.line == 0) return {0, 0};
    // The scan below goes on from the end of the line above, so one move crosses both the break
    // and the word before it. If that line is blank, the result is its column 0.
    p = {p.line - 1, static_cast<int32_t>(buffer.lines[static_cast<size_t>(p.line - 1)].size())};
  }
  const std::string& line = buffer.lines[static_cast<size_t>(p.line)];
  auto column = static_cast<size_t>(p.column);
  while (column > 0 && class_before(line, column) == kSpaceClass) column = prev_cluster(line, column);
  if (column > 0) {
    const int cls = class_before(line, column);
    while (column > 0 && class_before(line, column) == cls) column = prev_cluster(line, column);
  }
  return {p.line, static_cast<int32_t>(column)};
}

// Skips the run under the caret, then the spaces behind it: in "foo  bar", column 0 goes to 5. At
// a line's end it goes to the first non-space of the next line, or to that line's end if it is
// blank.
Pos Editor::word_right_of(Pos from) const {
  const Pos p = buffer.clamp(from);
  const std::string& line = buffer.lines[static_cast<size_t>(p.line)];
  const size_t length = line.size();
  auto column = static_cast<size_t>(p.column);
  if (column == length) {
    if (p.line + 1 >= buffer.line_count()) return p;
    const std::string& next = buffer.lines[static_cast<size_t>(p.line + 1)];
    size_t lead = 0;
    while (lead < next.size() && class_at(next, lead) == kSpaceClass) lead = next_cluster(next, lead);
    return {p.line + 1, static_cast<int32_t>(lead)};
  }
  const int cls = class_at(line, column);
  while (column < length && class_at(line, column) == cls) column = next_cluster(line, column);
  while (column < length && class_at(line, column) == kSpaceClass) column = next_cluster(line, column);
  return {p.line, static_cast<int32_t>(column)};
}

void Editor::move_word_left(bool extend) { set_caret(word_left_of(caret), extend); }

void Editor::move_word_right(bool extend) { set_caret(word_right_of(caret), extend); }

void Editor::move_line_start(bool extend) {
  const Pos p = buffer.clamp(caret);
  const int32_t indent = indent_of(p.line);
  const auto length = static_cast<int32_t>(buffer.lines[static_cast<size_t>(p.line)].size());
  // Toggles between the indent and column 0: with an indent of 4, column 10 goes to 4, then to 0,
  // then to 4 again. A line holding only its indent goes straight to 0.
  const bool to_zero = p.column == indent || indent == length;
  set_caret({p.line, to_zero ? 0 : indent}, extend);
}

void Editor::move_line_end(bool extend) {
  const Pos p = buffer.clamp(caret);
  set_caret({p.line, static_cast<int32_t>(buffer.lines[static_cast<size_t>(p.line)].size())}, extend);
}

void Editor::move_doc_start(bool extend) { set_caret({0, 0}, extend); }

void Editor::move_doc_end(bool extend) {
  const int32_t last = buffer.line_count() - 1;
  set_caret({last, static_cast<int32_t>(buffer.lines[static_cast<size_t>(last)].size())}, extend);
}

float Editor::move_up(bool extend, int32_t lines) {
  const Pos from = extend ? caret : selection_start();
  // A negative goal_x means no x is held. The first vertical move of a run sets it, so crossing a
  // short line does not lose the x.
  if (goal_x < 0) goal_x = layout.x_of(buffer, from);
  const int64_t target = int64_t{from.line} - lines;
  if (target < 0) {
    collapse_or(extend, {0, 0});
  } else {
    const auto line = static_cast<int32_t>(target);
    collapse_or(extend, {line, layout.col_at(buffer, line, goal_x)});
  }
  return goal_x;
}

float Editor::move_down(bool extend, int32_t lines) {
  const Pos from = extend ? caret : selection_end();
  if (goal_x < 0) goal_x = layout.x_of(buffer, from);
  const int64_t target = int64_t{from.line} + lines;
  if (target >= buffer.line_count()) {
    const int32_t last = buffer.line_count() - 1;
    collapse_or(extend, {last, static_cast<int32_t>(buffer.lines[static_cast<size_t>(last)].size())});
  } else {
    const auto line = static_cast<int32_t>(target);
    collapse_or(extend, {line, layout.col_at(buffer, line, goal_x)});
  }
  return goal_x;
}

}  // namespace tvu::code
