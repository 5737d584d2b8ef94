// A client over the loopback endpoint: initialize, a project call routed into
// the window, and the session's end, through the listener and the main loop.
#include "shells/linux/app/mcp/tests/live_session_fixture.h"
#include "shells/linux/app/mcp/tests/raw_client.h"

namespace tavlo_mcp_test {
namespace {

class LiveHttp : public LiveSessions {
 protected:
  // One request; the loop runs what the listener posts to it until the answer is read.
  std::optional<Response> exchange(RawClient& client, const std::string& bytes) {
    if (!client.send(bytes)) return std::nullopt;
    const bool answered = waitFor([&] {
      if (loop.waitForPost(0.05)) loop.advance(0);
      return client.available() > 0;
    });
    return answered ? client.read() : std::nullopt;
  }
};

TEST_F(LiveHttp, AClientInitializesWorksInTheWindowAndEndsItsSession) {
  host->defaultPort = 0;
  host->allow("claude-code");
  openWindow("Maze", "maze-id");
  ASSERT_TRUE(host->start());
  const uint16_t port = host->currentEndpoint().port;
  const std::string token = host->currentEndpoint().token;
  RawClient client(port);

  const auto initialized = exchange(client, post(port, token, initializeAs("claude-code")));
  ASSERT_TRUE(initialized);
  EXPECT_EQ(initialized->statusLine.substr(0, 12), "HTTP/1.1 200");
  const std::string instructions = resultOf(parsed(initialized->body))->str("instructions", "");
  EXPECT_EQ(instructions.substr(instructions.size() - tavlo_mcp::liveModeText().size()), tavlo_mcp::liveModeText());
  const auto sessionId = initialized->header("Mcp-Session-Id");
  ASSERT_TRUE(sessionId);
  EXPECT_EQ(host->status().settingsText(), "connected:Claude");

  const auto read = exchange(client, post(port, token, call(2, "read_project"), *sessionId));
  ASSERT_TRUE(read);
  EXPECT_EQ(contentText(read->body, 0), "Project: Maze (id maze-id)");

  const auto notified =
      exchange(client, post(port, token, R"({"jsonrpc":"2.0","method":"notifications/initialized"})", *sessionId));
  ASSERT_TRUE(notified);
  EXPECT_EQ(notified->statusLine.substr(0, 12), "HTTP/1.1 202");

  const auto deleted =
      exchange(client, request("DELETE", port, token, "", "Mcp-Session-Id: " + *sessionId + "\r\n"));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->statusLine.substr(0, 12), "HTTP/1.1 200");
  EXPECT_TRUE(waitFor([&] {
    if (loop.waitForPost(0.05)) loop.advance(0);
    return host->sessions.empty();
  }));
  EXPECT_EQ(host->status().settingsText(), "waiting");
}

}  // namespace
}  // namespace tavlo_mcp_test
