// tavlo-script: the script language from the command line.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/standard_output.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/language_page.h"

namespace {

// `run` receives only the words after the command's name and returns the exit status. `usage`
// leaves out the program's name, since usage() lists it under a common heading.
struct Command {
  const char* name;
  int (*run)(const tavlo_tool::Arguments&);
  const char* usage;
};

// One row both makes a command reachable and lists it in the help, in this order.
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

std::string usage() {
  std::string text = "usage: tavlo-script COMMAND ...\ncommands:\n";
  for (const Command& command : kCommands) text += std::string("  ") + command.usage + "\n";
  return text;
}

// The count is tested before argv[1] is read. `--help` is recognised only in the command's place;
// after a command it is passed on as an argument.
int run(int argc, char** argv) {
  if (argc < 2) return tavlo_tool::usage_error("no command given", usage().c_str());
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  // With no words after the command, both pointers are equal and the list is empty.
  tavlo_tool::Arguments args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (std::strcmp(command.name, argv[1]) == 0) return command.run(args);
  }
  return tavlo_tool::usage_error("unknown command '" + std::string(argv[1]) + "'", usage().c_str());
}

}  // namespace

// The streams are held before any command runs, and the command's status passes through
// finishStandardOutput to become the program's own.
int main(int argc, char** argv) {
  tavlo_files::holdStandardStreams();
  return tavlo_files::finishStandardOutput("tavlo-script", run(argc, argv));
}
