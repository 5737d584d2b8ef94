// The code view's keys: one table of moves, edits and command chords (command
// is modifier 8; on Linux the host sends Ctrl as 8), and the command states
// the host's menus ask for.
#include <cmath>
#include <cstring>

#include "editor/code/code_view.h"
#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

// The refusal reasons commandState gives; their text is fetched at the moment of the refusal.
L10nLiteral nothing_to_undo = l10nLiteral("Nothing to undo");
L10nLiteral nothing_to_redo = l10nLiteral("Nothing to redo");
L10nLiteral nothing_selected = l10nLiteral("Nothing is selected");
L10nLiteral no_name_at_caret = l10nLiteral("No name at the caret");

// Upper and lower case ASCII letters differ in this bit alone: 'Z' is 0x5A, and 0x5A | 0x20 is
// 0x7A, 'z'. One case label then serves a chord with or without shift.
constexpr uint32_t kLowerCaseBit = 0x20;

}  // namespace

// Returns true when the key was used and false to leave it to the caller. The order of the tests
// is the order of precedence: an open picker takes the key outright, while the tile and colour
// handlers may decline it and let it travel on towards the table.
bool CodeView::handle_key(const TVUEvent& e) {
  ensure_metrics();
  if (picker_open) return picker_key(e);
  if (editor.marked) return false;  // the input method owns the keys
  if (tile.open && tile_key(e)) return true;
  if (colour.open && colour_key(e)) return true;
  // While focusId is set, Return and Space are left to the caller, so they neither break the line
  // nor ask for parameters. Other keys still reach the text.
  if (focusId != 0 && (e.key == TVU_KEY_RETURN || e.key == TVU_KEY_SPACE)) return false;
  if (e.key < TVU_KEY_CHARACTER || e.key > TVU_KEY_PAGE_DOWN) return false;
  const bool shift = e.modifiers & TVU_MOD_SHIFT;
  const bool control = e.modifiers & TVU_MOD_CONTROL;
  const bool option = e.modifiers & TVU_MOD_OPTION;
  const bool command = e.modifiers & TVU_MOD_COMMAND;
  // The rows that edit finish with after_edit; the moves with this.
  const auto moved = [&] {
    // The completions belong to the place the caret has left. clamp_scroll runs after reveal_caret
    // so that whatever offset the reveal leaves is held to the limits too.
    dismiss_completions();
    reveal_caret();
    clamp_scroll();
    markLayout();
    changed();
    return true;
  };
  const auto edited = [&](bool typed) {
    after_edit(typed);
    return true;
  };
  // The completion list is asked before the table, so a key it takes does not also move the caret
  // or edit the text.
  if (completion_key(e)) return true;
  switch (e.key) {
    case TVU_KEY_LEFT:
      // Command wins when option is held as well. Shift goes into the move as its flag to extend
      // the selection.
      if (command) {
        editor.move_line_start(shift);
      } else if (option) {
        editor.move_word_left(shift);
      } else {
        editor.move_left(shift);
      }
      return moved();
    case TVU_KEY_RIGHT:
      if (command) {
        editor.move_line_end(shift);
      } else if (option) {
        editor.move_word_right(shift);
      } else {
        editor.move_right(shift);
      }
      return moved();
    case TVU_KEY_UP:
      if (command) {
        editor.move_doc_start(shift);
      } else {
        editor.move_up(shift, 1);
      }
      return moved();
    case TVU_KEY_DOWN:
      if (command) {
        editor.move_doc_end(shift);
      } else {
        editor.move_down(shift, 1);
      }
      return moved();
    case TVU_KEY_HOME:
      if (command) {
        editor.move_doc_start(shift);
      } else {
        editor.move_line_start(shift);
      }
      return moved();
    case TVU_KEY_END:
      if (command) {
        editor.move_doc_end(shift);
      } else {
        editor.move_line_end(shift);
      }
      return moved();
    case TVU_KEY_PAGE_UP:
    case TVU_KEY_PAGE_DOWN: {
      const float lh = line_height();
      // A page is the whole lines that fit below code_top, less one so that a line of the old page
      // stays in view. With height 600, code_top 40 and lines of 20, 560 / 20 gives 28 and n is
      // 27. A view too low for two lines still moves by 1.
      const int32_t n = std::max(static_cast<int32_t>(std::floor((height - code_top()) / lh)) - 1, 1);
      if (e.key == TVU_KEY_PAGE_UP) {
        editor.move_up(shift, n);
        // The view scrolls by as many lines as the caret was asked to move, which keeps the caret
        // at about the same height on screen. moved() clamps the offset at the ends of the
        // document.
        scroll_y -= static_cast<float>(n) * lh;
      } else {
        editor.move_down(shift, n);
        scroll_y += static_cast<float>(n) * lh;
      }
      return moved();
    }
    case TVU_KEY_BACKSPACE:
      if (command) {
        editor.delete_to_line_start();
      } else if (option) {
        editor.delete_word_backward();
      } else {
        editor.delete_backward();
      }
      // A deletion counts as typed only while the completion list is showing. The argument is
      // evaluated before after_edit runs, so it tells the state from before the update.
      return edited(completions_shown());
    case TVU_KEY_FORWARD_DELETE:
      if (option) {
        editor.delete_word_forward();
      } else {
        editor.delete_forward();
      }
      return edited(false);
    case TVU_KEY_RETURN:
      if (command || control) return false;
      // When show_picker finds nothing to open, option-Return falls through and breaks the line
      // like a plain Return.
      if (option && show_picker()) {
        changed();
        return true;
      }
      editor.newline();
      return edited(false);
    case TVU_KEY_TAB:
      if (command || option || control) return false;
      if (shift) {
        editor.outdent();
      } else {
        editor.indent();
      }
      return edited(false);
    case TVU_KEY_SPACE:
      // Plain Space returns false below, since it arrives as text. Shift picks the parameters
      // here, and the next test therefore asks for control without shift.
      if (shift && (command || control)) {
        show_parameters();
        changed();
        return true;
      }
      if (control && !shift) {
        refresh_signature(true);
        update_completions();
        return true;
      }
      return false;
    case TVU_KEY_ESCAPE:
      // Each press of Escape undoes one thing: first the signature card, then the find bar, then
      // the selection. With none of them left the key goes back to the caller.
      if (signature_visible()) {
        dismiss_signature();
        return moved();
      }
      if (find.shown) {
        find.shown = false;
        return moved();
      }
      if (editor.has_selection()) {
        // Setting the caret where it already stands, without extending, drops the selection and
        // leaves the caret in place.
        editor.set_caret(editor.caret, false);
        return moved();
      }
      return false;
    default:
      break;
  }
  // A character key: only command chords are keys; the rest comes as text.
  if (!command) return false;
  const uint32_t c = e.character;
  // The brackets have to be compared before the case is folded: ']' is 0x5D and would become 0x7D,
  // '}', and '[' would become '{'.
  if (c == ']') {
    editor.indent();
    return edited(false);
  }
  if (c == '[') {
    editor.outdent();
    return edited(false);
  }
  if (c == '/') {
    editor.toggle_comment();
    return edited(false);
  }
  switch (c | kLowerCaseBit) {
    case 'a':
      editor.select_all();
      return moved();
    case 'f':
      find.open(editor, option);
      request_find_field(0);
      return moved();
    case 'j':
      if (shift || option) return false;
      return jump_to_definition(editor.caret);
    case 'o':
      if (!shift || option) return false;
      return edit_action(12);
    case 'g':
      if (shift) {
        find.previous(editor);
      } else {
        find.next(editor);
      }
      return moved();
    case 'y':
      if (shift) return false;
      editor.redo();
      return edited(false);
    case 'z':
      if (shift) {
        editor.redo();
      } else {
        editor.undo();
      }
      // Undo and redo change the text, so they finish as edits rather than as moves.
      // Shift-command-Z and command-Y both redo.
      return edited(false);
    default:
      return false;
  }
}

