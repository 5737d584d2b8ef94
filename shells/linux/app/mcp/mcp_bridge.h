// tavlo_mcp::McpBridge: the stdio relay that `tavlo --mcp` runs for AI
// clients that start their tools as child processes. One JSON-RPC message a
// line is carried between the standard streams and the running application's
// loopback endpoint (found through "mcp-endpoint.json" and the secret store);
// the protocol session survives a restart of the application by replaying the
// client's initialize, and when the application cannot be reached a local
// session answers, so the client can still list the tools and learns what
// the person must do.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/blocking_post.h"
#include "shells/linux/app/mcp/endpoint_file.h"

namespace tavlo_mcp {

class McpLiveSession;

namespace McpBridge {

// What a tools/call gets while the application cannot be reached.
inline constexpr const char* kNotReachable =
    "Tavlo isn't reachable: open Tavlo on this computer and turn on Settings \u203A AI (Let AI apps on this "
    "computer use Tavlo), then try again.";

class Relay {
 public:
  struct Posted {
    int status = 0;
    std::optional<std::string> session;  // the "Mcp-Session-Id" header
    std::string body;
  };

  Relay(std::string folder, std::shared_ptr<McpTokenStore> tokens);

  // The application's answer (empty when it accepted the message without
  // one), or none when the application could not be reached.
  std::optional<std::string> forward(const std::string& line, bool isInitialize);
  // Ends the protocol session with the application (a DELETE with its id),
  // when there is one; the client has gone, so nothing more is asked in it.
  void endSession();
  // One POST to 127.0.0.1 on the port; none when no HTTP answer came.
  std::optional<Posted> post(const std::string& message, uint16_t port, const std::string& token,
                             const std::optional<std::string>& sessionId);

  std::string folder;
  std::shared_ptr<McpTokenStore> tokens;
  std::optional<McpEndpoint> endpoint;
  std::optional<std::string> session;
  std::optional<std::string> initialize;

 private:
  tavlo_http::BlockingPost http_;
};

// Relays the lines of `in` until it ends, each answer handed to `write`
// (without its line feed); answers locally through `local` while the
// application cannot be reached. Every line is answered before the next is
// read, so when the input ends no answer is pending.
void relayLines(Relay& relay, McpLiveSession& local, std::istream& in,
                const std::function<void(const std::string&)>& write);

// Whether a command line asks for the relay: exactly the program and "--mcp".
bool requested(int argc, const char* const* argv);

// The whole relay on the process's standard streams, with the application
// folder and the per-user secret store; returns the exit status, 0 when
// standard input ends, after ending the protocol session with the application. Protocol lines go only to the standard output the
// process started with: anything else printed to it goes to standard error.
int run(const std::string& folder);
// The same over a given token store, for tests.
int run(const std::string& folder, std::shared_ptr<McpTokenStore> tokens, std::istream& in, int outFd);

}  // namespace McpBridge
}  // namespace tavlo_mcp
