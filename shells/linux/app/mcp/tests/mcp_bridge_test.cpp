// The stdio relay: local answers while the application cannot be reached,
// round trips through a listener whose sessions echo, the second attempt
// that re-reads the endpoint and replays the client's initialize, error
// statuses, and posts that never meet a proxy or an "Expect" header.
#include "shells/linux/app/mcp/mcp_bridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "shells/linux/app/mcp/tests/live_session_fixture.h"
#include "shells/linux/app/mcp/tests/raw_client.h"
#include "test-support/http/fixture_server.h"

namespace tavlo_mcp_test {
namespace {

using tavlo_mcp::McpBridge::Relay;

// An environment variable set for the length of a test and restored after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class Bridge : public LiveScratch {
 protected:
  // Runs the relay over the lines; its output lines.
  std::vector<std::string> relay(const std::string& input) {
    const std::string outFile = path("out.jsonl");
    const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::istringstream in(input);
    EXPECT_EQ(tavlo_mcp::McpBridge::run(folder(), tokens, in, fd), 0);
    ::close(fd);
    std::vector<std::string> lines;
    std::istringstream out(read(outFile));
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }
  // A listener whose sessions echo, published as the application publishes its endpoint.
  std::shared_ptr<tavlo_mcp::McpListener> listen(const std::string& token, uint16_t port = 0) {
    auto listener = tavlo_mcp::McpListener::make(token, sessions.maker());
    std::string error;
    const auto bound = listener->listenOnce(port, error);
    EXPECT_TRUE(bound) << error;
    tavlo_mcp::writeEndpoint({bound.value_or(0), token, std::nullopt}, folder(), *tokens);
    return listener;
  }

  FakeSessions sessions;
};

const char* const kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
    R"("clientInfo":{"name":"relay-test","version":"1"}}})";

TEST_F(Bridge, WithoutTheApplicationTheLocalSessionAnswersAndEveryToolCallIsNotReachable) {
  const auto lines = relay(std::string(kInitialize) + "\n\n\r\n" +
                           R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\r\n" +
                           R"({"jsonrpc":"2.0","id":"two","method":"tools/list"})" "\n" +
                           call(3, "search", R"({"query":"sprite"})") + "\n" + call(4, "read_project") + "\n");
  ASSERT_EQ(lines.size(), 4u);
  const JsonValue initialized = parsed(lines[0]);
  EXPECT_EQ(initialized.num("id", 0), 1);
  const std::string instructions = resultOf(initialized)->str("instructions", "");
  EXPECT_EQ(instructions.substr(instructions.size() - tavlo_mcp::liveModeText().size()), tavlo_mcp::liveModeText());
  const JsonValue listed = parsed(lines[1]);
  EXPECT_EQ(listed.str("id", ""), "two");
  EXPECT_EQ(resultOf(listed)->get("tools")->elements.at(0).str("name", ""), "list_projects");
  EXPECT_EQ(resultOf(listed)->get("tools")->elements.at(1).str("name", ""), "open_project");
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(refusalOf(lines[i]), tavlo_mcp::McpBridge::kNotReachable) << lines[i];
    EXPECT_EQ(parsed(lines[i]).num("id", 0), static_cast<double>(i + 1));
  }
}

TEST_F(Bridge, WithoutTheApplicationEveryAnswerCarriesTheIdAsWritten) {
  std::string input = std::string(kInitialize) + "\n";
  for (const std::string& id : kWrittenIds) {
    input += withId(id, R"("method":"ping")") + "\n";
    input += withId(id, R"("method":"tools/call","params":{"name":"read_project","arguments":{}})") + "\n";
  }
  const auto lines = relay(input);
  ASSERT_EQ(lines.size(), 1 + 2 * kWrittenIds.size());
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(idWritten(lines[i]), kWrittenIds[(i - 1) / 2]) << lines[i];
}

