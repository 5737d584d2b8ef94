/*
 * Turns a token kind into its display name by indexing a fixed table, with a bounds check for
 * values past the last kind.
 */
#include "script/front/token.h"

namespace tavlo_script {

namespace {

// Indexed by the numeric value of TokenKind, so the order must match the enum: "and" is entry 9
// because kw_and is 9. Too few entries would still compile and leave null pointers at the end.
constexpr const char* kTokenKindNames[kTokenKindCount] = {
    "end of file", "newline", "indent", "dedent", "identifier", "int", "float", "string", "f-string",
    // keywords
    "and", "as", "assert", "break", "continue", "def", "del", "elif", "else", "except", "False",
    "finally", "for", "from", "global", "if", "import", "in", "is", "lambda", "None", "not", "or",
    "pass", "raise", "return", "True", "try", "while", "component", "class", "with", "yield", "async",
    "await", "nonlocal",
    // operators
    "+", "-", "*", "/", "//", "%", "**", "@", "=", "+=", "-=", "*=", "/=", "//=", "%=", "**=", "@=",
    "&", "|", "^", "~", "<<", ">>", "&=", "|=", "^=", "<<=", ">>=", "<", ">", "<=", ">=", "==", "!=",
    // delimiters
    "(", ")", "[", "]", "{", "}", ",", ":", ".", ";", "->", ":=", "...",
    "invalid token"};

}  // namespace

const char* token_kind_name(TokenKind kind) {
  auto index = static_cast<std::uint8_t>(kind);
  return index < kTokenKindCount ? kTokenKindNames[index] : "?";
}

}  // namespace tavlo_script
