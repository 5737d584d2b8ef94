// An editor holding a text written with a "|" where the caret stands.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace tvu::code::test
