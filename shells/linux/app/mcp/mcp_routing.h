// Routing of the endpoint's requests: only the path "/mcp", never from a web
// page, only with the loopback host name and the listener's own port, only
// with the bearer token, only POST and DELETE. A POST carries one JSON-RPC
// message for the protocol session its "Mcp-Session-Id" names; "initialize"
// makes a session, DELETE ends one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shells/linux/app/mcp/mcp_message.h"
#include "shells/linux/app/mcp/mcp_request.h"
#include "shells/linux/app/mcp/mcp_response.h"
#include "shells/linux/app/mcp/random_token.h"

namespace tavlo_mcp {

// One protocol session, opaque to the endpoint: two callbacks of its owner.
struct McpSession {
  // Answers one JSON-RPC message, read once by the endpoint. `done` may be called
  // later, from any thread, once: a non-empty text is answered 200 with that
  // body, an empty one 202.
  std::function<void(McpMessagePtr message, std::function<void(std::string answer)> done)> answer;
  // The session is over (DELETE, pushed out by a newer one, or the listener stopped).
  std::function<void()> end;
};

inline constexpr size_t kMaxSessions = 4;
inline constexpr size_t kSessionIdBytes = 16;

// Answers a request, exactly once; a missing body is sent as no body at all.
using Reply = std::function<void(int status, std::optional<std::string> body, HeaderList headers)>;

// What routing reads and keeps, all of it on the listener's queue.
struct Endpoint {
  std::string token;
  uint16_t port = 0;
  std::function<McpSession()> makeSession;
  RandomSource random;  // empty: the kernel's secure source
  std::vector<std::pair<std::string, McpSession>> sessions;  // in creation order
};

void route(const McpRequest& request, Endpoint& endpoint, const Reply& reply);
void handlePost(const McpRequest& request, Endpoint& endpoint, const Reply& reply);

// "Bearer " in any case and the token, spaces and tabs around it ignored; the
// bytes are compared in time that does not depend on where they differ.
bool bearerMatches(std::optional<std::string_view> authorization, std::string_view token);

}  // namespace tavlo_mcp