TEST_F(Bridge, LinesGoToTheApplicationAndANotificationWritesNothing) {
  auto listener = listen(kToken);
  const auto lines = relay(std::string(kInitialize) + "\n" +
                           R"({"jsonrpc":"2.0","method":"notifications/initialized","params":{"empty":1}})" "\n" +
                           call(2, "read_project") + "\n");
  EXPECT_EQ(lines, (std::vector<std::string>{kInitialize, call(2, "read_project")}));
  EXPECT_EQ(sessions.messages().size(), 3u);
  // The input ended: the relay ended its session with the application.
  EXPECT_EQ(sessions.ended(), (std::vector<int>{1}));
  listener->stop();
}

TEST_F(Bridge, AToolCallBeforeAnyInitializeIsNotReachable) {
  auto listener = listen(kToken);
  const auto lines = relay(call(1, "read_project") + "\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(refusalOf(lines[0]), tavlo_mcp::McpBridge::kNotReachable);
  EXPECT_TRUE(sessions.messages().empty()) << "no session could be opened for it";
  listener->stop();
}

TEST_F(Bridge, AnEndedSessionOrANewTokenIsRecoveredByReplayingTheInitialize) {
  auto listener = listen(kToken);
  Relay relay(folder(), tokens);
  ASSERT_EQ(relay.forward(kInitialize, true), kInitialize);
  ASSERT_TRUE(relay.session);

  // The application forgot the session: 404, then the replay.
  const uint16_t port = relay.endpoint->port;
  RawClient client(port);
  client.send(request("DELETE", port, kToken, "", "Mcp-Session-Id: " + *relay.session + "\r\n"));
  ASSERT_TRUE(client.read());
  const std::string first = call(2, "read_project");
  EXPECT_EQ(relay.forward(first, false), first);
  EXPECT_EQ(sessions.messages(),
            (std::vector<std::string>{kInitialize, kInitialize,
                                      R"({"jsonrpc":"2.0","method":"notifications/initialized"})", first}));

  // The application restarted with a new token: 401, then the endpoint read again.
  listener->stop();
  const std::string newToken(64, 'c');
  auto restarted = listen(newToken, port);
  const std::string second = call(3, "read_project");
  EXPECT_EQ(relay.forward(second, false), second);
  EXPECT_EQ(relay.endpoint->token, newToken);
  EXPECT_EQ(sessions.messages().back(), second);
  EXPECT_EQ(sessions.messages().size(), 7u);
  restarted->stop();
}

TEST_F(Bridge, ErrorStatusesBecomeAnswersAndPostsMeetNoProxyAndNoExpect) {
  tavlo_test::FixtureServer proxy;
  tavlo_test::FixtureServer app;
  app.answer("/mcp", tavlo_test::FixtureAnswer::with(405));
  ScopedEnv proxied("http_proxy", proxy.url("/"));
  ScopedEnv unexcepted("no_proxy", "");
  tavlo_mcp::writeEndpoint({app.port(), kToken, std::nullopt}, folder(), *tokens);
  Relay relay(folder(), tokens);
  const std::string big = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"pad":")" +
                          std::string(2048, 'p') + R"("}})";
  EXPECT_EQ(relay.forward(big, true),
            R"({"error":{"code":-32000,"message":"Tavlo answered 405."},"id":null,"jsonrpc":"2.0"})");
  app.answer("/mcp", tavlo_test::FixtureAnswer::with(500, R"({"said":"no"})"));
  EXPECT_EQ(relay.forward(big, true), R"({"said":"no"})") << "a body passes as it came";
  const auto seen = app.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Expect"), "");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer " + kToken);
  EXPECT_EQ(seen[0].body, big);
  EXPECT_TRUE(proxy.requests().empty());
}

TEST(BridgeCommandLine, OnlyTheProgramAndMcpAloneRunTheRelay) {
  const struct {
    std::vector<const char*> argv;
    bool relay;
  } cases[] = {
      {{"tavlo", "--mcp"}, true},
      {{"tavlo", "--mcp", "extra"}, false},
      {{"tavlo", "other", "--mcp"}, false},
      {{"tavlo"}, false},
      {{"tavlo", "--mcpx"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tavlo_mcp::McpBridge::requested(static_cast<int>(c.argv.size()), c.argv.data()), c.relay)
        << c.argv.size();
  }
}

}  // namespace
}  // namespace tavlo_mcp_test
