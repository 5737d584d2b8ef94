#pragma once
// The script files of one package, read and parsed, ready for compile_package.
// The symbol table, the arena and the sources outlive the trees made from them.

#include <cstdio>
#include <string>
#include <vector>

#include "script/front/arena.h"
#include "script/front/compiler.h"
#include "script/front/diagnostics.h"
#include "script/front/module.h"
#include "script/front/symbol_table.h"

namespace tavlo_tool {

struct ParsedPackage {
  std::vector<std::string> sources;
  tavlo_script::SymbolTable symbols{16384};
  tavlo_script::Arena arena{65536, tavlo_script::ArenaGrowth::growable};
  // One module per file, named after it; a file with syntax errors has no tree.
  std::vector<tavlo_script::PackageModule> modules;
  // Each diagnostic carries the position of its file as its module index.
  std::vector<tavlo_script::Diagnostic> diagnostics;
  bool syntax_errors = false;
};

// False, with a message on stderr, when a file cannot be read.
bool parse_package_files(const std::vector<std::string>& paths, ParsedPackage& package);

// Prints the diagnostics of the files, then those of the package compiled from them, in the
// shared line format; true when any of them is an error.
bool print_package_diagnostics(std::FILE* out, const ParsedPackage& package, const tavlo_script::Module& module,
                               const std::vector<std::string>& paths);

}  // namespace tavlo_tool
