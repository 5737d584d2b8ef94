#include <cstdio>

#include "script/front/compiler.h"
#include "script/front/disassembler.h"
#include "script/front/parser.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/source_file.h"

namespace tavlo_tool {

using namespace tavlo_script;

int dis_command(const Arguments& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: tavlo-script dis FILE...\n");
    return 1;
  }
  std::vector<std::string> sources;
  for (const std::string& path : args) {
    std::optional<std::string> source = read_source_file(path);
    if (!source) return 1;
    sources.push_back(std::move(*source));
  }

  SymbolTable symbols(16384);
  Arena arena(65536, ArenaGrowth::growable);
  std::vector<PackageModule> package;
  std::vector<Diagnostic> diagnostics;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    ParseResult parsed = parse(sources[i], symbols, arena);
    bool parsed_cleanly = true;
    for (Diagnostic diagnostic : parsed.diagnostics) {
      parsed_cleanly = parsed_cleanly && severity(diagnostic.code) != Severity::error;
      diagnostic.module = static_cast<std::uint16_t>(i);
      diagnostics.push_back(diagnostic);
    }
    // A module with syntax errors is left out of the package, as the runtime would.
    package.push_back(PackageModule{module_name_for_path(args[i]), parsed_cleanly ? parsed.module : nullptr});
  }

  Module module = compile_package(package, symbols);
  std::string listing = disassemble(module);
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  diagnostics.insert(diagnostics.end(), module.diagnostics.begin(), module.diagnostics.end());
  bool error = print_diagnostics(stdout, diagnostics, args);
  return error ? 2 : 0;
}

}  // namespace tavlo_tool