// Returns 1 for a command that can run, 0 for one that cannot, and 0xFFFFFFFF for a null or
// unknown name. reason may be null; it is written only along with a 0, so a caller must not read
// it after another result.
uint32_t CodeView::commandState(const char* name, const char** reason) const {
  if (!name) return 0xFFFFFFFFu;
  const auto refused = [&](L10nLiteral& why) {
    if (reason) *reason = why.text();
    return 0u;
  };
  if (std::strcmp(name, "edit.undo") == 0) {
    return editor.history.undo_groups.empty() ? refused(nothing_to_undo) : 1u;
  }
  if (std::strcmp(name, "edit.redo") == 0) {
    return editor.history.redo_groups.empty() ? refused(nothing_to_redo) : 1u;
  }
  if (std::strcmp(name, "edit.cut") == 0 || std::strcmp(name, "edit.copy") == 0 ||
      std::strcmp(name, "edit.delete") == 0) {
    return editor.has_selection() ? 1u : refused(nothing_selected);
  }
  for (const char* always : {"edit.jump-to-symbol", "edit.show-completions", "edit.show-parameters",
                             "edit.show-picker"}) {
    if (std::strcmp(name, always) == 0) return 1;
  }
  if (std::strcmp(name, "edit.jump-to-definition") == 0) {
    // The caret's line indexes the buffer directly, so the caret has to lie inside the document
    // when this is asked.
    const std::string& line = editor.buffer.lines[static_cast<size_t>(editor.caret.line)];
    return word_at(line, editor.caret.column).text.empty() ? refused(no_name_at_caret) : 1u;
  }
  return 0xFFFFFFFFu;
}

}  // namespace tvu::code
