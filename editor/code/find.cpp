// The search and the find state's stepping and replacing.
#include "editor/code/find.h"

#include "editor/code/unicode_classes.h"
#include "editor/code/utf8_text.h"

namespace tvu::code {
namespace {

// Searches the buffer line by line and keeps the matches with an index to the current one.
// Stepping and replacing first call refresh, which searches again only if the editor's generation
// has moved on or generation was set to 0, then choose a match relative to the selection and
// select it through the editor. Setting generation to 0 is how a changed query forces a new
// search. Matching compares bytes and folds ASCII letters only, so offsets in the folded query fit
// the unfolded line.
char fold_case(char c, bool match_case) {
  if (!match_case && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

bool is_word_at(std::string_view line, size_t i) {
  if (i >= line.size()) return false;  // the line's end is no word
  return char_class(decode(line, i)) == kWordClass;
}

Pos selection_start(const Editor& e) { return e.caret < e.anchor ? e.caret : e.anchor; }
Pos selection_end(const Editor& e) { return e.caret < e.anchor ? e.anchor : e.caret; }

}  // namespace

std::vector<Range> find_all(const TextBuffer& buffer, std::string_view query, FindOptions options) {
  std::vector<Range> found;
  if (query.empty() || query.find('\n') != std::string_view::npos) return found;
  std::string folded(query);
  for (char& c : folded) c = fold_case(c, options.match_case);
  const size_t n = folded.size();
  for (int32_t row = 0; row < buffer.line_count(); ++row) {
    const std::string& line = buffer.lines[static_cast<size_t>(row)];
    if (line.size() < n) continue;
    size_t o = 0;
    while (o + n <= line.size()) {
      size_t k = 0;
      while (k < n && fold_case(line[o + k], options.match_case) == folded[k]) ++k;
      if (k < n) {
        // Moves on by one byte, which may land inside a character; the continuation test below
        // turns down a match that starts there.
        ++o;
        continue;
      }
      bool accepted = !is_continuation(static_cast<unsigned char>(line[o]));
      if (accepted && options.whole_word) {
        // Looks at the characters on both sides of the match: "cat" in "concat" is refused for the
        // "n" before it.
        if (o > 0 && is_word_at(line, prev_cluster(line, o))) accepted = false;
        if (is_word_at(line, o + n)) accepted = false;
      }
      if (!accepted) {
        ++o;
        continue;
      }
      found.push_back({{row, static_cast<int32_t>(o)}, {row, static_cast<int32_t>(o + n)}});
      // Going on behind the match keeps matches apart: "aa" in "aaaa" is found at 0 and 2, not at
      // 1.
      o += n;
    }
  }
  return found;
}

void Find::open(Editor& editor, bool replace) {
  shown = true;
  replace_row = replace_row || replace;
  // A selection within one line becomes the query; without one, or with one over several lines,
  // the last query stays.
  if (editor.has_selection() && editor.caret.line == editor.anchor.line) query = editor.selected_text();
  generation = 0;
  refresh(editor);
}

void Find::refresh(const Editor& editor) {
  if (generation != 0 && generation == editor.generation) return;
  generation = editor.generation;
  matches = find_all(editor.buffer, query, options);
  current = -1;
  if (matches.empty()) return;
  const Pos from = selection_start(editor);
  // Stays at the first match if none starts at or after the selection, so the search wraps around.
  current = 0;
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].start >= from) {
      current = static_cast<int32_t>(i);
      break;
    }
  }
}

void Find::set_query(Editor& editor, std::string_view q) {
  query = q;
  generation = 0;
  refresh(editor);
  // refresh counts from the selection's start, so as the query grows from "fo" to "foo" the same
  // place stays selected if it still matches.
  if (!matches.empty()) select_current(editor);
}

void Find::select_current(Editor& editor) {
  if (current < 0 || static_cast<size_t>(current) >= matches.size()) return;
  const Range& m = matches[static_cast<size_t>(current)];
  editor.set_selection(m.start, m.end);
}

void Find::next(Editor& editor) {
  refresh(editor);
  if (matches.empty()) return;
  // Counts from the selection's end, so the match selected now is passed over. With none further
  // on, current stays 0 and the step wraps to the top.
  const Pos after = selection_end(editor);
  current = 0;
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].start >= after) {
      current = static_cast<int32_t>(i);
      break;
    }
  }
  select_current(editor);
}

void Find::previous(Editor& editor) {
  refresh(editor);
  if (matches.empty()) return;
  const Pos before = selection_start(editor);
  // The last match is the default, for wrapping when none ends at or before the selection.
  current = static_cast<int32_t>(matches.size()) - 1;
  for (size_t i = matches.size(); i-- > 0;) {
    if (matches[i].end <= before && matches[i].start < before) {
      current = static_cast<int32_t>(i);
      break;
    }
  }
  select_current(editor);
}

bool Find::replace_current(Editor& editor) {
  refresh(editor);
  if (current < 0) return false;
  editor.replace_range(matches[static_cast<size_t>(current)], replacement);
  // The old ranges no longer fit the edited text, so the search is forced before a match is
  // selected again.
  generation = 0;
  refresh(editor);
  if (!matches.empty()) select_current(editor);
  return true;
}

int32_t Find::replace_all(Editor& editor) {
  refresh(editor);
  if (matches.empty()) return 0;
  // Taken before the replacing, because refresh then fills matches with what the new text holds.
  const auto count = static_cast<int32_t>(matches.size());
  editor.replace_all(matches, replacement);
  generation = 0;
  refresh(editor);
  return count;
}

}  // namespace tvu::code
