// The names a script module defines (functions, classes, components and
// module-level variables), read from the lexer's tokens line by line so they
// stay known while the text is broken: collected in one pass for any text, or
// kept per line for the module being edited.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/lexer.h"
#include "editor/code/text_buffer.h"

namespace tvu::code {

enum class SymbolKind : uint8_t { function = 0, component = 1, variable = 2, module = 3, class_ = 4 };

struct Symbol {
  std::string name;
  SymbolKind kind = SymbolKind::function;
  int32_t line = 0;    // 0-based line of the definition
  std::string module;  // empty for symbols collected from one text

  friend bool operator==(const Symbol&, const Symbol&) = default;
};

// Appends the symbol the line defines, if any, with `line` = row.
void scan_symbol_line(std::string_view text, const LexedLine& lexed, int32_t row, std::vector<Symbol>& out);
// Keeps the first symbol of each name, in order.
void dedupe_symbols(std::vector<Symbol>& list);
std::vector<Symbol> collect_symbols(const TextBuffer& buffer, const Lexer& lexer);
std::vector<Symbol> collect_symbols(std::string_view text);

class SymbolIndex {
 public:
  std::vector<std::vector<Symbol>> rows;  // one list per buffer line
  std::vector<Symbol> flat;               // every symbol in line order, each name once
  bool dirty = true;                      // flat is out of date

  void scan(const TextBuffer& buffer, const Lexer& lexer, int32_t row);
  void reset(const TextBuffer& buffer, const Lexer& lexer);
  // Follows one replacement; lines up to `until` are rescanned in any case.
  void update(const TextBuffer& buffer, const Lexer& lexer, const LineChange& change, int32_t until);
  const std::vector<Symbol>& all();
};

}  // namespace tvu::code
