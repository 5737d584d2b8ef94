/*
 * Prints one file's syntax tree, then its diagnostics, both on standard output. Errors do not hold
 * back the tree; they make the status 2, while a bad argument or unreadable file gives 1.
 */
#include <cstdio>

#include "script/front/syntax_tree_text.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/parsed_file.h"

namespace tavlo_tool {

using namespace tavlo_script;

int parse_command(const Arguments& args) {
  ParsedFile file;
  if (!parse_file_argument(args, "parse", file)) return 1;
  std::string tree = syntax_tree_text(file.result.module, file.symbols, TreeLayout::indented);
  tree += '\n';
  std::fwrite(tree.data(), 1, tree.size(), stdout);
  bool error = print_diagnostics(stdout, file.result.diagnostics, {file.path});
  return error ? 2 : 0;
}

}  // namespace tavlo_tool
