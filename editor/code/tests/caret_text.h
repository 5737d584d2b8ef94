// An editor holding a text written with a "|" where the caret stands, and the
// labels of completion rows in one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/code/completion.h"
#include "editor/code/editor.h"

namespace tvu::code::test {

struct CaretText {
  Editor editor;
  Pos caret;

  explicit CaretText(std::string_view marked) {
    std::string text(marked);
    const size_t bar = text.find('|');
    if (bar != std::string::npos) text.erase(bar, 1);
    editor.set_text(text);
    caret = editor.buffer.pos_at_byte(bar == std::string::npos ? text.size() : bar);
  }
};

// The labels of `rows`, space-separated.
inline std::string labels(const std::vector<CompletionItem>& rows) {
  std::string out;
  for (const CompletionItem& r : rows) out += (out.empty() ? "" : " ") + r.label;
  return out;
}

}  // namespace tvu::code::test
