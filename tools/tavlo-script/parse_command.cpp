#include <cstdio>

#include "script/front/parser.h"
#include "script/front/syntax_tree_text.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/source_file.h"

namespace tavlo_tool {

using namespace tavlo_script;

int parse_command(const Arguments& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tavlo-script parse FILE\n");
    return 1;
  }
  std::optional<std::string> source = read_source_file(args[0]);
  if (!source) return 1;

  SymbolTable symbols(16384);
  Arena arena(65536, ArenaGrowth::growable);
  ParseResult result = parse(*source, symbols, arena);
  std::string tree = syntax_tree_text(result.module, symbols, TreeLayout::indented);
  tree += '\n';
  std::fwrite(tree.data(), 1, tree.size(), stdout);
  bool error = print_diagnostics(stdout, result.diagnostics, {args[0]});
  return error ? 2 : 0;
}

}  // namespace tavlo_tool
