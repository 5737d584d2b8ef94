#pragma once
// Tokens of Tavlo Script.

#include <cstdint>

#include "script/front/source_span.h"
#include "script/front/symbol_table.h"
#include "script/values/value.h"

namespace tavlo_script {

enum class TokenKind : std::uint8_t {
  end_of_file = 0,
  newline,
  indent,
  dedent,
  identifier,
  integer,
  number,
  string,
  fstring,
  // keywords
  kw_and,  // 9
  kw_as,
  kw_assert,
  kw_break,
  kw_continue,
  kw_def,
  kw_del,
  kw_elif,
  kw_else,
  kw_except,
  kw_false,
  kw_finally,
  kw_for,
  kw_from,
  kw_global,
  kw_if,
  kw_import,
  kw_in,
  kw_is,
  kw_lambda,
  kw_none,
  kw_not,
  kw_or,
  kw_pass,
  kw_raise,
  kw_return,
  kw_true,
  kw_try,
  kw_while,
  kw_component,  // 38
  kw_class,      // 39: the unsupported keywords start here
  kw_with,
  kw_yield,
  kw_async,
  kw_await,
  kw_nonlocal,  // 44
  // operators
  plus,  // 45
  minus,
  star,
  slash,
  double_slash,
  percent,
  double_star,
  at,
  assign,
  plus_assign,
  minus_assign,
  star_assign,
  slash_assign,
  double_slash_assign,
  percent_assign,
  double_star_assign,
  at_assign,
  amp,
  pipe,
  caret,
  tilde,
  shift_left,
  shift_right,
  amp_assign,
  pipe_assign,
  caret_assign,
  shift_left_assign,
  shift_right_assign,
  less,
  greater,
  less_equal,
  greater_equal,
  equal,
  not_equal,  // 78
  // delimiters
  lparen,  // 79
  rparen,
  lbracket,
  rbracket,
  lbrace,
  rbrace,
  comma,
  colon,
  dot,
  semicolon,
  arrow,
  walrus,
  ellipsis,  // 91
  invalid,   // 92
};

inline constexpr std::uint8_t kTokenKindCount = 93;

struct Token {
  TokenKind kind = TokenKind::end_of_file;
  SourceSpan span;
  // identifier: the name; string: the decoded text; f-string: the raw text; else kEmpty.
  Symbol symbol = SymbolTable::kEmpty;
  // int and float literals: their value; nil otherwise.
  Value value;
};

// Display name of a kind; "?" past the end.
const char* token_kind_name(TokenKind kind);
inline const char* token_kind_name(std::uint8_t kind) { return token_kind_name(static_cast<TokenKind>(kind)); }

// class, with, yield, async, await and nonlocal: tokenized, refused by the parser.
constexpr bool is_unsupported_keyword(TokenKind kind) {
  return kind >= TokenKind::kw_class && kind <= TokenKind::kw_nonlocal;
}

}  // namespace tavlo_script
