// The script language's typing rules: bracket pairs and stepping over closers,
// wrapping a selection in brackets, indentation after a colon or an opening
// bracket and dedent after a line that ends a block, soft tabs, and "# " line
// comments.
#include <algorithm>
#include <array>
#include <string>

#include "editor/code/editor.h"
#include "editor/code/unicode_classes.h"
#include "editor/code/utf8_text.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// A pair opens before these (0: the line end), never before a word.
constexpr std::string_view kPairFollowers = " ),:]}";
// Statements after which the next line steps back one level.
constexpr std::array<std::string_view, 5> kBlockEnders = {"return", "pass", "break", "continue", "raise"};
constexpr std::string_view kCommentMark = "# ";

// Openers and closers pair up by index. The find must succeed, so is_opener has to be tested
// first; otherwise npos would be used as the index.
char closer_of(char opener) { return kClosers[kOpeners.find(opener)]; }
// byte_at returns 0 for a column outside the line, so 0 must not count as an opener.
bool is_opener(char c) { return c != 0 && kOpeners.find(c) != std::string_view::npos; }
bool is_word_class_byte(char c) { return char_class(decode(std::string_view(&c, 1), 0)) == kWordClass; }

char byte_at(const std::string& line, int32_t column) {
  return column >= 0 && static_cast<size_t>(column) < line.size() ? line[static_cast<size_t>(column)] : char{0};
}

// A line feed and the indent of the new line.
std::string break_and_indent(int32_t depth) {
  std::string out(1, '\n');
  out.append(static_cast<size_t>(std::max(depth, 0)), ' ');
  return out;
}

