#include <cstdio>

#include "script/front/compiler.h"
#include "script/front/disassembler.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/package_files.h"

namespace tavlo_tool {

using namespace tavlo_script;

int dis_command(const Arguments& args) {
  if (const std::string fault = files_fault(args, "dis"); !fault.empty()) {
    return usage_error(fault, "usage: tavlo-script dis FILE...\n");
  }
  ParsedPackage package;
  if (!parse_package_files(args, package)) return 1;

  // A module with syntax errors is left out of the package, as the runtime would.
  Module module = compile_package(package.modules, package.symbols);
  std::string listing = disassemble(module);
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return print_package_diagnostics(stdout, package, module, args) ? 2 : 0;
}

}  // namespace tavlo_tool
