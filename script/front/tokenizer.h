#pragma once
// Turns the UTF-8 text of one module into indentation-aware tokens and the
// lexical diagnostics. It never stops early: the last token is always end of file.

#include <string_view>
#include <vector>

#include "script/front/diagnostics.h"
#include "script/front/symbol_table.h"
#include "script/front/token.h"

namespace tavlo_script {

struct TokenizeResult {
  std::vector<Token> tokens;
  // Detail texts point into the source text or fixed texts: the source must outlive them.
  std::vector<Diagnostic> diagnostics;
};

TokenizeResult tokenize(std::string_view source, SymbolTable& symbols);

}  // namespace tavlo_script
