#include <cstdio>

#include "script/front/interface_json.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/parsed_file.h"

namespace tavlo_tool {

using namespace tavlo_script;

// Standard output holds nothing but the JSON text, so it can be piped on; syntax
// diagnostics go to standard error. A module with errors still gives the interface
// of whatever parsed.
int interface_command(const Arguments& args) {
  ParsedFile file;
  if (!parse_file_argument(args, "interface", file)) return 1;
  std::string json = interface_json(extract_interface(file.result.module, file.source, file.symbols));
  std::fwrite(json.data(), 1, json.size(), stdout);
  bool error = print_diagnostics(stderr, file.result.diagnostics, {file.path});
  return error ? 2 : 0;
}

}  // namespace tavlo_tool
