// The code view's text exchange with the host: whole texts set and replaced,
// outside changes with their changed-line marks, paste, go-to and open
// targets, the module name, siblings and project settings the check reads,
// and the numbered edit actions of the host's menus.
#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>

#include "editor/code/code_view.h"
#include "editor/code/json_accept.h"
#include "editor/code/line_diff.h"
#include "editor/code/utf8_text.h"
#include "script/bridge/mechanics.h"

namespace tvu::code {
namespace {

// Carries texts, jump targets and project settings from the host into the editor, and maps
// numbered menu actions onto editor calls. A replacing text is reduced to one changed range so
// that the caret can be kept, while set_text starts over and drops what belonged to the previous
// text. The setters that feed the checker run no check themselves but set checked_generation to 0.
// A go-to request waits in open_module and open_line until the module name matches and a text has
// arrived.
constexpr std::string_view kLineTarget = "line:";
constexpr std::string_view kScriptSuffix = ".py";
// A longer selection opens the symbol picker with an empty query.
constexpr size_t kPickerQueryFromSelection = 80;

// The decimal number at the start of `text`, saturating at INT32_MAX; 0 when none.
int32_t leading_line_number(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Clamped after each digit, value stays at most INT32_MAX, so the next multiplication by ten
    // cannot overflow 64 bits however many digits follow.
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(value);
}

// The text with the group's records taken back; nullopt when they do not fit it.
std::optional<std::string> without_group(std::string text, const EditGroup& group) {
  // The last record is taken back first, since its offset counts in a text that the earlier
  // records had already shaped.
  for (auto r = group.records.rbegin(); r != group.records.rend(); ++r) {
    // The sum is made in 64 bits so that it cannot wrap, and passing this test keeps compare and
    // replace from throwing on an offset past the end.
    if (uint64_t{r->at} + r->inserted.size() > text.size()) return std::nullopt;
    if (text.compare(r->at, r->inserted.size(), r->inserted) != 0) return std::nullopt;
    text.replace(r->at, r->inserted.size(), r->removed);
  }
  return text;
}

}  // namespace

void CodeView::set_text(std::string_view text) {
  ensure_metrics();
  close_symbol_picker();
  colour.open = false;  // a new text: nothing to write back into
  tile.open = false;
  editor.set_text(text);
  editor.changes.clear();
  editor.changes_overflowed = false;
  symbols.reset(editor.buffer, editor.lexer);
  diagnostics.clear();
  dismissed_diagnostics.clear();
  sync_diagnostic_rows();
  dismiss_completions();
  clear_link();
  signature_resolved = false;
  signature_armed = false;
  signature_dismissed = false;
  scroll_x = 0;
  scroll_y = 0;
  checked_generation = 0;
  edit_time = now;
  text_arrived = true;
  markLayout();
  changed();
}

void CodeView::replace_text(std::string_view text, EditKind kind) {
  ensure_metrics();
  text_arrived = true;
  // Compared in sanitized form, so a text that differs only in what sanitize alters leaves
  // pickers, composition and caret alone. It still counts as arrived, because text_arrived is set
  // before the return.
  const std::string fresh = TextBuffer::sanitize(text);
  const std::string old = editor.buffer.text();
  if (fresh == old) return;
  close_symbol_picker();
  editor.unmark();
  // The host's text is no edit of the person's: a waiting target stays.
  const int32_t pending = open_line;

  // The assistant's change taken back (a text that carries no author) is the
  // history's step back: the next Undo goes on with the person's edits, and
  // Redo brings the change back.
  const UndoStack& history = editor.history;
  // Removing the last closed group must give exactly the new text; any other plain text falls
  // through to the comparison below.
  if (kind == EditKind::plain && !history.open_group && !history.undo_groups.empty() &&
      history.undo_groups.back().kind == EditKind::assistant &&
      without_group(old, history.undo_groups.back()) == fresh) {
    editor.undo();
    after_edit(false);
    open_line = pending;
    return;
  }

  // p bytes match at the front and s at the back, and what lies between is the one replaced range.
  // From "abcd" to "abXd", p is 2 and s is 1, so "c" gives way to "X".
  size_t p = 0;
  const size_t shortest = std::min(old.size(), fresh.size());
  while (p < shortest && old[p] == fresh[p]) ++p;
  // Characters can share their first bytes: é and è differ only in the second one, so p steps back
  // to the start of the character.
  if (p > 0 && p < old.size()) {
    while (p > 0 && is_continuation(static_cast<unsigned char>(old[p]))) --p;
  }
  size_t s = 0;
  // Counted after p, so that the suffix cannot overlap the prefix: "aa" to "aaa" gives p 2 and no
  // room, which makes the edit an insertion of one "a".
  const size_t room = std::min(old.size() - p, fresh.size() - p);
  while (s < room && old[old.size() - 1 - s] == fresh[fresh.size() - 1 - s]) ++s;
  while (s > 0 && is_continuation(static_cast<unsigned char>(old[old.size() - s]))) --s;

  // Kept as a byte offset, because line and column can shift with the replacement. A caret before
  // the range keeps its offset, one behind it moves by the size difference, and one inside stays
  // where replace_range leaves it.
  const size_t caret = editor.buffer.byte_offset(editor.caret);
  editor.set_caret(editor.caret, false);
  const Range replaced{editor.buffer.pos_at_byte(p), editor.buffer.pos_at_byte(old.size() - s)};
  editor.replace_range(replaced, std::string_view(fresh).substr(p, fresh.size() - s - p), kind);
  if (caret <= p) {
    editor.set_caret(editor.buffer.pos_at_byte(caret), false);
  } else if (caret >= old.size() - s) {
    // Adding before subtracting keeps the unsigned sum from dipping below zero when the text
    // shrinks. A caret at byte 10 lands at 13 when the text grows from 20 to 23 bytes.
    editor.set_caret(editor.buffer.pos_at_byte(caret + fresh.size() - old.size()), false);
  }
  after_edit(false);
  open_line = pending;
}

void CodeView::follow_text(const CodeView& source) {
  // Following itself would change no text but would seal its own history.
  if (&source == this) return;
  replace_text(source.editor.buffer.text());
  // Copied after replace_text, which may have recorded a group of its own here; the source's
  // history has to overwrite it.
  editor.history = source.editor.history;
  // Typing here after typing there starts a step of its own.
  editor.history.sealed = true;
}

size_t CodeView::replace_text_by(std::string_view text, std::string_view by) {
  const std::string old = editor.buffer.text();
  replace_text(text, by.empty() ? EditKind::plain : EditKind::assistant);
  changed_list.clear();
  changed_by.clear();
  dirty = 1;
  if (by.empty()) return 0;
  // Compared with what the buffer now holds, not with `text`, because sanitizing may have changed
  // what was stored.
  const std::string now_text = editor.buffer.text();
  if (now_text == old) return 0;
  changed_list = changed_line_indices(old, now_text);
  changed_by = by;
  // The marks hold for this generation alone: changed_lines returns nothing once the editor has
  // moved on, so edits need not clear them.
  changed_generation = editor.generation;
  return changed_list.size();
}

std::vector<int32_t> CodeView::changed_lines() const {
  return changed_generation == editor.generation ? changed_list : std::vector<int32_t>{};
}

void CodeView::clear_changed_lines() {
  changed_list.clear();
  changed_by.clear();
  dirty = 1;
}

void CodeView::set_lit_line(int32_t line) {
  const int32_t stored = line < 0 ? -1 : line;
  if (stored == lit_line) return;
  lit_line = stored;
  dirty = 1;
}

void CodeView::paste(std::string_view text) {
  if (picker_open) {
    picker_type(text);
    return;
  }
  editor.paste(text);
  after_edit(false);
}

// Takes a line counted from 0 and a column in code points, which becomes the byte column the
// buffer uses. A line past either end goes to the nearest one, and a negative column to 0.
void CodeView::go_to(int64_t line, int64_t column) {
  ensure_metrics();
  const int32_t last = editor.buffer.line_count() - 1;
  const auto row = static_cast<int32_t>(std::clamp<int64_t>(line, 0, last));
  const std::string& text = editor.buffer.lines[static_cast<size_t>(row)];
  const size_t byte = byte_for_code_points(text, static_cast<size_t>(std::max<int64_t>(column, 0)));
  editor.set_caret({row, static_cast<int32_t>(byte)}, false);
  dismiss_completions();
  // Puts the line a third of the way down the code area: with 300 units of height and a line at
  // 1000, scroll_y becomes 900.
  scroll_y = std::max(editor.layout.y_of(row) - (visible_height() - code_top()) / 3, 0.0f);
  clamp_scroll();
  reveal_caret();
  markLayout();
  changed();
}

// Drops an earlier request even when the new target is unusable. "main.py" is stored as "main" to
// compare with module_name, and "line:12" as 12.
void CodeView::openAt(const char* name, const char* target) {
  open_line = -1;
  if (!name || !target) return;
  const std::string_view t(target);
  if (!t.starts_with(kLineTarget)) return;
  std::string_view module(name);
  if (module.size() >= kScriptSuffix.size() && module.ends_with(kScriptSuffix)) {
    module.remove_suffix(kScriptSuffix.size());
  }
  open_module = module;
  open_line = std::max(leading_line_number(t.substr(kLineTarget.size())), 0);
  if (!apply_open_target()) dirty = 1;
}

bool CodeView::apply_open_target() {
  if (open_line < 0 || checker.module_name != open_module || !text_arrived) return false;
  const int32_t line = open_line;
  // Cleared before go_to, so the target is used once and a call back into this method finds
  // nothing to do.
  open_line = -1;
  go_to(line, 0);
  return true;
}

void CodeView::set_module_name(std::string_view name) {
  checker.module_name = name;
  sibling_files_valid = false;
  checked_generation = 0;
  // A target waiting for another module is dropped, while one for this module stays.
  if (open_line >= 0 && open_module != name) open_line = -1;
}

void CodeView::set_sibling(std::string_view name, std::string_view text, bool remove) {
  auto& list = checker.siblings;
  // Erasing first keeps names unique when a text is replaced; removing an unknown name leaves the
  // list as it was.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; }),
             list.end());
  if (!remove) list.emplace_back(std::string(name), std::string(text));
  checked_generation = 0;
  sibling_files_valid = false;
  siblings_scanned = false;
}

