// The editing model of one script: the text, its lexed lines and layout, the
// undo history, the caret and selection, and an input-method composition.
// Every change goes through it, so the lexer and layout follow line by line,
// the change is logged for the view, recorded for undo and emitted as a text
// operation. On top stand the script language's typing rules.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/layout.h"
#include "editor/code/lexer.h"
#include "editor/code/text_buffer.h"
#include "editor/code/text_op.h"
#include "editor/code/undo_stack.h"

namespace tvu::code {

// Changes not yet taken by the view; one more sets `changes_overflowed`.
inline constexpr size_t kChangeLogLimit = 4096;
// Nothing drains the outbox, so it keeps only the newest operations.
inline constexpr size_t kOutboxLimit = 4096;
inline constexpr int32_t kDefaultIndentWidth = 4;

// Where text inserted at pos ends.
Pos end_of(Pos pos, std::string_view text);

class Editor {
 public:
  bool auto_pairs = true;                     // closers inserted and stepped over
  int32_t indent_width = kDefaultIndentWidth;  // spaces per level (4 or 2)
  TextBuffer buffer;
  Lexer lexer;
  Layout layout;
  UndoStack history;
  Pos caret;             // the moving end of the selection; the insertion point
  Pos anchor;            // the fixed end; equal to caret when nothing is selected
  float goal_x = -1;     // x that vertical moves keep; -1 unset
  uint64_t generation = 1;  // moves with every change of the text
  int32_t changed_first = 0;  // first line of the last change
  int32_t changed_end = 1;    // line after the last one whose lexing the last change touched
  int32_t changed_delta = 0;  // lines added less lines removed by the last change
  std::vector<LineChange> changes;  // not yet taken by the view, oldest first
  // A change found the log full: what was derived from changes must be rebuilt.
  bool changes_overflowed = false;
  bool marked = false;  // a composition is in progress
  Pos marked_start;
  Pos marked_end;
  uint32_t marked_sel_start = 0;  // UTF-16 units inside the marked text
  uint32_t marked_sel_length = 0;
  uint32_t marked_anchor_before = 0;  // byte offsets when the composition began
  uint32_t marked_caret_before = 0;
  std::string marked_replaced;  // the selected text the composition replaced
  std::string doc;              // the document's tag for operations; empty for none
  std::deque<TextOp> outbox;    // emitted by local changes, oldest first
  std::vector<TextOp> deferred;  // arrived during a composition
  uint64_t rebased = 0;          // operations of the history cut by foreign ones

  Editor();

  // Primitives.
  void set_text(std::string_view text);
  Pos apply(Range range, std::string_view text);
  Pos edit(Range range, std::string_view text);
  void begin(EditKind kind, bool merge);
  void end();
  void replace_range(Range range, std::string_view text, EditKind kind = EditKind::plain);
  void pick_range(Range range, std::string_view text, bool merge);
  bool undo_pick();
  // Ranges ascending and not overlapping; one undo step.
  void replace_all(const std::vector<Range>& ranges, std::string_view text);
  void paste(std::string_view text);
  bool undo();
  bool redo();
  std::string text() const { return buffer.text(); }
  std::string selected_text() const;
  bool has_selection() const { return caret != anchor; }

  // Caret and selection; `extend` keeps the anchor where it is.
  Pos set_caret(Pos pos, bool extend);
  void set_selection(Pos anchor_pos, Pos caret_pos);
  void select_all();
  void select_word_at(Pos pos);
  Pos select_line(int32_t line);
  Pos collapse_or(bool extend, Pos pos);
  Range word_range(Pos pos) const;
  Range line_range(int32_t line) const;
  int32_t indent_of(int32_t line) const;
  void move_left(bool extend);
  void move_right(bool extend);
  void move_word_left(bool extend);
  void move_word_right(bool extend);
  void move_line_start(bool extend);
  void move_line_end(bool extend);
  void move_doc_start(bool extend);
  void move_doc_end(bool extend);
  float move_up(bool extend, int32_t lines = 1);
  float move_down(bool extend, int32_t lines = 1);

  // Typing and editing commands.
  void type(std::string_view text);
  void commit(std::string_view text);
  void newline();
  void indent();
  void outdent();
  void indent_lines(int32_t first, int32_t last, int32_t delta);
  void delete_selection();
  void delete_backward();
  void delete_forward();
  void delete_word_backward();
  void delete_word_forward();
  void delete_to_line_start();
  void toggle_comment();

  // Input-method composition; selection start and length in UTF-16 units.
  void set_marked(std::string_view text, uint32_t sel_start, uint32_t sel_length);
  Range marked_selection() const;
  void unmark();
  void end_composition_record();

  // Text operations.
  void emit(uint32_t at, std::string_view deleted, std::string_view inserted);
  bool apply(const TextOp& op);
  bool land_remote(const TextOp& op);
  bool apply_remote(const TextOp& op);
  // FNV-1a 64 over the bytes of text().
  uint64_t hash() const;

 private:
  // The start every deletion but the selection's own shares: ends a composition and
  // deletes the selection when there is one (true, nothing more to do); otherwise
  // leaves an empty selection at the caret, moved onto a character start.
  bool deleted_selection_first();
  // Byte-exact: a marked span's end may stand inside a character its text joined.
  uint32_t offset_of(Pos p) const;
  // The position of a byte offset, not moved to a character start.
  Pos exact_pos(size_t offset) const;
  size_t line_start(int32_t line) const;
  Pos selection_start() const { return caret < anchor ? caret : anchor; }
  Pos selection_end() const { return caret < anchor ? anchor : caret; }
  // Where one line starts in the text: a keystroke asks this several times of
  // its own line, and the next keystroke of the same line again, so walking
  // the lines above it once is enough. A change above the line forgets it.
  struct LineStart {
    int32_t line = -1;  // -1: nothing known
    size_t start = 0;
  };
  mutable LineStart known_start_;

  // One replacement of a batch: `removed` bytes at `at` give way to `inserted`.
  struct Replacement {
    uint32_t at = 0;
    size_t removed = 0;
    std::string_view inserted;
  };

  void place(Pos p);  // caret and anchor to p
  bool apply_batch(std::vector<Replacement> batch);
  void end_composition();
  void push_outbox(TextOp op);
  Pos word_left_of(Pos p) const;
  Pos word_right_of(Pos p) const;
  // The lines an indent, outdent or comment toggle works on.
  void selected_lines(int32_t& first, int32_t& last) const;
};

}  // namespace tvu::code
