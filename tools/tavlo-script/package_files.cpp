/*
 * Reads and parses a package's files into one shared symbol table and arena, and prints their
 * diagnostics together with the compiler's. A file with syntax errors keeps its place among the
 * modules but has a null tree, so callers test `syntax_errors` before compiling. The package must
 * start empty, because sources and paths are matched by position.
 */
#include "tools/tavlo-script/package_files.h"

#include "script/front/parser.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/source_file.h"

namespace tavlo_tool {

using namespace tavlo_script;

bool parse_package_files(const std::vector<std::string>& paths, ParsedPackage& package) {
  for (const std::string& path : paths) {
    std::optional<std::string> source = read_source_file(path);
    if (!source) return false;
    package.sources.push_back(std::move(*source));
  }
  // Parsing waits until every source is stored: a later push_back could move the strings, and with
  // them the text that the trees rely on.
  for (std::size_t i = 0; i < package.sources.size(); ++i) {
    ParseResult parsed = parse(package.sources[i], package.symbols, package.arena);
    bool clean = true;
    for (Diagnostic diagnostic : parsed.diagnostics) {
      clean = clean && severity(diagnostic.code) != Severity::error;
      diagnostic.module = static_cast<std::uint16_t>(i);
      package.diagnostics.push_back(diagnostic);
    }
    package.syntax_errors = package.syntax_errors || !clean;
    package.modules.push_back(PackageModule{module_name_for_path(paths[i]), clean ? parsed.module : nullptr});
  }
  return true;
}

bool print_package_diagnostics(std::FILE* out, const ParsedPackage& package, const Module& module,
                               const std::vector<std::string>& paths) {
  std::vector<Diagnostic> diagnostics = package.diagnostics;
  diagnostics.insert(diagnostics.end(), module.diagnostics.begin(), module.diagnostics.end());
  return print_diagnostics(out, diagnostics, paths);
}

}  // namespace tavlo_tool