// The result tells whether the JSON is valid, but the mechanics are read and stored either way. A
// check becomes due only when the module list differs.
bool CodeView::set_project_settings(std::string_view json) {
  const bool valid = json_text_valid(json);
  std::vector<std::string> warnings;
  std::vector<std::string> modules =
      tavlo_script::mechanic_modules(tavlo_script::read_project_mechanics(json, &warnings));
  if (modules != checker.mechanic_modules) {
    checker.mechanic_modules = std::move(modules);
    checked_generation = 0;
  }
  return valid;
}

bool CodeView::edit_action(uint32_t n) {
  bool result = true;
  switch (n) {
    case 0:
      result = editor.undo();
      after_edit(false);
      return result;
    case 1:
      result = editor.redo();
      after_edit(false);
      return result;
    case 2:
      // Read before the deletion, which leaves no selection to ask about.
      result = editor.has_selection();
      editor.delete_selection();
      after_edit(false);
      return result;
    case 3:
      editor.select_all();
      after_edit(false);
      return true;
    case 4:
    case 5:
      find.open(editor, n == 5);
      request_find_field(0);
      after_edit(false);
      return true;
    case 6:
      find.next(editor);
      after_edit(false);
      return true;
    case 7:
      find.previous(editor);
      after_edit(false);
      return true;
    case 8:
      editor.toggle_comment();
      after_edit(false);
      return true;
    case 9:
      editor.indent();
      after_edit(false);
      return true;
    case 10:
      editor.outdent();
      after_edit(false);
      return true;
    case 12: {
      // The selection becomes the query when it is one short line.
      std::string query = editor.selected_text();
      if (query.find('\n') != std::string::npos || query.size() > kPickerQueryFromSelection) query.clear();
      const size_t first = query.find_first_not_of(" \t");
      // Trims both ends: in "  foo " the first letter is at 2 and the last at 4, so three
      // characters remain. A blank selection gives an empty query.
      query = first == std::string::npos ? std::string()
                                         : query.substr(first, query.find_last_not_of(" \t") + 1 - first);
      open_symbol_picker(query);
      return true;
    }
    case 13:
      return jump_to_definition(editor.caret);
    case 11:
      refresh_signature(true);
      update_completions();
      markLayout();
      changed();
      return completions_shown();
    case 14:
      show_parameters();
      changed();
      return signature_visible();
    case 15:
      result = show_picker();
      changed();
      return result;
    default:
      // Completions, parameters and pickers come with their features.
      return false;
  }
}

}  // namespace tvu::code
