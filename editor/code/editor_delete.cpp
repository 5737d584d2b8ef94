// Deleting: the selection, a character (or an indent level, or an empty
// bracket pair) backward, a character forward, words and the line's start.
#include <algorithm>

#include "editor/code/editor.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
// Ending a composition collapses the selection to the end of the marked text, so the selected part
// of that text is not deleted here.
void Editor::delete_selection() {
  end_composition();
  goal_x = -1;
  if (!has_selection()) return;
  history.sealed = true;
  begin(EditKind::plain, false);
  place(edit({anchor, caret}, ""));
  end();
}

bool Editor::deleted_selection_first() {
  end_composition();
  goal_x = -1;
  if (has_selection()) {
    delete_selection();
    return true;
  }
  caret = buffer.clamp(caret);
  anchor = caret;
  return false;
}

void Editor::delete_backward() {
  if (deleted_selection_first()) return;
  // Leaves before begin(), so a press at the very start opens no undo group.
  if (caret == Pos{0, 0}) return;
  begin(EditKind::deleting, true);
  const std::string& line = buffer.lines[static_cast<size_t>(caret.line)];
  const int32_t p = caret.column;
  Range span{buffer.prev(caret), caret};
  const size_t opener = p > 0 ? kOpeners.find(line[static_cast<size_t>(p - 1)]) : std::string_view::npos;
  // Within the indentation a whole level goes at once, but only from a level's edge: with width 4,
  // column 8 goes back to 4, while column 6 loses one character. Testing the width first also
  // keeps the modulo from dividing by zero.
  if (indent_width > 0 && p >= indent_width && p % indent_width == 0 && p <= indent_of(caret.line)) {
    span = {{caret.line, p - indent_width}, caret};
  } else if (auto_pairs && opener != std::string_view::npos && static_cast<size_t>(p) < line.size() &&
             line[static_cast<size_t>(p)] == kClosers[opener]) {
    // With the caret between "(" and ")" at column 1, columns 0 to 2 go, so no lone closer stays
    // behind.
    span = {{caret.line, p - 1}, {caret.line, p + 1}};
  }
  place(edit(span, ""));
  end();
}

void Editor::delete_forward() {
  if (deleted_selection_first()) return;
  const Pos next = buffer.next(caret);
  if (next == caret) return;
  begin(EditKind::deleting, true);
  place(edit({caret, next}, ""));
  end();
}

void Editor::delete_word_backward() {
  if (deleted_selection_first()) return;
  // Nothing precedes the caret on this line, so the press acts as a plain backspace.
  if (caret.column == 0) {
    delete_backward();
    return;
  }
  history.sealed = true;
  begin(EditKind::plain, false);
  Pos target = word_left_of(caret);
  // Never reaches into the line above: from {5, 3}, a target of {4, 7} becomes {5, 0}.
  if (target.line != caret.line) target = {caret.line, 0};
  place(edit({target, caret}, ""));
  end();
}

// Unlike the backward case, the target is not held to the caret's line.
void Editor::delete_word_forward() {
  if (deleted_selection_first()) return;
  const Pos target = word_right_of(caret);
  if (target == caret) return;
  history.sealed = true;
  begin(EditKind::plain, false);
  place(edit({caret, target}, ""));
  end();
}

void Editor::delete_to_line_start() {
  if (deleted_selection_first()) return;
  // The range to column 0 would be empty here, so delete_backward() takes over.
  if (caret.column == 0) {
    delete_backward();
    return;
  }
  history.sealed = true;
  begin(EditKind::plain, false);
  place(edit({{caret.line, 0}, caret}, ""));
  end();
}

}  // namespace tvu::code
