// A client over the loopback endpoint: initialize, a project call routed into
// the window, and the session's end, through the listener and the main loop.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <utility>

#include "shells/linux/app/mcp/mcp_bridge.h"
#include "shells/linux/app/mcp/tests/live_session_fixture.h"
#include "shells/linux/app/mcp/tests/raw_client.h"

namespace tavlo_mcp_test {
namespace {

// One thread plays both sides: it sends the request, then turns the loop that has to answer it. A
// plain blocking read would wait for work that only this thread can do.
class LiveHttp : public LiveSessions {
 protected:
  // One request; the loop runs what the listener posts to it until the answer is read.
  std::optional<Response> exchange(RawClient& client, const std::string& bytes) {
    if (!client.send(bytes)) return std::nullopt;
    const bool answered = waitFor([&] {
      // Waits in short slices, so the socket is looked at again even when a request is answered
      // without a post to the loop.
      if (loop.waitForPost(0.05)) loop.advance(0);
      // The person says no to whatever they are asked.
      if (answerAsk) std::exchange(answerAsk, nullptr)(false);
      // Stops turning the loop as soon as bytes have arrived and leaves the reading of the answer
      // to the client.
      return client.available() > 0;
    });
    return answered ? client.read() : std::nullopt;
  }
};

TEST_F(LiveHttp, AClientInitializesWorksInTheWindowAndEndsItsSession) {
  // Port 0 lets the system choose, so the real number has to be taken from currentEndpoint() after
  // the start.
  host->defaultPort = 0;
  // Allowed beforehand, as the first tool call would otherwise raise an ask, which exchange()
  // answers with no.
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
  // Compares only the tail: the live mode text must close the instructions, whatever stands before
  // it.
  EXPECT_EQ(instructions.substr(instructions.size() - tavlo_mcp::liveModeText().size()), tavlo_mcp::liveModeText());
  // The later requests carry this id, which ties them to the session made by initialize.
  const auto sessionId = initialized->header("Mcp-Session-Id");
  ASSERT_TRUE(sessionId);
  // The status shows the client's display name, Claude, and not the claude-code it sent.
  EXPECT_EQ(host->status().settingsText(), "connected:Claude");

  const auto read = exchange(client, post(port, token, call(2, "read_project"), *sessionId));
  ASSERT_TRUE(read);
  EXPECT_EQ(contentText(read->body, 0), "Project: Maze (id maze-id)");

  const auto notified =
      exchange(client, post(port, token, R"({"jsonrpc":"2.0","method":"notifications/initialized"})", *sessionId));
  ASSERT_TRUE(notified);
  // A notification is accepted with 202, where a request gets 200.
  EXPECT_EQ(notified->statusLine.substr(0, 12), "HTTP/1.1 202");

  const auto deleted =
      exchange(client, request("DELETE", port, token, "", "Mcp-Session-Id: " + *sessionId + "\r\n"));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->statusLine.substr(0, 12), "HTTP/1.1 200");
  // The answer to DELETE can arrive before the loop has dropped the session, so the loop is turned
  // until the map is empty.
  EXPECT_TRUE(waitFor([&] {
    if (loop.waitForPost(0.05)) loop.advance(0);
    return host->sessions.empty();
  }));
  EXPECT_EQ(host->status().settingsText(), "waiting");
}

// Sends every id down six paths, because a lobby answer, a tool result, a refusal and an ask could
// each lose or rewrite the id in their own way.
TEST_F(LiveHttp, EveryAnswerCarriesTheRequestIdAsTheClientWroteIt) {
  host->defaultPort = 0;
  host->allow("claude-code");
  openWindow("Maze", "maze-id");
  ASSERT_TRUE(host->start());
  const uint16_t port = host->currentEndpoint().port;
  const std::string token = host->currentEndpoint().token;
  RawClient client(port);
  const auto initialized = exchange(client, post(port, token, initializeAs("claude-code")));
  ASSERT_TRUE(initialized && initialized->header("Mcp-Session-Id"));
  const std::string allowed = *initialized->header("Mcp-Session-Id");
  // A client the person was never asked about: its first call asks, and the person says no.
  const auto other = exchange(client, post(port, token, initializeAs("other-app")));
  ASSERT_TRUE(other && other->header("Mcp-Session-Id"));
  // This client was not allowed beforehand. Its tool call leads to the person's no, and that
  // refusal has to carry the id as well.
  const std::string refused = *other->header("Mcp-Session-Id");

  const struct {
    const char* path;
    std::string rest;
    // Null stands for a request without a session header, which the endpoint itself refuses.
    const std::string* session;
  } paths[] = {
      {"the lobby", R"("method":"ping")", &allowed},
      {"a project tool", R"("method":"tools/call","params":{"name":"read_project","arguments":{}})", &allowed},
      {"a live tool", R"("method":"tools/call","params":{"name":"list_projects","arguments":{}})", &allowed},
      {"the call without a name", R"("method":"tools/call","params":{})", &allowed},
      {"the endpoint's refusal", R"("method":"ping")", nullptr},
      {"the ask", R"("method":"tools/call","params":{"name":"read_project","arguments":{}})", &refused},
  };
  std::vector<std::pair<std::string, std::string>> ids;  // as written, as answered
  // Ids of the first list are expected back as the same text, those of the second as null.
  for (const std::string& id : kWrittenIds) ids.emplace_back(id, id);
  for (const std::string& id : kInvalidIds) ids.emplace_back(id, "null");
  for (const auto& [id, answeredId] : ids) {
    for (const auto& path : paths) {
      const auto answered =
          exchange(client, post(port, token, withId(id, path.rest), path.session ? *path.session : std::string()));
      ASSERT_TRUE(answered) << path.path << " " << id;
      // The request without a session is refused, so the 200 is expected only of the others; its
      // id is checked all the same.
      if (path.session) {
        EXPECT_EQ(answered->statusLine.substr(0, 12), "HTTP/1.1 200") << path.path << " " << id;
      }
      // Compares the id as text and not as a number, since a parsed value could hide a change in
      // how it was written.
      EXPECT_EQ(idWritten(answered->body), answeredId) << path.path << " " << id << ": " << answered->body;
    }
  }
  // Notifications are never answered, whatever they hold.
  for (const char* notification : {R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"x":1e400}})",
                                   R"({"jsonrpc":"2.0","method":"ping","x":[1e400]})"}) {
    // 1e400 is beyond the largest double, about 1.8e308. Even so the message is accepted as a
    // notification and not answered with an error.
    const auto answered = exchange(client, post(port, token, notification, allowed));
    ASSERT_TRUE(answered) << notification;
    EXPECT_EQ(answered->statusLine.substr(0, 12), "HTTP/1.1 202") << notification << ": " << answered->body;
  }
  // Last, as each makes a session and the fifth pushes out the oldest.
  for (const auto& [id, answeredId] : ids) {
    // Sent without a session id, so this checks the id on the answer that creates a session.
    const auto initialized = exchange(client, post(port, token, withId(id, R"("method":"initialize","params":{})")));
    ASSERT_TRUE(initialized);
    EXPECT_EQ(idWritten(initialized->body), answeredId) << "initialize " << id << ": " << initialized->body;
  }
}

