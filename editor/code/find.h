// Find and replace in one script: the plain-text search (also used by the
// project-wide find), and the find state of a code view, which steps through
// and replaces matches through the editing model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/editor.h"
#include "editor/code/text_buffer.h"

namespace tvu::code {

struct FindOptions {
  bool match_case = false;  // else ASCII letters fold; nothing else does
  bool whole_word = false;  // no word character may touch the match
};

// Every match in text order, each within one line, never overlapping.
// An empty query, or one holding a line feed, finds nothing.
std::vector<Range> find_all(const TextBuffer& buffer, std::string_view query, FindOptions options);

struct Find {
  bool shown = false;
  bool replace_row = false;  // once shown, shown whenever the bar opens again
  std::string query;
  std::string replacement;
  FindOptions options;
  std::vector<Range> matches;
  int32_t current = -1;     // -1: none
  uint64_t generation = 0;  // the editor's generation the matches are of; 0 stale

  void open(Editor& editor, bool replace);
  void refresh(const Editor& editor);
  void set_query(Editor& editor, std::string_view q);
  void select_current(Editor& editor);
  void next(Editor& editor);
  void previous(Editor& editor);
  bool replace_current(Editor& editor);
  int32_t replace_all(Editor& editor);
};

}  // namespace tvu::code
