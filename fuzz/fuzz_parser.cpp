// Any bytes as the text of one module: parsing never fails outright, and the tree
// it gives back can always be printed, whatever errors it holds.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/front/parser.h"
#include "script/front/syntax_tree_text.h"

using namespace tavlo_script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  SymbolTable symbols(1024);
  Arena arena(1 << 16, ArenaGrowth::growable);
  const ParseResult parsed = parse(source, symbols, arena);
  if (!parsed.module) std::abort();  // a growable arena always has room for the root
  const std::string text = syntax_tree_text(parsed.module, symbols, TreeLayout::single_line);
  if (text.empty()) std::abort();
  return 0;
}
