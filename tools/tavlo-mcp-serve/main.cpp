// tavlo-mcp-serve: a project's assistant tool server over standard input and
// output, one JSON-RPC message a line.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tavlo-mcp-serve/mcp_serve.h"

int main(int argc, char** argv) {
  // Answers are flushed one by one; nothing needs the C streams' sync.
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tavlo_mcp_serve::runMcpServe(arguments, std::cin, std::cout, std::cerr);
}
