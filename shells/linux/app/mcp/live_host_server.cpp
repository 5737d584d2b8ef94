// Starting, stopping and re-keying the server; its status, endpoint and the
// protocol sessions' hop onto the loop.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "editor/base/heap_json.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/random_token.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/shell_places.h"

namespace tavlo_mcp {

// Only Connected carries its detail; the reason for a failure isn't in this text. The last return
// covers a value outside the enum.
std::string McpStatus::settingsText() const {
  switch (kind) {
    case Kind::Off: return "off";
    case Kind::Waiting: return "waiting";
    case Kind::Connected: return "connected:" + detail;
    case Kind::Failed: return "failed";
  }
  return "off";
}

McpLiveHost::McpLiveHost(tavlo_host::MainLoop& loop, std::string appFolder, std::shared_ptr<McpTokenStore> store)
    : folder(std::move(appFolder)),
      clock([&loop] { return loop.now(); }),
      tokens(std::move(store)),
      asker([](const std::string&, std::function<void(bool)>) {}),
      cancelAsk([](const std::string&) {}),
      openAsker([](const std::string&, const std::string&, std::function<void(bool, bool)>) {}),
      cancelOpenAsk([](const std::string&, const std::string&) {}),
      systemLog([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }),
      executable([] {
        char path[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
        // readlink writes no closing zero, so the length it returns bounds the text; on failure it
        // returns -1 and the path is empty.
        return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
      }),
      resources([](const std::string& name) { return tavlo_host::HostResources::data(name); }),
      loop_(loop),
      life_(std::make_shared<Life>(Life{this})) {
  // Windows are held weakly, so closed ones are skipped here; removeWindow() is what takes them
  // off the list.
  openProjects = [this] {
    WindowList open;
    for (const auto& window : windows) {
      if (auto alive = window.lock()) open.push_back(std::move(alive));
    }
    return open;
  };
  homeProjects = [this] { return listHomeProjects(); };
  opener = [](const McpHomeProject&) { return std::shared_ptr<ProjectWindow>(); };
}

McpLiveHost::McpLiveHost(tavlo_host::MainLoop& loop)
    : McpLiveHost(loop, tavlo_host::appFolder(),
                  std::make_shared<McpTokenSecretStore>(tavlo_secrets::SecretStore(tavlo_secrets::defaultStoreFile()))) {}

McpLiveHost::~McpLiveHost() {
  // Cleared before the listener stops, so callbacks that still reach Life find no host and leave
  // this object alone.
  life_->host = nullptr;
  if (listener) listener->stop();
}

// The serial goes up first, so listeners already see the new number.
void McpLiveHost::changed() {
  ++serial;
  // A listener may add another; those run from the next change on.
  const size_t count = onChange.size();
  // Walked by index, because a listener that adds another can move the vector's storage and break
  // an iterator.
  for (size_t i = 0; i < count; ++i) onChange[i]();
}

// An equal status wakes no listener, so refreshStatus() can run after every message.
void McpLiveHost::setStatus(McpStatus next) {
  if (next == status_) return;
  status_ = std::move(next);
  changed();
}

// Does nothing when already listening. A stored endpoint is used again, port and token, so clients
// set up earlier still fit after a restart; a fresh token is made only when none is stored.
bool McpLiveHost::start() {
  if (listener) return true;
  std::optional<McpEndpoint> stored = readEndpointFile(folder, *tokens);
  uint16_t port = defaultPort;
  std::string token;
  if (stored) {
    port = stored->port;
    token = stored->token;
  } else if (auto fresh = randomHexToken(kTokenBytes, listenerOptions.random)) {
    token = *fresh;
  } else {
    // A guessable token must never guard the endpoint: no secure bytes, no server.
    systemLog("Tavlo MCP: not listening: no secure random bytes");
    setStatus({McpStatus::Kind::Failed, "no secure random bytes"});
    return false;
  }
  auto made = McpListener::make(token, makeSession(), listenerOptions);
  std::string error;
  const std::optional<uint16_t> bound = made->listen(port, kListenTries, error);
  if (!bound) {
    made->stop();
    systemLog("Tavlo MCP: not listening: " + error);
    setStatus({McpStatus::Kind::Failed, error});
    return false;
  }
  // Built from the port that listen() returned, not the one asked for, and the endpoint written
  // below holds that port too.
  const std::string address = "http://127.0.0.1:" + std::to_string(*bound) + "/mcp";
  const McpEndpoint running{*bound, token, address};
  writeEndpoint(running, folder, *tokens);
  // The endpoint and listener are set before setStatus(), whose listeners may ask for either.
  endpoint = running;
  listener = std::move(made);
  setStatus({McpStatus::Kind::Waiting, {}});
  systemLog("Tavlo MCP: listening on " + address);
  return true;
}

// Held asks are answered first, while the sessions are still in the table. The endpoint and its
// file stay, so a later start() finds the same token.
void McpLiveHost::stop() {
  withdrawAsks();
  if (listener) {
    listener->stop();
    listener.reset();
  }
  // Ending a session can run callbacks that touch the table: end a copy.
  const auto live = sessions;
  for (const auto& [key, session] : live) {
    // Comes before end(), so the activity is read from the session's servers while it is still
    // live.
    keepEnded(*session);
    session->end();
  }
  sessions.clear();
  work.clear();
  setStatus({});
}

void McpLiveHost::newToken() {
  // Made first: without secure bytes nothing changes, the old token stays good.
  const std::optional<std::string> token = randomHexToken(kTokenBytes, listenerOptions.random);
  if (!token) {
    systemLog("Tavlo MCP: no new token: no secure random bytes");
    return;
  }
  // Noted before stop(), so that only a server that was on is started again.
  const bool wasRunning = running();
  stop();
  // Only the token is replaced; a stored port and address carry over.
  McpEndpoint next{defaultPort, *token, std::nullopt};
  if (const auto stored = readEndpointFile(folder, *tokens)) {
    next.port = stored->port;
    next.address = stored->address;
  }
  // Written before start(), which reads its token from the file.
  writeEndpoint(next, folder, *tokens);
  endpoint = next;
  if (wasRunning) start();
  // Needed even when the server was off: the status may not have changed, yet the token did.
  changed();
}

// The endpoint in memory wins over the stored one, and the file is read only when there is none.
McpEndpoint McpLiveHost::currentEndpoint() {
  if (endpoint) return *endpoint;
  if (auto stored = readEndpointFile(folder, *tokens)) return *stored;
  return {defaultPort, randomHexToken(kTokenBytes, listenerOptions.random).value_or(std::string()), std::nullopt};
}

std::string McpLiveHost::url() { return "http://127.0.0.1:" + std::to_string(currentEndpoint().port) + "/mcp"; }

// The returned maker and its sessions hold Life weakly and never capture the host itself. They
// only push tasks to the inbox, and the host is touched when a task runs.
std::function<McpSession()> McpLiveHost::makeSession() {
  std::weak_ptr<Life> life = life_;
  tavlo_host::MainLoop* loop = &loop_;
  std::shared_ptr<Inbox> inbox = inbox_;
  return [life, loop, inbox]() -> McpSession {
    if (life.expired()) {
      return {[](McpMessagePtr, std::function<void(std::string)> done) { done(std::string()); }, [] {}};
    }
    // Shared by answer and end, so both mean the same session. It starts empty; receive() fills it
    // at the first message.
    auto box = std::make_shared<SessionBox>();
    McpSession session;
    session.answer = [life, loop, inbox, box](McpMessagePtr message, std::function<void(std::string)> done) {
      inbox->push({false,
                   [life, box, message = std::move(message), done = std::move(done)] {
                     const auto held = life.lock();
                     // Checked when the task runs, not when it was pushed, as the host may go in
                     // between. Without a host, done still gets an empty answer, so the caller
                     // isn't left waiting.
                     if (held && held->host != nullptr) {
                       held->host->receive(message, box, done);
                     } else {
                       done(std::string());
                     }
                   }},
                  *loop, inbox);
    };
    session.end = [life, loop, inbox, box] {
      inbox->push({true,
                   [life, box] {
                     const auto held = life.lock();
                     if (held && held->host != nullptr) held->host->sessionEnded(box);
                   }},
                  *loop, inbox);
    };
    return session;
  };
}

// An unknown command gives nullopt, which sets it apart from an empty text.
std::optional<std::string> McpLiveHost::clientSetupText(const std::string& command) {
  if (command == "ai.copy-address") {
    return url() + "\nAuthorization: Bearer " + currentEndpoint().token;
  }
  if (command == "ai.copy-claude-code") {
    return "claude mcp add --transport http -s user tavlo " + url() + " --header \"Authorization: Bearer " +
           currentEndpoint().token + "\"";
  }
  // Carries no address or token: the client is told to run this program with "--mcp". The path is
  // quoted as JSON, so a quote or backslash in it doesn't break the text.
  if (command == "ai.copy-claude-desktop") {
    return "{\n  \"mcpServers\" : {\n    \"tavlo\" : {\n      \"args\" : [\n        \"--mcp\"\n      ],\n"
           "      \"command\" : " +
           tvu::sound::jsonQuote(executable()) + "\n    }\n  }\n}";
  }
  return std::nullopt;
}

}  // namespace tavlo_mcp