// The same promise one step further out: the relay reads lines, posts them to the endpoint and
// writes one line for each request.
TEST_F(LiveHttp, TheRelayCarriesEveryIdBackAsTheClientWroteIt) {
  host->defaultPort = 0;
  host->allow("claude-code");
  openWindow("Maze", "maze-id");
  ASSERT_TRUE(host->start());
  const char* const kinds[] = {
      R"("method":"ping")",
      R"("method":"tools/call","params":{"name":"read_project","arguments":{}})",
      R"("method":"tools/call","params":{})",
  };
  // Of these two lines only initialize is answered, which gives the one extra line in the count
  // below.
  std::string lines = initializeAs("claude-code") + "\n" + R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n";
  std::vector<std::string> answeredIds;
  for (const std::string& id : kWrittenIds) {
    for (const char* kind : kinds) lines += withId(id, kind) + "\n";
    // Each id is sent with three kinds of request, so it is expected three times in a row, in the
    // order the lines are written.
    answeredIds.insert(answeredIds.end(), std::size(kinds), id);
  }
  for (const std::string& id : kInvalidIds) {
    for (const char* kind : kinds) lines += withId(id, kind) + "\n";
    answeredIds.insert(answeredIds.end(), std::size(kinds), "null");
  }
  // A notification gets no line, whatever it holds.
  lines += R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"x":1e400}})" "\n";

  // The relay blocks on each post while this thread runs the application's loop.
  const std::string outFile = path("relay-out.jsonl");
  // A file takes all the output at once, while a pipe that nobody empties could fill up and block
  // the relay.
  const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // Written by the relay's thread and read by this one, hence atomic.
  std::atomic<bool> done = false;
  std::thread relay([&] {
    std::istringstream in(lines);
    tavlo_mcp::McpBridge::run(folder(), tokens, in, fd);
    done = true;
  });
  const bool finished = waitFor([&] {
    if (loop.waitForPost(0.05)) loop.advance(0);
    return done.load();
  }, std::chrono::seconds(120));
  // Joined before the assertion: a failed ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the program. The thread also uses locals of this function.
  relay.join();
  ::close(fd);
  ASSERT_TRUE(finished);

  std::istringstream out(read(outFile));
  std::vector<std::string> answers;
  for (std::string line; std::getline(out, line);) answers.push_back(line);
  // One line for initialize and one for each expected id. A line for either notification would
  // make the count too high.
  ASSERT_EQ(answers.size(), 1 + answeredIds.size());
  EXPECT_NE(refusalOf(answers[2]), tavlo_mcp::McpBridge::kNotReachable) << "the application answered";
  // Starts after the initialize answer, so answers[1] to answers[3] belong to the first id.
  for (size_t i = 1; i < answers.size(); ++i) EXPECT_EQ(idWritten(answers[i]), answeredIds[i - 1]) << answers[i];
}

}  // namespace
}  // namespace tavlo_mcp_test