// The word must end where the keyword does: "return x" counts, "returned" does not.
bool starts_with_block_ender(std::string_view statement) {
  for (const std::string_view word : kBlockEnders) {
    if (statement.starts_with(word) && (statement.size() == word.size() || !is_word_class_byte(statement[word.size()]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Editor::type(std::string_view text) {
  // Tested before the empty check, so empty text during a composition still reaches commit and
  // removes the marked text. commit calls back here only when nothing is marked, so the two cannot
  // loop.
  if (marked) {
    commit(text);
    return;
  }
  if (text.empty()) return;
  if (text == "\t") {
    indent();
    return;
  }
  if (text == "\n" || text == "\r") {
    newline();
    return;
  }
  goal_x = -1;
  caret = buffer.clamp(caret);
  anchor = buffer.clamp(anchor);
  const std::string& line = buffer.lines[static_cast<size_t>(caret.line)];
  // Both neighbours are copied out now, since the edits below change the line they come from.
  const char next = byte_at(line, caret.column);
  const char before = byte_at(line, caret.column - 1);
  if (text.size() == 1) {
    const char c = text[0];
    if (!has_selection()) {
      const bool quote = c == '\'' || c == '"';
      // Typing a closer that already stands right of the caret steps over it without an edit. A
      // quote after a backslash is left out, because it is escaped and does not close the string.
      if (auto_pairs && next == c && (kClosers.find(c) != std::string_view::npos || (quote && before != '\\'))) {
        place({caret.line, caret.column + 1});
        history.sealed = true;
        return;
      }
      // The first letter of a word after a blank seals the history, so undo goes back word by
      // word.
      if (is_word_class_byte(c) && (before == ' ' || before == '\t')) history.sealed = true;
      // With the caret before "foo", "(" goes in alone; before ")" or at the line end it goes in
      // with its closer and the caret lands between them.
      if (auto_pairs && is_opener(c) && (next == 0 || kPairFollowers.find(next) != std::string_view::npos)) {
        begin(EditKind::typing, true);
        const Pos at = caret;
        edit({at, at}, std::string{c, closer_of(c)});
        place({at.line, at.column + 1});
        end();
        history.sealed = true;
        return;
      }
    } else if (auto_pairs && is_opener(c)) {
      begin(EditKind::plain, false);
      const Pos start = selection_start();
      // Copied before the edit, which replaces this text in the buffer.
      const std::string selected = selected_text();
      std::string wrapped(1, c);
      wrapped.append(selected).push_back(closer_of(c));
      edit({anchor, caret}, wrapped);
      // The selection stays on the inner text: "ab" wrapped in "(" becomes "(ab)" with "ab" still
      // selected. The caret ends up at the far end, whichever way the selection ran.
      anchor = {start.line, start.column + 1};
      caret = buffer.clamp(end_of(anchor, selected));
      end();
      return;
    }
  }
  begin(EditKind::typing, !has_selection());
  place(edit({anchor, caret}, text));
  end();
}

void Editor::commit(std::string_view text) {
  if (!marked) {
    type(text);
    return;
  }
  marked_end = apply({marked_start, marked_end}, text);
  place(marked_end);
  goal_x = -1;
  end_composition_record();
}

// Removes the selection first, then works out from the line that is left how deep the new line
// goes. Deletion, break and indent lie between one begin and end, so they undo together.
void Editor::newline() {
  end_composition();
  goal_x = -1;
  history.sealed = true;
  begin(EditKind::plain, false);
  if (has_selection()) {
    const Pos start = selection_start();
    edit({anchor, caret}, "");
    place(start);
  }
  caret = buffer.clamp(caret);
  const std::string& line = buffer.lines[static_cast<size_t>(caret.line)];
  const int32_t o = caret.column;
  const int32_t v = indent_of(caret.line);
  // Inside the indent only the part left of the caret is kept: column 2 of an indent of 4 gives 2.
  const int32_t keep = std::min(o, v);
  // e becomes the end of the code before the caret, without a comment or trailing blanks. In "if
  // x:  # note" it goes from 13 to 7 to 5, so the colon still deepens the next line.
  int32_t e = o;
  for (const Token& t : lexer.lines[static_cast<size_t>(caret.line)].tokens) {
    if (t.kind == TokenKind::comment && t.start < o) e = std::min(e, t.start);
  }
  while (e > 0 && (line[static_cast<size_t>(e - 1)] == ' ' || line[static_cast<size_t>(e - 1)] == '\t')) --e;
  const char last = byte_at(line, e - 1);
  int32_t spaces = 0;
  while (byte_at(line, o + spaces) == ' ') ++spaces;
  const char at = byte_at(line, o);

  // Between a bracket and its closer two breaks go in: for "{}" with no indent and a width of 4,
  // the caret gets a middle line at column 4 and the closer moves to column 0 below.
  if (is_opener(last) && spaces == 0 && at == closer_of(last)) {
    edit({caret, caret}, break_and_indent(keep + indent_width) + break_and_indent(keep));
    place({caret.line + 1, keep + indent_width});
    end();
    history.sealed = true;
    return;
  }
  int32_t depth = keep;
  if (last == ':' || is_opener(last)) {
    depth = keep + indent_width;
  } else if (static_cast<size_t>(o) >= line.size()) {
    // On a blank line e drops to 0, below the indent v. Starting at the lesser keeps the length e
    // - from from going negative. Otherwise "    return x" with a width of 4 gives depth 0.
    const int32_t from = std::min(e, v);
    if (starts_with_block_ender(std::string_view(line).substr(static_cast<size_t>(from), static_cast<size_t>(e - from)))) {
      depth = std::max(keep - indent_width, 0);
    }
  }
  // The spaces after the caret are replaced along with the break, so the text carried down starts
  // exactly at depth.
  place(edit({caret, {caret.line, o + spaces}}, break_and_indent(depth)));
  end();
  history.sealed = true;
}

void Editor::selected_lines(int32_t& first, int32_t& last) const {
  const Pos start = buffer.clamp(selection_start());
  const Pos finish = buffer.clamp(selection_end());
  first = start.line;
  last = finish.line;
  if (has_selection() && finish.column == 0 && last > first) last -= 1;
}

void Editor::indent() {
  end_composition();
  goal_x = -1;
  history.sealed = true;
  begin(EditKind::plain, false);
  if (!has_selection()) {
    caret = buffer.clamp(caret);
    // Fills up to the next multiple of the width: at width 4, column 6 gets 2 spaces and column 8
    // gets 4. The lower bound of 1 keeps the remainder from dividing by zero.
    const int32_t width = std::max(indent_width, 1);
    place(edit({caret, caret}, std::string(static_cast<size_t>(width - caret.column % width), ' ')));
  } else {
    int32_t first = 0;
    int32_t last = 0;
    selected_lines(first, last);
    indent_lines(first, last, indent_width);
  }
  end();
}

void Editor::outdent() {
  end_composition();
  goal_x = -1;
  history.sealed = true;
  begin(EditKind::plain, false);
  int32_t first = 0;
  int32_t last = 0;
  selected_lines(first, last);
  indent_lines(first, last, -indent_width);
  end();
}

void Editor::indent_lines(int32_t first, int32_t last, int32_t delta) {
  first = std::max(first, 0);
  last = std::min(last, buffer.line_count() - 1);
  for (int32_t line = first; line <= last; ++line) {
    if (delta >= 1) {
      if (buffer.lines[static_cast<size_t>(line)].empty()) continue;
      edit({{line, 0}, {line, 0}}, std::string(static_cast<size_t>(delta), ' '));
      for (Pos* end : {&anchor, &caret}) {
        // An end at column 0 stays there, so the selection still takes in the new indent.
        if (end->line == line && end->column > 0) end->column += delta;
      }
    } else {
      // Takes no more than the line has: an indent of 2 at a width of 4 loses 2. A delta of 0 also
      // comes here and changes nothing.
      const int32_t c = std::min(indent_of(line), -delta);
      if (c <= 0) continue;
      edit({{line, 0}, {line, c}}, "");
      for (Pos* end : {&anchor, &caret}) {
        if (end->line == line) end->column = std::max(end->column - c, 0);
      }
    }
  }
}

void Editor::toggle_comment() {
  end_composition();
  int32_t first = 0;
  int32_t last = 0;
  selected_lines(first, last);
  // Blank lines (nothing but spaces) take no part.
  const auto counted = [&](int32_t line) {
    return static_cast<int32_t>(buffer.lines[static_cast<size_t>(line)].size()) != indent_of(line);
  };
  int32_t f = -1;
  bool commented = true;
  for (int32_t line = first; line <= last; ++line) {
    if (!counted(line)) continue;
    const int32_t indent = indent_of(line);
    // The least indent, so that the marks line up: "  a" and "    b" become "  # a" and "  #   b".
    f = f < 0 ? indent : std::min(f, indent);
    // One line without the mark makes all of them gain one, even those that have it, so a second
    // toggle brings the text back.
    if (byte_at(buffer.lines[static_cast<size_t>(line)], indent) != '#') commented = false;
  }
  // Only blank lines: leave before begin, with no undo step opened.
  if (f < 0) return;
  goal_x = -1;
  history.sealed = true;
  begin(EditKind::plain, false);
  // The selection's start (or a lone caret) at column 0 stays at column 0.
  const bool caret_is_start = !(anchor < caret);
  // Both flags are fixed before the loop, which moves the columns they compare.
  const bool anchor_is_start = !has_selection() || anchor < caret;
  for (int32_t line = first; line <= last; ++line) {
    if (!counted(line)) continue;
    if (commented) {
      const int32_t i = indent_of(line);
      // Takes the space after "#" only if there is one, so "#x" and "# x" both become "x".
      const int32_t n = byte_at(buffer.lines[static_cast<size_t>(line)], i + 1) == ' ' ? 2 : 1;
      edit({{line, i}, {line, i + n}}, "");
      for (Pos* end : {&anchor, &caret}) {
        // An end inside the removed mark moves to where the mark began: with i = 4 and n = 2,
        // column 5 becomes 4, not 3.
        if (end->line == line && end->column > i) end->column = std::max(end->column - n, i);
      }
    } else {
      edit({{line, f}, {line, f}}, kCommentMark);
      for (Pos* end : {&anchor, &caret}) {
        const bool is_start = end == &caret ? caret_is_start : anchor_is_start;
        if (end->line != line || end->column < f || (is_start && end->column == 0)) continue;
        end->column += static_cast<int32_t>(kCommentMark.size());
      }
    }
  }
  end();
}

}  // namespace tvu::code
