/*
 * Turns a command's sole argument into a parsed file held by the caller. The caller's ParsedFile
 * is left untouched until the read has succeeded.
 */
#include "tools/tavlo-script/parsed_file.h"

#include "tools/tavlo-script/source_file.h"

namespace tavlo_tool {

bool parse_file_argument(const Arguments& args, const char* command, ParsedFile& file) {
  if (args.size() != 1) {
    const std::string usage = "usage: tavlo-script " + std::string(command) + " FILE\n";
    usage_error(args.empty() ? std::string(command) + " needs a FILE"
                             : std::string(command) + " takes one FILE, not also '" + args[1] + "'",
                usage.c_str());
    return false;
  }
  std::optional<std::string> source = read_source_file(args[0]);
  if (!source) return false;
  file.path = args[0];
  file.source = std::move(*source);
  // Parses the stored copy, not the local one, because the result points into the text and must
  // outlast this call.
  file.result = tavlo_script::parse(file.source, file.symbols, file.arena);
  return true;
}

}  // namespace tavlo_tool
