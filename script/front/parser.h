#pragma once
// Turns one module's text into a syntax tree and every syntax diagnostic in one pass.
//
// The parser never stops at an error: it records the first error of each
// statement line, skips to the end of that line and goes on, so the tree is
// usable as far as it could be built (with null children where parts failed).

#include <string_view>
#include <vector>

#include "script/front/arena.h"
#include "script/front/diagnostics.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"
#include "script/front/token.h"

namespace tavlo_script {

struct ParseResult {
  // The root in the arena; null only when the arena had no room for it.
  ModuleNode* module = nullptr;
  // Module index 0 throughout. Details point into the source text, fixed texts
  // or the symbol table, which must outlive them.
  std::vector<Diagnostic> diagnostics;
};

// Tokenizes and parses one module. The lexical diagnostics come first, in
// their own order, then the parser's. The arena and the symbol table hold the
// tree and its names and must outlive it.
ParseResult parse(std::string_view source, SymbolTable& symbols, Arena& arena);

// Parses tokens made by `tokenize` (the last one is end of file).
ParseResult parse_tokens(const std::vector<Token>& tokens, SymbolTable& symbols, Arena& arena);

}  // namespace tavlo_script
