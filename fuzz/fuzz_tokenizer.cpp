// Any bytes as the text of one module: the tokenizer must end every input with
// one end-of-file token and nothing after it, and never touch memory it does not own.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/front/tokenizer.h"

using namespace tavlo_script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  SymbolTable symbols(1024);
  const TokenizeResult result = tokenize(source, symbols);
  if (result.tokens.empty() || result.tokens.back().kind != TokenKind::end_of_file) std::abort();
  for (std::size_t i = 0; i + 1 < result.tokens.size(); ++i) {
    if (result.tokens[i].kind == TokenKind::end_of_file) std::abort();
  }
  return 0;
}
