#pragma once
// The one script file that a command takes as its only argument, read and parsed.

#include <string>

#include "script/front/parser.h"
#include "tools/tavlo-script/commands.h"

namespace tavlo_tool {

struct ParsedFile {
  std::string path;
  std::string source;
  tavlo_script::SymbolTable symbols{16384};
  tavlo_script::Arena arena{65536, tavlo_script::ArenaGrowth::growable};
  tavlo_script::ParseResult result;  // its tree and diagnostics point into the members above
};

// False, after a usage line or a read error on stderr, unless `args` is exactly one
// readable file. `command` names the command in the usage line.
bool parse_file_argument(const Arguments& args, const char* command, ParsedFile& file);

}  // namespace tavlo_tool
