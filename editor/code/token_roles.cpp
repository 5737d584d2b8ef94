// The keyword and builtin tables and the refinement of plain names by what
// stands around them. Both tables are short, so lookups are linear scans that
// compare lengths first.
#include <array>

#include "editor/code/lexer.h"

namespace tvu::code {
namespace {

// Names are given a finer kind from their neighbours on one line, changing the tokens in place.
// is_keyword answers from the first table, while assign_roles reads the second and expects keyword
// and space tokens to be marked already, since it skips spaces and looks for a keyword before each
// name. Tokens of other kinds are left as they are, and a name that fits no rule stays a name.
constexpr std::array<std::string_view, 35> kKeywords = {
    "def",    "class", "import", "from",    "as",     "if",   "elif",   "else",     "for",
    "while",  "return", "break", "continue", "pass",  "try",  "except", "finally",  "raise",
    "with",   "lambda", "and",   "or",       "not",   "in",   "is",     "True",     "False",
    "None",   "global", "nonlocal", "del",   "assert", "yield", "async", "await",
};

// The size must match the entries: a larger one would compile and add empty views, which match an
// empty word.
constexpr std::array<std::string_view, 47> kBuiltins = {
    "abs",   "all",     "any",     "bool",   "chr",       "dict",       "divmod",  "enumerate",
    "filter", "float",  "format",  "getattr", "hasattr",  "hash",       "int",     "isinstance",
    "issubclass", "iter", "len",   "list",   "map",       "max",        "min",     "next",
    "object", "ord",    "pow",     "print",  "range",     "repr",       "reversed", "round",
    "set",   "setattr", "sorted",  "str",    "sum",       "super",      "tuple",   "type",
    "zip",   "self",    "callable", "hex",   "bin",       "oct",        "log",
};

template <size_t N>
bool in_table(const std::array<std::string_view, N>& table, std::string_view word) {
  for (const std::string_view entry : table) {
    if (entry.size() == word.size() && entry == word) return true;
  }
  return false;
}

// Token ends are exclusive byte offsets, so `line` must be the text the tokens were cut from.
std::string_view text_of(std::string_view line, const Token& t) {
  return line.substr(static_cast<size_t>(t.start), static_cast<size_t>(t.end - t.start));
}

bool is_single(std::string_view line, const Token* t, char c) {
  // A missing neighbour is null and simply does not match.
  return t && t->end - t->start == 1 && line[static_cast<size_t>(t->start)] == c;
}

// Needs a lower-case letter as well, so "Sprite" passes but "MAX_SIZE" and "T" do not.
bool is_capitalised_type_name(std::string_view word) {
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') return false;
  for (const char c : word) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

}  // namespace

bool is_keyword(std::string_view word) { return in_table(kKeywords, word); }

void assign_roles(std::string_view line, std::vector<Token>& tokens) {
  const size_t count = tokens.size();
  for (size_t i = 0; i < count; ++i) {
    Token& t = tokens[i];
    if (t.kind != TokenKind::name) continue;
    const Token* p = nullptr;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping round.
    for (size_t k = i; k-- > 0;) {
      if (tokens[k].kind != TokenKind::space) {
        p = &tokens[k];
        break;
      }
    }
    const Token* n = nullptr;
    for (size_t k = i + 1; k < count; ++k) {
      if (tokens[k].kind != TokenKind::space) {
        n = &tokens[k];
        break;
      }
    }
    if (is_single(line, p, '@')) {
      t.kind = TokenKind::decorator;
      continue;
    }
    const bool after_dot = is_single(line, p, '.');
    if (p && p->kind == TokenKind::keyword) {
      const std::string_view word = text_of(line, *p);
      // Definitions are settled before the table and the capital test, so the name in `def print(`
      // is a function, not a builtin.
      if (word == "component" || word == "class") {
        t.kind = TokenKind::type;
        continue;
      }
      if (word == "def") {
        t.kind = TokenKind::function;
        continue;
      }
    }
    const std::string_view word = text_of(line, t);
    // The order matters: `len(` stays a builtin and `Sprite(` a type, though both look like calls.
    // After a dot the table is skipped, so `x.format(` is a function.
    if (!after_dot && in_table(kBuiltins, word)) {
      t.kind = TokenKind::builtin;
    } else if (is_capitalised_type_name(word)) {
      t.kind = TokenKind::type;
    } else if (is_single(line, n, '(')) {
      t.kind = TokenKind::function;
    }
  }
}

}  // namespace tvu::code
