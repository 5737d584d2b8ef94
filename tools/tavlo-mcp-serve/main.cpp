// tavlo-mcp-serve: a project's assistant tool server over standard input and
// output, one JSON-RPC message a line.
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files/standard_output.h"
#include "tools/tavlo-mcp-serve/mcp_serve.h"

namespace {

// Set by SIGTERM: the live server stops, writes what --save asks for and exits.
std::atomic<bool> terminated{false};

void onTerminate(int) { terminated.store(true); }

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output is held, so the protocol's copy of it fails to write as the stream would.
  tavlo_files::holdStandardStreams();
  if (argc == 2 && std::string(argv[1]) == "--help") {
    tavlo_mcp_serve::printUsage(std::cout);
    return tavlo_files::finishStandardOutput("tavlo-mcp-serve", tavlo_mcp_serve::kExitDone,
                                             tavlo_mcp_serve::kExitFailed);
  }
  std::signal(SIGTERM, onTerminate);
  // Standard output carries the protocol alone, yet a game the server starts
  // may print there (the engine announces its start): the protocol keeps the
  // original descriptor and everything else written to standard output goes to
  // standard error.
  std::fflush(stdout);
  const int protocol = ::dup(STDOUT_FILENO);
  if (protocol < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("tavlo-mcp-serve: cannot keep standard output for the protocol");
    return tavlo_mcp_serve::kExitFailed;
  }
  __gnu_cxx::stdio_filebuf<char> protocolBuffer(protocol, std::ios::out);
  std::ostream out(&protocolBuffer);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tavlo_mcp_serve::runMcpServe(arguments, std::cin, out, std::cerr, &terminated);
}
