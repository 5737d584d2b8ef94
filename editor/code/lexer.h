// The line lexer of the script language: tokens coloured by kind, plain names
// refined into functions, builtins, types and decorators, and a per-line record
// of a whole buffer that re-lexes only what a change touched, following a
// triple-quoted string across lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/code/text_buffer.h"

namespace tvu::code {

enum class TokenKind : uint8_t {
  space = 0,
  name = 1,
  keyword = 2,
  number = 3,
  string = 4,
  comment = 5,
  op = 6,
  punct = 7,
  function = 8,
  builtin = 9,
  type = 10,
  decorator = 11,
};

struct Token {
  TokenKind kind = TokenKind::space;
  int32_t start = 0;  // byte columns in the line, end exclusive
  int32_t end = 0;

  friend bool operator==(const Token&, const Token&) = default;
};

// Where a line ends: outside any string, or inside a triple-quoted one.
enum class LexState : uint8_t { normal = 0, in_triple_single = 1, in_triple_double = 2 };

struct LexedLine {
  std::vector<Token> tokens;  // in order, touching, covering the line
  LexState end_state = LexState::normal;
  int32_t indent = 0;  // leading spaces; a tab ends the count

  friend bool operator==(const LexedLine&, const LexedLine&) = default;
};

bool is_keyword(std::string_view word);
LexedLine lex_line(std::string_view line, LexState state);
// Rewrites only `name` tokens, so applying it again changes nothing.
void assign_roles(std::string_view line, std::vector<Token>& tokens);

class Lexer {
 public:
  std::vector<LexedLine> lines;  // one per buffer line

  void reset(const TextBuffer& buffer);
  // Returns the index of the line after the last one re-lexed.
  int32_t update(const TextBuffer& buffer, const LineChange& change);
};

}  // namespace tvu::code
