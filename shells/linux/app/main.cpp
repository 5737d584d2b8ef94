// tavlo: the editor. `tavlo Game.tavlo` opens a project in a window; `tavlo --mcp`
// is the assistant's stdio relay and opens no window.
#include <cstdio>
#include <string>
#include <vector>

#include "shells/linux/app/program/application.h"
#include "shells/linux/app/program/arguments.h"
#include "shells/linux/app/mcp/mcp_bridge.h"
#include "shells/linux/host/host_build.h"
#include "shells/linux/host/shell_places.h"

// Turns the arguments after the program name into one mode and runs it, the result becoming the
// process's exit status. Relay, version, help and a bad command line all return inside the switch,
// so runEditor is reached only in editor mode.
int main(int argc, char** argv) {
  std::vector<std::string> words;
  for (int at = 1; at < argc; ++at) words.emplace_back(argv[at]);
  const tavlo_program::Arguments arguments = tavlo_program::parseArguments(words);
  switch (arguments.mode) {
    case tavlo_program::Arguments::Mode::relay: return tavlo_mcp::McpBridge::run(tavlo_host::appFolder());
    case tavlo_program::Arguments::Mode::version:
      std::printf("tavlo %s\n", tavlo_host::HostBuild::version().c_str());
      return 0;
    case tavlo_program::Arguments::Mode::help: std::fputs(tavlo_program::kUsage, stdout); return 0;
    // The problem and the usage go to standard error with status 2, which a script can tell from
    // the 0 of version and help.
    case tavlo_program::Arguments::Mode::bad:
      std::fprintf(stderr, "tavlo: %s\n%s", arguments.problem.c_str(), tavlo_program::kUsage);
      return 2;
    case tavlo_program::Arguments::Mode::editor: break;
  }
  return tavlo_program::runEditor(arguments);
}
