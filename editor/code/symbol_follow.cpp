// Following the change log. One change (a keystroke) rescans only the lines it
// touched. Several changes of one edit rescan everything: each logged change
// speaks in the line numbers of the text just after it, but the text read when
// taking them is the final one, so a later change that adds or removes lines
// above an earlier one would leave that one's rows holding other lines. A log
// that overflowed lost changes and is answered the same way.
#include "editor/code/symbol_follow.h"

namespace tvu::code {

void follow_changes(Editor& editor, SymbolIndex& index) {
  if (editor.changes_overflowed || editor.changes.size() > 1) {
    index.reset(editor.buffer, editor.lexer);
  } else if (editor.changes.size() == 1) {
    index.update(editor.buffer, editor.lexer, editor.changes.front(), editor.changed_end);
  }
  editor.changes.clear();
  editor.changes_overflowed = false;
}

}  // namespace tvu::code
