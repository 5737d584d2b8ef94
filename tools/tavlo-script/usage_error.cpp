// The one wording of wrong arguments: the argument first, then the usage line.
#include <cstdio>

#include "tools/tavlo-script/commands.h"

namespace tavlo_tool {

int usage_error(const std::string& wrong, const char* usage) {
  std::fprintf(stderr, "tavlo-script: %s\n%s", wrong.c_str(), usage);
  return 1;
}

std::string files_fault(const Arguments& args, const char* command) {
  if (args.empty()) return std::string(command) + " needs a FILE";
  for (const std::string& arg : args) {
    if (arg.starts_with("--")) return "unknown option '" + arg + "'";
  }
  return {};
}

}  // namespace tavlo_tool
