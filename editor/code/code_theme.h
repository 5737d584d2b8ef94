// The colours of code: ten built-in code themes and one made from the host's
// system colours, each mapping token kinds to colours and carrying the code
// view's other colours (0xRRGGBBAA).
#pragma once

#include <cstdint>

#include "editor/code/lexer.h"

namespace tvu::code {

struct CodeTheme {
  // 1 to 10 built in; 16 + the theme generation for the system theme. Part of
  // the code view's text-block cache key, so a theme change redraws.
  uint32_t id;
  uint32_t background;  // the code and the gutter
  uint32_t text;        // names, spaces, unknown kinds, the caret line's number
  uint32_t keyword;
  uint32_t builtin;
  uint32_t string;
  uint32_t number;
  uint32_t comment;
  uint32_t function;
  uint32_t type;
  uint32_t decorator;
  uint32_t op;
  uint32_t punct;
  uint32_t line_number;
  uint32_t current_line;  // band behind the caret line when nothing is selected
  uint32_t caret;
  uint32_t selection;
  uint32_t error_line;  // tint across lines with an error; 0 draws nothing
  // Added to the code font id (7) for comment runs: 1 picks the italic face (8).
  uint8_t italic_comments;
  uint32_t find_match;
  uint32_t current_match;
  const char* key;  // the stored value of the code-theme preference
  // Whether the background is dark. Named apart from dark(), the built-in dark
  // theme, since one name cannot be both a member and a function.
  bool is_dark;

  uint32_t color(TokenKind kind) const;

  static const CodeTheme& dark();   // built-in theme 1
  static const CodeTheme& light();  // built-in theme 2
  // The system theme while the host has handed over colours, else 1 or 2.
  static const CodeTheme& current(bool dark);
  // Built-in theme `value` (1 to 10) when no system colours are set, else current(dark).
  static const CodeTheme& chosen(uint32_t value, bool dark);
  static uint32_t count();
  // Built-in theme index + 1 for an index of 0 to 9, theme 1 otherwise.
  static const CodeTheme& at(uint32_t index);
};

}  // namespace tvu::code
