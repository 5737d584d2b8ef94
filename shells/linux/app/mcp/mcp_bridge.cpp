// The stdio relay: lines in, posts to the running application, answers out.
#include "shells/linux/app/mcp/mcp_bridge.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "editor/assistant/request_id.h"
#include "platform/secrets/secret_store.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/live_session.h"
#include "shells/linux/app/mcp/waiting_loop.h"

namespace tavlo_mcp::McpBridge {
namespace {

// A client may wait long for an answer: a run of the game, or the person's answer to a sheet.
constexpr double kPostTimeout = 300;
// Ending the session is a courtesy the application answers at once; a relay
// whose client has gone does not wait long for it.
constexpr double kEndTimeout = 5;
// Sent after a replayed initialize to complete the handshake of the new session, because the
// client sent its own to the session before.
const char* const kInitialized = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";

// A single write may take only part of the bytes. If 4 of 10 go out first, the next call starts at
// offset 4 with 6 left.
bool writeAll(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    // Zero counts as failure too, so the loop cannot spin without progress.
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Relay::Relay(std::string appFolder, std::shared_ptr<McpTokenStore> store)
    : folder(std::move(appFolder)), tokens(std::move(store)) {}

// Any HTTP status comes back as a Posted, errors included; forward decides which of them deserve
// another try.
std::optional<Relay::Posted> Relay::post(const std::string& message, uint16_t port, const std::string& token,
                                         const std::optional<std::string>& sessionId) {
  std::vector<std::string> headers = {"Content-Type: application/json",
                                      "Accept: application/json, text/event-stream",
                                      "Authorization: Bearer " + token};
  if (sessionId) headers.push_back("Mcp-Session-Id: " + *sessionId);
  const auto answer =
      http_.post("http://127.0.0.1:" + std::to_string(port) + "/mcp", headers, message, kPostTimeout);
  if (!answer) return std::nullopt;
  return Posted{answer->status, answer->header("Mcp-Session-Id"), answer->body};
}

// Needs both the id and the endpoint it belongs to. The outcome of the request is ignored, and
// clearing the id makes a second call do nothing.
void Relay::endSession() {
  if (!session || !endpoint) return;
  http_.remove("http://127.0.0.1:" + std::to_string(endpoint->port) + "/mcp",
               {"Authorization: Bearer " + endpoint->token, "Mcp-Session-Id: " + *session}, kEndTimeout);
  session.reset();
}

// Makes up to two passes. The first uses the endpoint and session already known; a failure that
// may come from a restarted application clears them, so the second starts afresh. No value means
// both passes failed or no endpoint was found.
std::optional<std::string> Relay::forward(const std::string& line, bool isInitialize) {
  if (isInitialize) {
    // Kept before anything is posted, so an initialize that reaches nobody can still be replayed
    // once the application runs.
    initialize = line;
    session.reset();
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The second pass reads the file even if an endpoint is held, since a restart can change the
    // port and the token.
    if (!endpoint || attempt == 1) {
      endpoint = readEndpointFile(folder, *tokens);
      // Port 0 is treated as no endpoint at all.
      if (endpoint && endpoint->port == 0) endpoint.reset();
      if (!endpoint) return std::nullopt;
    }
    if (!session && !isInitialize) {
      // With no initialize to replay, no session can be opened: both passes stop here and the
      // caller answers locally.
      if (!initialize) {
        endpoint.reset();
        continue;
      }
      // The answer to the replay is used only for its status and session id; its body never
      // reaches the client, which did not ask for it.
      const auto replayed = post(*initialize, endpoint->port, endpoint->token, std::nullopt);
      if (!replayed || replayed->status != 200 || !replayed->session) {
        endpoint.reset();
        continue;
      }
      session = replayed->session;
      post(kInitialized, endpoint->port, endpoint->token, session);
    }
    const auto posted =
        post(line, endpoint->port, endpoint->token, isInitialize ? std::nullopt : session);
    if (!posted) {
      endpoint.reset();
      session.reset();
      continue;
    }
    if (posted->status == 200 || posted->status == 202) {
      if (isInitialize && posted->session) session = posted->session;
      // An empty string means accepted with nothing to write, which the caller must keep apart
      // from no value, meaning unreachable.
      return posted->status == 202 ? std::string() : posted->body;
    }
    // A refused token or an unknown session: dropping both makes the next pass read the endpoint
    // again and replay the initialize.
    if (posted->status == 401 || posted->status == 404) {
      session.reset();
      endpoint.reset();
      continue;
    }
    if (posted->body.empty()) {
      // The null id is a placeholder; relayLines puts the client's own id in before writing.
      return jsonRpcError(nullptr, -32000, "Tavlo answered " + std::to_string(posted->status) + ".");
    }
    return posted->body;
  }
  return std::nullopt;
}

void relayLines(Relay& relay, McpLiveSession& local, std::istream& in,
                const std::function<void(const std::string&)>& write) {
  std::string line;
  while (std::getline(in, line)) {
    // Lines ending in CR LF lose the CR that getline leaves; a line that is then empty gets no
    // answer.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const McpMessage message = readMessage(line);
    const JsonValue* method = message.value ? message.value->get("method") : nullptr;
    // A line without a readable method leaves the name empty and is still forwarded unchanged.
    const std::string name = method && method->type == tvu::JsonType::String ? method->text : std::string();
    std::optional<std::string> answer = relay.forward(line, name == "initialize");
    if (!answer) {
      // A tool call gets an error result carrying the sentence for the person, while other methods
      // go to the local session.
      if (name == "tools/call") {
        // The id goes back as written below, whatever stands in for it here.
        const McpMessage writable = withWritableId(message).value_or(message);
        const JsonValue* id = writable.value ? writable.value->get("id") : nullptr;
        JsonValue payload = tvu::jsonObject();
        tvu::jsonField(payload, "error") = tvu::jsonString(kNotReachable);
        answer = McpLiveSession::envelope(id ? *id : JsonValue{}, payload, true);
      } else {
        answer = local.answer(message);
      }
    }
    McpLiveHost::log("bridge: in " + McpLiveSession::describe(message) + ", out " + std::to_string(answer->size()) +
                     " bytes");
    // Whoever answered (the application, the local session or the relay
    // itself), the client gets its id back as it wrote it.
    if (!answer->empty()) write(tvu::mcp::withRequestId(*answer, message.id));
  }
}

int run(const std::string& folder, std::shared_ptr<McpTokenStore> tokens, std::istream& in, int outFd) {
  Relay relay(folder, tokens);
  // The local host is never started and sees no project.
  WaitingLoop loop;
  McpLiveHost host(loop, folder, tokens);
  host.openProjects = [] { return McpLiveHost::WindowList(); };
  // Declared after the host, whose reference it keeps, so it is destroyed first.
  auto local = std::make_shared<McpLiveSession>(host);
  relayLines(relay, *local, in, [outFd](const std::string& answer) { writeAll(outFd, answer + "\n"); });
  relay.endSession();
  local->end();
  return 0;
}

bool requested(int argc, const char* const* argv) {
  return argc == 2 && argv[1] != nullptr && std::string_view(argv[1]) == "--mcp";
}

int run(const std::string& folder) {
  int outFd = ::dup(STDOUT_FILENO);
  if (outFd >= 0) {
    // Flushed before descriptor 1 is redirected, or text still buffered would come out on standard
    // error.
    std::fflush(stdout);
    std::cout.flush();
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
  } else {
    // Without a duplicate the redirection is skipped, and answers go to standard output itself.
    outFd = STDOUT_FILENO;
  }
  return run(folder,
             std::make_shared<McpTokenSecretStore>(tavlo_secrets::SecretStore(tavlo_secrets::defaultStoreFile())),
             std::cin, outFd);
}

}  // namespace tavlo_mcp::McpBridge
