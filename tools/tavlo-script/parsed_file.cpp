#include "tools/tavlo-script/parsed_file.h"

#include <cstdio>

#include "tools/tavlo-script/source_file.h"

namespace tavlo_tool {

bool parse_file_argument(const Arguments& args, const char* command, ParsedFile& file) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tavlo-script %s FILE\n", command);
    return false;
  }
  std::optional<std::string> source = read_source_file(args[0]);
  if (!source) return false;
  file.path = args[0];
  file.source = std::move(*source);
  file.result = tavlo_script::parse(file.source, file.symbols, file.arena);
  return true;
}

}  // namespace tavlo_tool
