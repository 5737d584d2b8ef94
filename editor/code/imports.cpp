// Gathering import statements across lines and reading them with a small
// cursor: a malformed statement yields what was read before it went wrong.
#include "editor/code/imports.h"

#include <algorithm>

namespace tvu::code {
namespace {

// Picks out lines whose first word is import or from, joins each such statement's lines into one
// string with comments cut off, and reads that string left to right with a cursor. Each entry is
// appended as soon as it has been read. The lexer serves only to skip lines that begin inside a
// triple-quoted string, so buffer and lexer must describe the same text. The overload that takes
// plain text builds both itself and then follows the same path.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_name_byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

// The text before a line's comment.
std::string_view code_part(std::string_view line) { return line.substr(0, line.find('#')); }

struct Cursor {
  std::string_view text;
  size_t at = 0;

  // Gives a zero byte at the end, so tests against punctuation fail there without a bounds check
  // of their own.
  char peek() const { return at < text.size() ? text[at] : char{0}; }
  void blanks() {
    while (at < text.size() && (is_blank(text[at]) || text[at] == '\\')) ++at;
  }
  std::string raw_word() {
    const size_t start = at;
    while (at < text.size() && is_name_byte(text[at])) ++at;
    return std::string(text.substr(start, at - start));
  }
  std::string word() {
    blanks();
    return raw_word();
  }
  // Compares a whole word, so "imports" does not match "import". On a mismatch the position
  // returns to before the blanks, leaving the text for the next reader.
  bool keyword(std::string_view expected) {
    const size_t back = at;
    if (word() == expected) return true;
    at = back;
    return false;
  }
  // Leading dots are kept and a later dot is taken only when a name byte follows: "..pkg.mod" is
  // read whole, while "pkg." yields "pkg" and leaves the dot.
  std::string dotted() {
    blanks();
    std::string out;
    while (peek() == '.') {
      out.push_back('.');
      ++at;
    }
    out += raw_word();
    while (peek() == '.' && at + 1 < text.size() && is_name_byte(text[at + 1])) {
      ++at;
      out.push_back('.');
      out += raw_word();
    }
    return out;
  }
  // After an item: true when a comma follows, which it passes.
  bool comma() {
    blanks();
    if (peek() != ',') return false;
    ++at;
    return true;
  }
};

void read_statement(std::string_view statement, int32_t line, std::vector<Import>& out) {
  Cursor c{statement};
  if (c.keyword("import")) {
    for (;;) {
      Import item;
      item.module = c.dotted();
      // Also ends the list after a trailing comma: "import a," yields one entry.
      if (item.module.empty()) return;
      if (c.keyword("as")) item.alias = c.word();
      item.line = line;
      out.push_back(std::move(item));
      if (!c.comma()) return;
    }
  }
  if (!c.keyword("from")) return;
  const std::string module = c.dotted();
  if (module.empty() || !c.keyword("import")) return;
  c.blanks();
  // The closing parenthesis needs no handling: it is neither a comma nor a name byte, so the loop
  // below ends on it.
  if (c.peek() == '(') ++c.at;
  for (;;) {
    Import item;
    item.name = c.word();
    if (item.name.empty()) return;
    if (c.keyword("as")) item.alias = c.word();
    item.module = module;
    item.line = line;
    out.push_back(std::move(item));
    if (!c.comma()) return;
  }
}

}  // namespace

// Without an alias, "import a.b.c" binds only the first part, "a".
std::string Import::bound() const {
  if (!alias.empty()) return alias;
  if (!name.empty()) return name;
  return module.substr(0, module.find('.'));
}

std::vector<Import> collect_imports(const TextBuffer& buffer, const Lexer& lexer) {
  std::vector<Import> out;
  const auto count = static_cast<int32_t>(std::min(buffer.lines.size(), lexer.lines.size()));
  for (int32_t i = 0; i < count; ++i) {
    // The previous line's end state tells whether this line starts inside a string.
    if (i > 0 && lexer.lines[static_cast<size_t>(i - 1)].end_state != LexState::normal) continue;
    const std::string_view first = buffer.lines[static_cast<size_t>(i)];
    size_t indent = 0;
    while (indent < first.size() && is_blank(first[indent])) ++indent;
    const std::string_view rest = first.substr(indent);
    if (!rest.starts_with("import ") && !rest.starts_with("from ")) continue;
    std::string statement;
    int opened = 0;
    int closed = 0;
    for (int32_t k = i; k < count && k < i + kImportStatementLines; ++k) {
      const std::string_view code = code_part(buffer.lines[static_cast<size_t>(k)]);
      for (const char ch : code) {
        opened += ch == '(';
        closed += ch == ')';
      }
      statement += code;
      // Keeps the last word of one line from running into the first word of the next.
      statement.push_back(' ');
      size_t trimmed = code.size();
      while (trimmed > 0 && is_blank(code[trimmed - 1])) --trimmed;
      const bool continued = trimmed > 0 && code[trimmed - 1] == '\\';
      // "from m import (a," has one bracket open and goes on; a next line "b)" balances it and
      // stops the join.
      if (!continued && closed >= opened) break;
    }
    read_statement(std::string_view(statement).substr(indent), i, out);
  }
  return out;
}

std::vector<Import> collect_imports(std::string_view text) {
  TextBuffer buffer;
  buffer.set_text(text);
  Lexer lexer;
  lexer.reset(buffer);
  return collect_imports(buffer, lexer);
}

}  // namespace tvu::code
