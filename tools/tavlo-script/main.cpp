// tavlo-script: the script language from the command line.

#include <cstdio>
#include <cstring>

#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/language_page.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const tavlo_tool::Arguments&);
  const char* usage;
};

constexpr Command kCommands[] = {
    {"tokens", tavlo_tool::tokens_command, "tokens FILE"},
    {"parse", tavlo_tool::parse_command, "parse FILE"},
    {"dis", tavlo_tool::dis_command, "dis FILE..."},
    {"infer", tavlo_tool::infer_command, "infer FILE..."},
    {"interface", tavlo_tool::interface_command, "interface FILE"},
    {"check", tavlo_tool::check_command, "check FILE... [--target VERSION] [--mechanic MODULE]..."},
    {"language", tavlo_tool::language_command, "language"},
    {"run", tavlo_tool::run_command, "run FILE... [--call MODULE.FUNC[:N]]... [--verify-heap] [--poison-frames] [--no-quicken] [--count-bytecodes]"},
};

int usage() {
  std::fprintf(stderr, "usage: tavlo-script COMMAND ...\ncommands:\n");
  for (const Command& command : kCommands) std::fprintf(stderr, "  %s\n", command.usage);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  tavlo_tool::Arguments args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (std::strcmp(command.name, argv[1]) == 0) return command.run(args);
  }
  return usage();
}
