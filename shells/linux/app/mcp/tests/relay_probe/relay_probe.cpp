// The relay as `tavlo --mcp` runs it, with a line printed to standard output
// after the relay took it over, which the test expects on standard error:
// exactly "--mcp" runs the relay over the application folder; anything else is refused.
#include <cstdio>

#include "shells/linux/app/mcp/mcp_bridge.h"
#include "shells/linux/host/shell_places.h"

int main(int argc, char** argv) {
  if (!tavlo_mcp::McpBridge::requested(argc, argv)) {
    std::fprintf(stderr, "usage: tavlo-mcp-relay-probe --mcp\n");
    return 2;
  }
  const int status = tavlo_mcp::McpBridge::run(tavlo_host::appFolder());
  // Standard output now leads to standard error: the client's stream stays protocol only.
  std::printf("tavlo-mcp-relay-probe: printed after the relay\n");
  return status;
}
