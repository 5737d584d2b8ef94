// The code view's typing keys and caret pad: what each key of the typing bar
// and the tray does, select mode (caret keys extend the selection until the
// next edit), the pad's steps, and the caret position in words.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/code/code_view.h"
#include "editor/code/typing_keys.h"
#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

// A pad move never takes more steps than this, however fast the finger.
constexpr int32_t kMostPadSteps = 400;
// The short caret words fit a buffer of this size.
constexpr uint32_t kCaretWordsBytes = 160;

L10nLiteral caret_long = l10nLiteral("Line {line}, column {column}");
L10nLiteral caret_short = l10nLiteral("Ln {line} \u00B7 Col {column}");

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character, so counting
// these counts characters.
bool utf8_lead(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

// Select mode lapses by itself: it holds only while the editor's generation is the one noted when
// it was armed, so edits need not clear it.
bool CodeView::select_extends() const { return select_mode && editor.generation == select_generation; }

// Keys that edit the text break out of the second switch to the shared tail, which ends select
// mode and calls after_edit. Caret keys and the select key return before it, so select mode
// survives them. A false result means the key did nothing to the text or the view's state.
bool CodeView::typing_key(const TVUTypingKey& key) {
  ensure_metrics();
  const std::string_view text = key.text ? key.text : "";
  switch (key.type) {
    case kKeyKeyboard:
      if (!picker_docked()) return false;
      if (tile_picker_open()) close_tile_picker(true);
      if (colour_picker_open()) close_colour_picker(true);
      changed();
      return true;
    case kKeyInsert:
      if (text.empty()) return false;
      insert_text(text);
      select_mode = false;
      return true;
    default:
      break;
  }
  editor.unmark();
  // Read once, before any case changes the text or the mode; the caret keys and the select toggle
  // both use it.
  const bool extend = select_extends();
  switch (key.type) {
    // Puts text before and second after the selection, then selects the original words again. With
    // "(" and ")", a selected "abc" at byte 10 becomes "(abc)" with bytes 11 to 14 selected. With
    // nothing selected the caret ends up between the two.
    case kKeyWrap: {
      if (text.empty()) return false;
      const std::string_view second = key.second ? key.second : "";
      const Pos start = std::min(editor.caret, editor.anchor);
      const Pos end = std::max(editor.caret, editor.anchor);
      const std::string selected = editor.selected_text();
      std::string wrapped(text);
      wrapped += selected;
      wrapped += second;
      editor.replace_range({start, end}, wrapped);
      last_typed = std::string(text);
      const size_t inside = editor.buffer.byte_offset(start) + text.size();
      editor.set_selection(editor.buffer.pos_at_byte(inside), editor.buffer.pos_at_byte(inside + selected.size()));
      break;
    }
    case kKeyIndent:
      editor.indent();
      break;
    case kKeyOutdent:
      editor.outdent();
      break;
    case kKeyUndo:
      // With nothing to undo, the key returns before the tail, so select mode and the rest of the
      // view stay as they are.
      if (!editor.undo()) return false;
      break;
    case kKeyRedo:
      if (!editor.redo()) return false;
      break;
    case kKeyCharLeft:
    case kKeyCharRight:
    case kKeyWordLeft:
    case kKeyWordRight:
    case kKeyLineStart:
    case kKeyLineEnd:
      if (key.type == kKeyCharLeft) editor.move_left(extend);
      if (key.type == kKeyCharRight) editor.move_right(extend);
      if (key.type == kKeyWordLeft) editor.move_word_left(extend);
      if (key.type == kKeyWordRight) editor.move_word_right(extend);
      if (key.type == kKeyLineStart) editor.move_line_start(extend);
      if (key.type == kKeyLineEnd) editor.move_line_end(extend);
      dismiss_completions();
      reveal_caret();
      clamp_scroll();
      markLayout();
      changed();
      return true;
    case kKeySelect:
      // A second press turns it off; after an edit it arms again.
      select_mode = !extend;
      // Noting the generation ties the mode to the present text. If it was armed at 5 and an edit
      // made it 6, extend is false, so this press arms it again at 6.
      select_generation = editor.generation;
      dirty = 1;
      markLayout();
      changed();
      return true;
    default:
      return false;  // the caret pad and the keys the host performs
  }
  select_mode = false;
  after_edit(false);
  return true;
}

// Phase 0 starts a drag, 1 moves the caret and anything else ends the drag. Returns true only if
// the caret's position changed.
bool CodeView::caret_pad(uint32_t phase, float dx, float dy, double time) {
  if (phase == 0) {
    pad_motion.end();
    pad_motion.begin(time);
    return false;
  }
  if (phase != 1) {
    pad_motion.end();
    return false;
  }
  const CaretPadSteps steps = pad_motion.move(dx, dy, time);
  // Movement too small for a step stops here, before marked text or completions are touched.
  if (steps.characters == 0 && steps.words == 0 && steps.lines == 0) return false;
  ensure_metrics();
  editor.unmark();
  const bool extend = select_extends();
  const Pos before = editor.caret;
  const int32_t characters = std::min(std::abs(steps.characters), kMostPadSteps);
  for (int32_t i = 0; i < characters; ++i) {
    if (steps.characters < 0) {
      editor.move_left(extend);
    } else {
      editor.move_right(extend);
    }
  }
  const int32_t words = std::min(std::abs(steps.words), kMostPadSteps);
  for (int32_t i = 0; i < words; ++i) {
    if (steps.words < 0) {
      editor.move_word_left(extend);
    } else {
      editor.move_word_right(extend);
    }
  }
  // Line steps go to the editor as one move with a count, unlike characters and words, which are
  // repeated one by one.
  const int32_t lines = std::min(std::abs(steps.lines), kMostPadSteps);
  if (lines > 0) {
    if (steps.lines < 0) {
      editor.move_up(extend, lines);
    } else {
      editor.move_down(extend, lines);
    }
  }
  dismiss_completions();
  reveal_caret();
  clamp_scroll();
  markLayout();
  changed();
  return editor.caret != before;
}

// The caret's column is a byte offset, but people count characters. In the line "éa" a caret at
// byte 3 has two characters before it and is shown as column 3, since both numbers start from 1.
// The caret is clamped first so that the line index is valid.
std::string CodeView::caret_label(bool long_form) const {
  const Pos caret = editor.buffer.clamp(editor.caret);
  const std::string& line = editor.buffer.lines[static_cast<size_t>(caret.line)];
  const size_t before = std::min(static_cast<size_t>(caret.column), line.size());
  const int64_t characters = std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(before), utf8_lead);
  const L10nArg args[] = {{"line", 1, nullptr, caret.line + 1}, {"column", 1, nullptr, characters + 1}};
  char out[kCaretWordsBytes];
  l10nFormat(out, sizeof out, long_form ? caret_long.text() : caret_short.text(), args, 2);
  return out;
}

}  // namespace tvu::code
