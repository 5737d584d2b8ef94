// The live host on a manual loop: starting, stopping and re-keying the
// server over real loopback ports, its setup texts, the allowed clients and
// the asks with their timers.
#include "shells/linux/app/mcp/live_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "shells/linux/app/mcp/tests/live_host_scratch.h"
#include "shells/linux/app/mcp/tests/raw_client.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/shell_places.h"

namespace tavlo_mcp {
namespace {

using tavlo_mcp_test::RawClient;

// A port held by a listening socket of the test.
class HeldPort {
 public:
  // Port 0 lets the system choose a free port, which port() then reads back. Any other number is
  // taken only if nothing else holds it on loopback.
  explicit HeldPort(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // listen runs only after a successful bind, so held_ is true just when both worked. A failure
    // raises no error here; the tests ask held() instead.
    held_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
  }
  // The descriptor is closed whether or not the port was held, so a failed attempt leaves no open
  // socket behind.
  ~HeldPort() { ::close(fd_); }
  // A copy would close the same descriptor a second time, so copying is ruled out.
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  bool held() const { return held_; }
  // Asks the socket itself, since a holder made with port 0 learns its number only from the
  // system. Returns 0 when nothing is held, which freePortPair takes as a failed attempt.
  uint16_t port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (!held_ || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Two free neighbouring ports that the system handed out, so the tests never
// depend on the default port being free on the machine that runs them.
uint16_t freePortPair() {
  // Each attempt asks for a new port. After fifty failures the result is 0, which SetUp turns into
  // a failed test.
  for (int attempt = 0; attempt < 50; ++attempt) {
    uint16_t port = 0;
    {
      // The inner scope closes this first holder. Were it still open, the bind of the same port by
      // first below would fail each time.
      HeldPort any(0);
      port = any.port();
    }
    // 65535 has no upper neighbour: adding one would wrap to 0 in sixteen bits, and binding 0
    // would hold some unrelated port.
    if (port == 0 || port == 65535) continue;
    HeldPort first(port);
    HeldPort second(static_cast<uint16_t>(port + 1));
    // Both holders close on return, so the host under test can bind either number itself.
    if (first.held() && second.held()) return port;
  }
  return 0;
}

// Runs a host on a scratch folder and a manual loop. What the listener posts is handled only when
// a test turns the loop, and timers run out only when a test advances its time.
class LiveHost : public tavlo_mcp_test::LiveScratch {
 protected:
  void SetUp() override {
    LiveScratch::SetUp();
    host = std::make_unique<McpLiveHost>(loop, folder(), tokens);
    port = freePortPair();
    ASSERT_NE(port, 0);
    // Must be set before a test calls start(). The neighbour, port + 1, was free as well, which
    // the held port test relies on.
    host->defaultPort = port;
    // Collects the log lines so that tests can compare them word for word.
    host->systemLog = [this](const std::string& line) { log.push_back(line); };
  }
  void TearDown() override {
    // The host goes first, because it was built on the folder and the token store that the base
    // class provides.
    host.reset();
    LiveScratch::TearDown();
  }
  // A missing or unreadable endpoint file gives a default value, so a test fails on its comparison
  // and not on an empty optional.
  McpEndpointFile fileNow() const { return parseEndpointFile(read(endpointFile())).value_or(McpEndpointFile{}); }
  // One POST on a fresh connection; the loop runs whatever the request posts to it.
  std::string statusOf(uint16_t port, const std::string& token) {
    RawClient client(port);
    EXPECT_TRUE(client.send(tavlo_mcp_test::post(port, token, R"({"jsonrpc":"2.0","id":1,"method":"initialize"})")));
    // The request is handled on the loop, so the answer cannot be read before the loop has run.
    // Advancing by 0 runs the post without moving the timers.
    if (loop.waitForPost(5)) loop.advance(0);
    const auto response = client.read();
    // A missing answer becomes ordinary text, so the caller's comparison fails with a readable
    // message.
    return response ? response->statusLine : "no answer";
  }

  // Declared before the host that is built on it, so it is destroyed after it.
  tavlo_host::ManualLoop loop;
  std::unique_ptr<McpLiveHost> host;
  uint16_t port = 0;
  std::vector<std::string> log;
};

// The token goes to the token store and stays out of the endpoint file, which holds only the port
// and the address and is readable by its owner alone.
TEST_F(LiveHost, StartsOncePublishingItsEndpoint) {
  EXPECT_EQ(host->status().settingsText(), "off");
  ASSERT_TRUE(host->start()) << (log.empty() ? "" : log.back());
  const McpEndpointFile file = fileNow();
  const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/mcp";
  EXPECT_EQ(file.port, port);
  EXPECT_EQ(file.address, address);
  EXPECT_FALSE(file.token.has_value());
  // Searches the raw text too, so a token field that the parser ignored would still be found.
  EXPECT_EQ(read(endpointFile()).find("token"), std::string::npos);
  EXPECT_EQ(bitsOf(endpointFile()), 0600u);
  const auto token = tokens->read(folder());
  ASSERT_TRUE(token.has_value());
  // 64 lower-case hex digits stand for 32 random bytes.
  EXPECT_EQ(token->size(), 64u);
  EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(host->status(), (McpStatus{McpStatus::Kind::Waiting, {}}));
  EXPECT_EQ(log, std::vector<std::string>{"Tavlo MCP: listening on " + address});
  EXPECT_EQ(host->url(), address);

  // Starting a running server succeeds but does nothing: the serial and the number of log lines
  // stay as they were.
  const uint32_t serial = host->serial;
  EXPECT_TRUE(host->start());
  EXPECT_EQ(host->serial, serial);
  EXPECT_EQ(log.size(), 1u);

  host->stop();
  EXPECT_EQ(host->status().settingsText(), "off");
  EXPECT_FALSE(host->running());
  // A real stop raises the serial by exactly one, and the second stop below adds nothing to it.
  EXPECT_EQ(host->serial, serial + 1);
  host->stop();
  EXPECT_EQ(host->serial, serial + 1) << "stopping a stopped server notifies nobody";
}

// With the default port taken, the host listens on the next one and writes that number to the
// endpoint file.
TEST_F(LiveHost, AHeldPortMovesTheEndpointUp) {
  {
    HeldPort first(port);
    ASSERT_TRUE(first.held());
    ASSERT_TRUE(host->start());
    EXPECT_EQ(fileNow().port, port + 1);
    host->stop();
  }
  // Both ports are free by now, so a host that went by defaultPort would take the lower one.
  // Getting port + 1 again shows that the stored number wins and that stop() left it in the file.
  ASSERT_TRUE(host->start());
  EXPECT_EQ(fileNow().port, port + 1) << "the stored port is tried first";
}

TEST_F(LiveHost, NoFreePortFails) {
  // Twenty ports in a row that this test can hold.
  std::vector<std::unique_ptr<HeldPort>> held;
  // The search goes through separate blocks: 48100 to 48119, then 48120 to 48139, and so on. It
  // ends at the first block held in full, or fails the assertion below once base reaches 60000.
  for (uint16_t base = 48100; base < 60000 && held.size() < static_cast<size_t>(kListenTries); base += 20) {
    // Releases the partly held block of the round before, so only one whole block counts towards
    // the size.
    held.clear();
    for (int i = 0; i < kListenTries; ++i) {
      auto port = std::make_unique<HeldPort>(static_cast<uint16_t>(base + i));
      // One busy port spoils the block. If 48103 is taken, three holders remain, the size test
      // fails and the search moves on to 48120.
      if (!port->held()) break;
      held.push_back(std::move(port));
    }
    // The host's first try then falls on the first held port and its last try on the last one.
    if (held.size() == static_cast<size_t>(kListenTries)) host->defaultPort = base;
  }
  ASSERT_EQ(held.size(), static_cast<size_t>(kListenTries));
  EXPECT_FALSE(host->start());
  EXPECT_EQ(host->status().kind, McpStatus::Kind::Failed);
  EXPECT_EQ(host->status().settingsText(), "failed");
  // A failed start publishes nothing, so no client is sent to an address where nobody listens.
  EXPECT_FALSE(exists(endpointFile()));
  ASSERT_EQ(log.size(), 1u);
  // rfind from position 0 tests the prefix only, which leaves the reason after the colon open.
  EXPECT_EQ(log[0].rfind("Tavlo MCP: not listening: ", 0), 0u) << log[0];
}

TEST_F(LiveHost, NoTokenWithoutTheSecureSource) {
  // A random source that reports failure stops the start before anything is published. The log
  // gives the reason, and the status becomes failed instead of staying off.
  host->listenerOptions.random = [](uint8_t*, size_t) { return false; };
  EXPECT_FALSE(host->start());
  EXPECT_EQ(log, std::vector<std::string>{"Tavlo MCP: not listening: no secure random bytes"});
  EXPECT_EQ(host->status().settingsText(), "failed");
  EXPECT_FALSE(exists(endpointFile()));
}

// Changing the token of a running server keeps it running on the same port, so clients need only
// the new token and not a new address.
TEST_F(LiveHost, ANewTokenRefusesTheOldOne) {
  ASSERT_TRUE(host->start());
  // Kept by value, so the old token is still at hand after newToken() replaces it.
  const McpEndpoint before = host->currentEndpoint();
  // Twelve characters cover "HTTP/1.1 " and the three digits of the code, leaving out the reason
  // phrase.
  EXPECT_EQ(statusOf(before.port, before.token).substr(0, 12), "HTTP/1.1 200") << "served";
  host->newToken();
  const McpEndpoint after = host->currentEndpoint();
  EXPECT_TRUE(host->running());
  EXPECT_EQ(after.port, before.port);
  EXPECT_NE(after.token, before.token);
  EXPECT_EQ(tokens->read(folder()), after.token);
  // Same port, old token: the 401 comes from the token alone, as the next request with the new one
  // is served.
  EXPECT_EQ(statusOf(after.port, before.token).substr(0, 12), "HTTP/1.1 401");
  EXPECT_EQ(statusOf(after.port, after.token).substr(0, 12), "HTTP/1.1 200");
}

// Without a running server, the new token still replaces the stored one in memory and in the token
// store. The stored port stays, and the serial rises although the status remains off.
TEST_F(LiveHost, ANewTokenWhileStoppedStartsNothing) {
  put(endpointFile(), R"({"port":50123})");
  ASSERT_TRUE(tokens->keep(tavlo_mcp_test::kStoredToken, folder()));
  const uint32_t serial = host->serial;
  host->newToken();
  EXPECT_FALSE(host->running());
  EXPECT_EQ(host->status().settingsText(), "off");
  EXPECT_EQ(fileNow().port, 50123);
  ASSERT_TRUE(host->endpoint.has_value());
  EXPECT_NE(host->endpoint->token, tavlo_mcp_test::kStoredToken);
  EXPECT_EQ(tokens->read(folder()), host->endpoint->token);
  EXPECT_GT(host->serial, serial);
}

// The texts are made from the stored port and token, with no server started. The port is 50123
// from the file and not the fixture's defaultPort.
TEST_F(LiveHost, SetupTexts) {
  put(endpointFile(), R"({"port":50123})");
  ASSERT_TRUE(tokens->keep(tavlo_mcp_test::kStoredToken, folder()));
  const std::string& token = tavlo_mcp_test::kStoredToken;
  EXPECT_EQ(host->clientSetupText("ai.copy-address"),
            "http://127.0.0.1:50123/mcp\nAuthorization: Bearer " + token);
  EXPECT_EQ(host->clientSetupText("ai.copy-claude-code"),
            "claude mcp add --transport http -s user tavlo http://127.0.0.1:50123/mcp --header \"Authorization: Bearer " +
                token + "\"");
  // The text must name the running program, which in this test is the test binary itself.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // This text starts the program with --mcp and holds neither port nor token, unlike the two
  // before it.
  EXPECT_EQ(host->clientSetupText("ai.copy-claude-desktop"),
            "{\n  \"mcpServers\" : {\n    \"tavlo\" : {\n      \"args\" : [\n        \"--mcp\"\n      ],\n"
            "      \"command\" : \"" + program + "\"\n    }\n  }\n}");
  // An unknown item gives no text at all, not an empty one.
  EXPECT_FALSE(host->clientSetupText("ai.copy-x").has_value());
}

TEST_F(LiveHost, AllowedClientsAreKeptOwnerOnly) {
  // The second entry has no time. One malformed entry makes the whole list read as empty, so the
  // well-formed entry for A does not count either.
  put(folder() + "/mcp-allowed.json", R"([{"client":"A","at":1700000000.9},{"client":"B"}])");
  EXPECT_TRUE(host->readAllowed().empty());
  EXPECT_EQ(host->allowedText(), "");

  put(folder() + "/mcp-allowed.json", R"([{"client":"A","at":1700000000.9},{"client":"Tab\tbed","at":5}])");
  // The fraction of the time is cut off, 1700000000.9 becoming 1700000000. The tab inside the name
  // becomes a space, because a tab separates name and time and a line break separates entries.
  EXPECT_EQ(host->allowedText(), "A\t1700000000\nTab bed\t5");

  // The old entry for A is replaced and not doubled: the list still has two entries, and A moves
  // from first to last with a new time.
  host->allow("A");
  auto list = host->readAllowed();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].client, "A") << "allowed again: last";
  EXPECT_GT(list[1].at, 1700000000.9);
  EXPECT_EQ(bitsOf(folder() + "/mcp-allowed.json"), 0600u);

