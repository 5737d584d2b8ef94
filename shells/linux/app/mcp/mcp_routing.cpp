// The routing checks in their fixed order, the POST and DELETE handling, and
// the bearer check.
#include "shells/linux/app/mcp/mcp_routing.h"

#include "editor/assistant/request_id.h"
#include "shells/linux/app/mcp/mcp_json.h"

namespace tavlo_mcp {
namespace {

// A request passes the path, Origin, Host and token checks in turn, and the first that fails
// answers it, so a method is acted on only for a client that holds the token. A POST body is
// parsed once; an initialize message then adds a session to the endpoint's list, while other
// messages look one up there by header. DELETE takes a session out of the same list. New sessions
// go to the back, so the front is the oldest and the first to go when the list is full.
constexpr int64_t kParseError = -32700;
constexpr std::string_view kBearerPrefix = "bearer ";

// The error is built with a null id and withRequestId then puts in the id text, so the client's
// own spelling survives. The default serves refusals made before a message id is known.
void refuse(const Reply& reply, int status, std::string_view message, HeaderList headers = {},
            std::string_view id = "null") {
  reply(status, tvu::mcp::withRequestId(jsonRpcError(nullptr, kInvalidRequest, message), id), std::move(headers));
}

// The first non-empty piece of the target cut at "?".
std::string_view pathOf(std::string_view target) {
  // For "/mcp?x=1" the mark is at 4 and "/mcp" comes back; an empty target falls out of the loop
  // and gives an empty path, which route refuses.
  size_t at = 0;
  while (at <= target.size()) {
    size_t mark = target.find('?', at);
    if (mark == std::string_view::npos) mark = target.size();
    if (mark > at) return target.substr(at, mark - at);
    at = mark + 1;
  }
  return {};
}

void endSession(const McpRequest& request, Endpoint& endpoint, const Reply& reply) {
  const std::optional<std::string_view> id = request.header("mcp-session-id");
  auto& sessions = endpoint.sessions;
  auto found = sessions.end();
  if (id) {
    for (auto it = sessions.begin(); it != sessions.end(); ++it) {
      if (it->first == *id) {
        found = it;
        break;
      }
    }
  }
  if (found == sessions.end()) {
    reply(404, std::nullopt, {});
    return;
  }
  // Callbacks and key are copied out first: the erase destroys the entry, and it moves elements
  // while the predicate still compares, so a reference to the key would change under it. The end
  // callback runs last, when the list no longer holds the session.
  McpSession ended = found->second;
  const std::string key = found->first;
  std::erase_if(sessions, [&](const auto& entry) { return entry.first == key; });
  if (ended.end) ended.end();
  reply(200, std::nullopt, {});
}

// Hands the message to the session; its answer text decides 200 or 202. The
// answer carries the id as the client wrote it, whichever way the session made
// it: a value read back into a double would change 2^53 + 1.
void ask(const McpSession& session, const McpMessagePtr& message, const Reply& reply, HeaderList headers) {
  // The answer may come after this call has returned, so the lambda owns copies of the reply, the
  // id and the headers.
  session.answer(message, [reply, id = message->id, headers = std::move(headers)](std::string answer) {
    if (answer.empty()) {
      reply(202, std::nullopt, headers);
    } else {
      reply(200, tvu::mcp::withRequestId(answer, id), headers);
    }
  });
}

}  // namespace

bool bearerMatches(std::optional<std::string_view> authorization, std::string_view token) {
  if (!authorization || authorization->size() <= kBearerPrefix.size()) return false;
  if (lowerAscii(authorization->substr(0, kBearerPrefix.size())) != kBearerPrefix) return false;
  std::string_view given = authorization->substr(kBearerPrefix.size());
  while (!given.empty() && isBlank(given.front())) given.remove_prefix(1);
  while (!given.empty() && isBlank(given.back())) given.remove_suffix(1);
  if (given.empty() || given.size() != token.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    // Differing bits stay set through the later rounds: 'a' against 'b' leaves 3, and no equal
    // pair after it can clear that.
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  }
  return difference == 0;
}

void route(const McpRequest& request, Endpoint& endpoint, const Reply& reply) {
  if (pathOf(request.target) != "/mcp") return refuse(reply, 404, "Not found: the endpoint is /mcp.");
  if (request.header("origin")) return refuse(reply, 403, "Requests from a web page are refused.");
  const std::string host = lowerAscii(request.header("host").value_or(""));
  const std::string port = std::to_string(endpoint.port);
  if (host != "127.0.0.1:" + port && host != "localhost:" + port) return refuse(reply, 403, "Wrong Host.");
  if (!bearerMatches(request.header("authorization"), endpoint.token)) {
    return refuse(reply, 401, "Tavlo needs its token: Authorization: Bearer <token>.",
                  {{"WWW-Authenticate", "Bearer realm=\"Tavlo\""}});
  }
  if (request.method == "POST") return handlePost(request, endpoint, reply);
  if (request.method == "DELETE") return endSession(request, endpoint, reply);
  reply(405, std::nullopt, {{"Allow", "POST, DELETE"}});
}

void handlePost(const McpRequest& request, Endpoint& endpoint, const Reply& reply) {
  // The one reading of the message: the session is handed this value, never the bytes to read again.
  std::string id = "null";
  std::optional<JsonValue> value = readJson(request.body, &id);
  if (!value || (value->type != tvu::JsonType::Object && value->type != tvu::JsonType::Array)) {
    reply(400, jsonRpcError(nullptr, kParseError, "Parse error."), {});
    return;
  }
  if (value->type != tvu::JsonType::Object) return refuse(reply, 400, "One JSON-RPC message a request.");
  const JsonValue* method = value->get("method");
  const bool initializes = method && method->type == tvu::JsonType::String && method->text == "initialize";
  // The test for initialize comes before this line because method points into the value moved away
  // here.
  const auto message = std::make_shared<const McpMessage>(McpMessage{request.body, std::move(value), id});

  if (initializes) {
    // The id is drawn before a session is made or an old one dropped, so a failing source leaves
    // the list as it was.
    std::optional<std::string> sessionId = randomHexToken(kSessionIdBytes, endpoint.random);
    if (!sessionId) return refuse(reply, 400, "Tavlo couldn't make a session id: try again.", {}, id);
    McpSession session = endpoint.makeSession ? endpoint.makeSession() : McpSession{};
    // With four sessions held, a fifth pushes out the first. The oldest leaves the list before its
    // end callback runs, and the callback is called on a copy because the entry is gone.
    if (endpoint.sessions.size() >= kMaxSessions) {
      McpSession oldest = endpoint.sessions.front().second;
      endpoint.sessions.erase(endpoint.sessions.begin());
      if (oldest.end) oldest.end();
    }
    endpoint.sessions.emplace_back(*sessionId, session);
    if (!session.answer) {
      reply(202, std::nullopt, {{"Mcp-Session-Id", *sessionId}});
      return;
    }
    ask(session, message, reply, {{"Mcp-Session-Id", *sessionId}});
    return;
  }

  const std::optional<std::string_view> named = request.header("mcp-session-id");
  if (!named) return refuse(reply, 400, "Mcp-Session-Id is required after initialize.", {}, id);
  for (const auto& [sessionId, session] : endpoint.sessions) {
    if (sessionId != *named) continue;
    if (!session.answer) {
      reply(202, std::nullopt, {});
      return;
    }
    const McpSession current = session;  // the answer may change the list
    ask(current, message, reply, {});
    return;
  }
  refuse(reply, 404, "This session has ended: initialize again.", {}, id);
}

}  // namespace tavlo_mcp