  // Placed into the host's map by hand, since only its client name and its denied flag matter
  // here.
  auto session = std::make_shared<McpLiveSession>(*host);
  session->client = "Tab\tbed";
  session->denied = true;
  host->sessions[session.get()] = session;
  const uint32_t serial = host->serial;
  // The stored name holds a tab but the caller passes the shown form with a space, and the two
  // must match. Forgetting also clears the session's refusal, so the client can be asked about
  // again.
  host->forgetAllowed("Tab bed");
  EXPECT_EQ(host->readAllowed().size(), 1u) << "the shown name forgets the entry";
  EXPECT_FALSE(session->denied);
  std::filesystem::remove(folder() + "/mcp-allowed.json");
  host->forgetAllowed("nobody");
  EXPECT_EQ(read(folder() + "/mcp-allowed.json"), "[]") << "rewritten all the same";
  EXPECT_EQ(host->serial, serial + 2) << "each forgetting notifies";
}

TEST_F(LiveHost, OneSheetPerClientAndEveryWaitAnswered) {
  std::vector<std::string> sheets;
  std::function<void(bool)> answer;
  // Keeps the callback, so the test decides when the person answers.
  host->asker = [&](const std::string& client, std::function<void(bool)> a) {
    sheets.push_back(client);
    answer = std::move(a);
  };
  std::vector<std::pair<int, McpAnswer>> answers;
  for (int i = 1; i <= 3; ++i) host->ask("Claude", [&, i](McpAnswer a) { answers.emplace_back(i, a); });
  EXPECT_EQ(sheets, std::vector<std::string>{"Claude"});
  EXPECT_TRUE(answers.empty());
  // A single answer settles the three waits in the order they were asked, and the client is
  // written to the allowed list once.
  answer(true);
  EXPECT_EQ(answers, (std::vector<std::pair<int, McpAnswer>>{
                         {1, McpAnswer::Allowed}, {2, McpAnswer::Allowed}, {3, McpAnswer::Allowed}}));
  ASSERT_EQ(host->readAllowed().size(), 1u);
  EXPECT_EQ(host->readAllowed()[0].client, "Claude");
  loop.advance(kAskTimeout);
  EXPECT_EQ(answers.size(), 3u) << "the timers find nothing";
}

// Each wait has its own 120 seconds, counted from its own ask. The first began at 0 and ends at
// 120; the second began at 60 and would end at 180.
TEST_F(LiveHost, AWaitEndsUnansweredAndTheSheetStays) {
  std::function<void(bool)> answer;
  int cancelled = 0;
  host->asker = [&](const std::string&, std::function<void(bool)> a) { answer = std::move(a); };
  host->cancelAsk = [&](const std::string&) { ++cancelled; };
  std::vector<std::pair<int, McpAnswer>> answers;
  host->ask("Cursor", [&](McpAnswer a) { answers.emplace_back(1, a); });
  loop.advance(60);
  host->ask("Cursor", [&](McpAnswer a) { answers.emplace_back(2, a); });
  loop.advance(60);
  EXPECT_EQ(answers, (std::vector<std::pair<int, McpAnswer>>{{1, McpAnswer::Unanswered}}));
  // The second wait still needs the sheet, so the end of the first must not withdraw it.
  EXPECT_EQ(cancelled, 0);
  answer(true);
  EXPECT_EQ(answers, (std::vector<std::pair<int, McpAnswer>>{{1, McpAnswer::Unanswered}, {2, McpAnswer::Allowed}}));
  EXPECT_EQ(host->readAllowed().size(), 1u);
  // This reaches 180, when the second wait's timer would have run out. It was answered at 120, so
  // no third answer may appear.
  loop.advance(60);
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(LiveHost, OpenAsksShareASheetPerClientAndProject) {
  std::vector<std::string> sheets;
  std::vector<std::function<void(bool, bool)>> answers;
  host->openAsker = [&](const std::string& client, const std::string& detail, std::function<void(bool, bool)> a) {
    sheets.push_back(client + "/" + detail);
    answers.push_back(std::move(a));
  };
  std::vector<std::string> got;
  // The returned callback outlives this call, so it holds who by value; got belongs to the test
  // and is held by reference.
  const auto record = [&](const char* who) {
    return [&got, who](McpAnswer a, bool session) {
      got.push_back(std::string(who) + (a == McpAnswer::Allowed ? " allowed" : " other") + (session ? " +" : ""));
    };
  };
  host->askOpen("C", "Maze", record("first"));
  host->askOpen("C", "Maze", record("second"));
  host->askOpen("C", "Pong", record("pong"));
  EXPECT_EQ(sheets, (std::vector<std::string>{"C/Maze", "C/Pong"}));
  // Answers the Maze sheet only. Both Maze waits receive the yes and the session switch, shown as
  // " +", while the Pong wait stays open.
  answers[0](true, true);
  EXPECT_EQ(got, (std::vector<std::string>{"first allowed +", "second allowed +"}));
  EXPECT_TRUE(host->readAllowed().empty()) << "opening is never remembered";
}

// The order matters: the sheets are withdrawn while running() is still true, and each wait is told
// Unanswered.
TEST_F(LiveHost, StoppingWithdrawsEveryAskBeforeTheListener) {
  ASSERT_TRUE(host->start());
  std::vector<std::string> withdrawn;
  host->cancelAsk = [&](const std::string& client) {
    withdrawn.push_back(client + (host->running() ? " while running" : ""));
  };
  host->cancelOpenAsk = [&](const std::string& client, const std::string& detail) {
    withdrawn.push_back(client + "|" + detail + (host->running() ? " while running" : ""));
  };
  std::vector<std::string> got;
  host->ask("K", [&](McpAnswer a) { got.push_back(a == McpAnswer::Unanswered ? "wait unanswered" : "wait other"); });
  // The line break in the client name shows that client and detail come back whole and separate,
  // however the host pairs them.
  host->askOpen("a\nb", "P", [&](McpAnswer a, bool session) {
    got.push_back(std::string(a == McpAnswer::Unanswered ? "open unanswered" : "open other") + (session ? " +" : ""));
  });
  host->stop();
  EXPECT_EQ(withdrawn, (std::vector<std::string>{"K while running", "a\nb|P while running"}));
  EXPECT_EQ(got, (std::vector<std::string>{"wait unanswered", "open unanswered"}));
  // The waits were settled by the stop, so their timers must not answer a second time.
  loop.advance(kAskTimeout);
  EXPECT_EQ(got.size(), 2u);
}

// Given only a loop, the host falls back on the application's own folder, the loop's clock and a
// wait of 120 seconds. It is not started here.
TEST_F(LiveHost, TheApplicationsServerLivesInTheAppFolder) {
  const McpLiveHost app(loop);
  EXPECT_EQ(app.folder, tavlo_host::appFolder());
  EXPECT_EQ(app.clock(), loop.now());
  EXPECT_EQ(app.askTimeout, 120.0);
  EXPECT_EQ(app.status().settingsText(), "off");
  EXPECT_FALSE(app.running());
}

TEST_F(LiveHost, StatusChangesNotifyOnce) {
  int notified = 0;
  host->onChange.push_back([&] { ++notified; });
  // An empty status equals the initial one, so nobody is notified. Of the three calls only the
  // first Connected one changes anything, hence the count of 1.
  host->setStatus({});
  EXPECT_EQ(notified, 0);
  host->setStatus({McpStatus::Kind::Connected, "A, B"});
  EXPECT_EQ(host->status().settingsText(), "connected:A, B");
  host->setStatus({McpStatus::Kind::Connected, "A, B"});
  EXPECT_EQ(notified, 1);
  // The serial is a 32-bit unsigned number that wraps from its largest value to 0.
  host->serial = 0xFFFFFFFFu;
  host->changed();
  EXPECT_EQ(host->serial, 0u);
}

}  // namespace
}  // namespace tavlo_mcp
