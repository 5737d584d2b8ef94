// Routing over a real listener and real loopback sockets: exact status lines,
// bodies and headers for every refusal, and the session table.
#include <gtest/gtest.h>

#include "shells/linux/app/mcp/mcp_listener.h"
#include "shells/linux/app/mcp/tests/raw_client.h"

namespace tavlo_mcp {
namespace {

using tavlo_mcp_test::FakeSessions;
using tavlo_mcp_test::kToken;
using tavlo_mcp_test::RawClient;
using tavlo_mcp_test::Response;

// Sends hand-written HTTP bytes to a listener on a loopback port and compares the status line,
// body and headers that come back. The fixture starts a new listener for each test, and its fake
// sessions record the messages they get and the order in which they are ended. The small builders
// put requests together line by line, so that a case can leave out or spoil a single header. Error
// bodies are compared as whole strings, which fixes the order of their keys as well as their
// values.
std::string errorBody(int code, const std::string& message, const std::string& id = "null") {
  return R"({"error":{"code":)" + std::to_string(code) + R"(,"message":")" + message + R"("},"id":)" + id +
         R"(,"jsonrpc":"2.0"})";
}

// The fake session echoes a message, so this text is also the body expected in return; its id 1
// shows up in the error for a failed initialize.
const std::string kInitialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";

class Endpoint : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // The listener is still null if starting failed before it was made.
  void TearDown() override {
    if (listener) listener->stop();
  }
  // Port 0 lets the system pick a free port, so the real number is known only after binding and
  // the requests must be built from it. A test may call this again with other options once it has
  // stopped the first listener.
  void start(McpListener::Options options = {}) {
    listener = McpListener::make(kToken, sessions.maker(), std::move(options));
    std::string error;
    const auto bound = listener->listenOnce(0, error);
    // A failed bind returns here, before the empty result is read.
    ASSERT_TRUE(bound) << error;
    port = *bound;
  }
  // One request on a fresh connection.
  Response exchange(const std::string& bytes) {
    RawClient client(port);
    EXPECT_TRUE(client.send(bytes));
    auto response = client.read();
    EXPECT_TRUE(response.has_value());
    // A fatal assertion needs a function that returns nothing, so a missing response becomes an
    // empty one and the caller's own checks fail on it.
    return response.value_or(Response{});
  }
  // The lines passed in each end with their own line break; the one added last is the blank line
  // that closes the head. A body, if there is one, is appended by the caller.
  std::string head(const std::string& lines, const std::string& target = "/mcp") {
    return "POST " + target + " HTTP/1.1\r\n" + lines + "\r\n";
  }
  static std::string withLength(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  std::string host() { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }
  std::string auth(const std::string& token = kToken) { return "Authorization: Bearer " + token + "\r\n"; }
  // Returns the new session's id, or an empty text when the header is missing.
  std::string initialize() {
    const Response r = exchange(tavlo_mcp_test::post(port, kToken, kInitialize));
    EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");
    return r.header("Mcp-Session-Id").value_or("");
  }

  FakeSessions sessions;
  std::shared_ptr<McpListener> listener;
  uint16_t port = 0;
};

// Each case breaks one rule, or two where the order of the checks matters: an empty Origin
// together with a wrong token must give 403, not 401. Refusals made before a message is read carry
// a null id, while those made after it carry the message's own id, such as 7 or 3.
TEST_F(Endpoint, RefusalsCarryTheirStatusMessageAndHeaders) {
  const std::string p = std::to_string(port);
  const std::string ping = R"({"jsonrpc":"2.0","id":3,"method":"ping"})";
  const std::string length = withLength(ping);
  const std::string listTools = R"({"id":7,"method":"tools/list"})";
  // The byte 0xff never occurs in valid UTF-8.
  const std::string notUtf8 = "{\"a\xff\":1}";
  const std::string nulKey = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"name\u0000":"x"}})";
  // The length stays the same, so the refusal comes from comparing the bytes and not from the size
  // check. This needs a test token that doesn't begin with "1".
  const std::string changed = std::string("1") + kToken.substr(1);
  // A case that leaves out the header expects no extra one. Among the bodies, "7" is valid JSON
  // but neither an object nor an array, so it gets the parse error, while "[]" gets the message
  // about one message a request.
  const struct {
    const char* name;
    std::string bytes;
    std::string statusLine;
    std::string body;
    std::pair<std::string, std::string> header = {};
  } cases[] = {
      {"trailing slash", head(host() + auth(), "/mcp/"), "HTTP/1.1 404 Not Found",
       errorBody(-32600, "Not found: the endpoint is /mcp.")},
      {"capitals", head(host() + auth(), "/MCP"), "HTTP/1.1 404 Not Found",
       errorBody(-32600, "Not found: the endpoint is /mcp.")},
      {"origin with a good token", head(host() + auth() + "Origin: https://example.com\r\n"), "HTTP/1.1 403 Forbidden",
       errorBody(-32600, "Requests from a web page are refused.")},
      {"empty origin before a wrong token", head(host() + auth("x") + "Origin:\r\n"), "HTTP/1.1 403 Forbidden",
       errorBody(-32600, "Requests from a web page are refused.")},
      {"address without port", head("Host: 127.0.0.1\r\n" + auth()), "HTTP/1.1 403 Forbidden",
       errorBody(-32600, "Wrong Host.")},
      {"another port", head("Host: localhost:" + std::to_string(port + 1) + "\r\n" + auth()),
       "HTTP/1.1 403 Forbidden", errorBody(-32600, "Wrong Host.")},
      {"IPv6 loopback", head("Host: [::1]:" + p + "\r\n" + auth()), "HTTP/1.1 403 Forbidden",
       errorBody(-32600, "Wrong Host.")},
      {"no host", head(auth()), "HTTP/1.1 403 Forbidden", errorBody(-32600, "Wrong Host.")},
      {"no token", head(host()), "HTTP/1.1 401 Unauthorized",
       errorBody(-32600, "Tavlo needs its token: Authorization: Bearer <token>."),
       {"WWW-Authenticate", "Bearer realm=\"Tavlo\""}},
      {"one character changed", head(host() + auth(changed)), "HTTP/1.1 401 Unauthorized",
       errorBody(-32600, "Tavlo needs its token: Authorization: Bearer <token>."),
       {"WWW-Authenticate", "Bearer realm=\"Tavlo\""}},
      {"one more", head(host() + auth(kToken + "0")), "HTTP/1.1 401 Unauthorized",
       errorBody(-32600, "Tavlo needs its token: Authorization: Bearer <token>."),
       {"WWW-Authenticate", "Bearer realm=\"Tavlo\""}},
      {"one less", head(host() + auth(kToken.substr(1))), "HTTP/1.1 401 Unauthorized",
       errorBody(-32600, "Tavlo needs its token: Authorization: Bearer <token>."),
       {"WWW-Authenticate", "Bearer realm=\"Tavlo\""}},
      {"GET", "GET /mcp HTTP/1.1\r\n" + host() + auth() + "\r\n", "HTTP/1.1 405 Method Not Allowed", "",
       {"Allow", "POST, DELETE"}},
      {"lower-case post is another method", "post /mcp HTTP/1.1\r\n" + host() + auth() + "\r\n",
       "HTTP/1.1 405 Method Not Allowed", "", {"Allow", "POST, DELETE"}},
      {"batch", head(host() + auth() + "Content-Length: 2\r\n") + "[]", "HTTP/1.1 400 Bad Request",
       errorBody(-32600, "One JSON-RPC message a request.")},
      {"a number", head(host() + auth() + "Content-Length: 1\r\n") + "7", "HTTP/1.1 400 Bad Request",
       errorBody(-32700, "Parse error.")},
      {"bad JSON", head(host() + auth() + "Content-Length: 3\r\n") + "{x}", "HTTP/1.1 400 Bad Request",
       errorBody(-32700, "Parse error.")},
      {"trailing bytes", head(host() + auth() + "Content-Length: 4\r\n") + "{} x", "HTTP/1.1 400 Bad Request",
       errorBody(-32700, "Parse error.")},
      {"body not UTF-8", head(host() + auth() + withLength(notUtf8)) + notUtf8,
       "HTTP/1.1 400 Bad Request", errorBody(-32700, "Parse error.")},
      {"a key holding NUL", head(host() + auth() + withLength(nulKey)) + nulKey, "HTTP/1.1 400 Bad Request",
       errorBody(-32700, "Parse error.")},
      {"no session id", head(host() + auth() + withLength(listTools)) + listTools,
       "HTTP/1.1 400 Bad Request", errorBody(-32600, "Mcp-Session-Id is required after initialize.", "7")},
      {"unknown session", head(host() + auth() + length + "Mcp-Session-Id: 00ff\r\n") + ping,
       "HTTP/1.1 404 Not Found", errorBody(-32600, "This session has ended: initialize again.", "3")},
      {"DELETE of an unknown session", "DELETE /mcp HTTP/1.1\r\n" + host() + auth() + "Mcp-Session-Id: 00ff\r\n\r\n",
       "HTTP/1.1 404 Not Found", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Response r = exchange(c.bytes);
    EXPECT_EQ(r.statusLine, c.statusLine);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.header("Content-Length"), std::to_string(c.body.size()));
    // An empty body must come without a Content-Type, though its Content-Length of 0 is still
    // sent.
    EXPECT_EQ(r.header("Content-Type"), c.body.empty() ? std::nullopt : std::optional<std::string>("application/json"));
    EXPECT_EQ(r.header("Cache-Control"), "no-store");
    EXPECT_EQ(r.header("Connection"), std::nullopt);  // refusals keep the connection
    if (!c.header.first.empty()) {
      EXPECT_EQ(r.header(c.header.first), c.header.second);
    }
  }
  // None of the refused requests may have reached a session.
  EXPECT_TRUE(sessions.messages().empty());
}

// Here the request can't be read to its end, so the listener can't tell where the next one would
// begin; it answers once and closes. That is the difference from the refusals above, which keep
// the connection.
TEST_F(Endpoint, UnreadableRequestsAreAnsweredOnceAndNothingAfterIsRead) {
  // The 9 MiB case declares 9437184 bytes and sends one, so the answer must come from the declared
  // length alone. Each X-Fill line is 8 + 1014 + 2 = 1024 bytes, and 17 of them pass the limit
  // without a blank line ever ending the head.
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::string statusLine;
    std::string message;
  } cases[] = {
      {"chunked", {head(host() + auth() + "Transfer-Encoding: chunked\r\n") + "2\r\n{}\r\n0\r\n\r\n"},
       "HTTP/1.1 411 Length Required", "Send a Content-Length."},
      {"9 MiB body", {head(host() + auth() + "Content-Length: 9437184\r\n") + "{"}, "HTTP/1.1 413 Content Too Large",
       "Too large."},
      {"17 KiB head in 1 KiB pieces", std::vector<std::string>(17, "X-Fill: " + std::string(1014, 'f') + "\r\n"),
       "HTTP/1.1 431 Request Header Fields Too Large", "Headers too large."},
      {"head not UTF-8", {head(host() + auth() + "X-Name: caf\xe9\r\n")}, "HTTP/1.1 400 Bad Request", "Bad request."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(port);
    // The pieces go out one by one, so the size of the head has to be added up across several
    // sends.
    for (const std::string& piece : c.pieces) ASSERT_TRUE(client.send(piece));
    const auto r = client.read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->statusLine, c.statusLine);
    EXPECT_EQ(r->body, errorBody(-32600, c.message));
    EXPECT_EQ(r->header("Connection"), "close");
    // A good request after the refusal is never answered: the connection ends.
    client.send(tavlo_mcp_test::post(port, kToken, kInitialize));
    // The listener may have closed already, so the result of the second send isn't checked; what
    // counts is that no further byte arrives.
    EXPECT_EQ(client.readToEnd(), "");
  }
  EXPECT_TRUE(sessions.messages().empty());
}

// These spellings differ from the plain request but must pass: routing cuts the query off, lowers
// the host name and the scheme, and trims blanks around the token.
TEST_F(Endpoint, AcceptedVariantsReachTheSession) {
  const std::string body = kInitialize;
  const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  const std::string upperHost = "Host: LOCALHOST:" + std::to_string(port) + "\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"query after the path", head(host() + auth() + length, "/mcp?x=1") + body},
      {"host name in capitals", head(upperHost + auth() + length) + body},
      {"lower-case scheme, spaces around the token", head(host() + "Authorization: bearer  " + kToken + " \r\n" + length) + body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Response r = exchange(c.bytes);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r.body, body);  // the fake session echoes the message exactly as sent
  }
}

TEST_F(Endpoint, InitializeMakesASessionThatLaterMessagesName) {
  const Response made = exchange(tavlo_mcp_test::post(port, kToken, kInitialize));
  EXPECT_EQ(made.statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(made.body, kInitialize);
  const std::string id = made.header("Mcp-Session-Id").value_or("");
  // Sixteen random bytes, two hex digits each.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);

  // The fake session gives this message an empty answer, which turns into 202 with no body. It has
  // no id either, as a JSON-RPC notification doesn't.
  const std::string note = R"({"jsonrpc":"2.0","method":"empty"})";
  const Response accepted = exchange(tavlo_mcp_test::post(port, kToken, note, id));
  EXPECT_EQ(accepted.statusLine, "HTTP/1.1 202 Accepted");
  EXPECT_EQ(accepted.header("Content-Length"), "0");
  EXPECT_EQ(accepted.header("Content-Type"), std::nullopt);
  // Only the answer to initialize tells a session id.
  EXPECT_EQ(accepted.header("Mcp-Session-Id"), std::nullopt);
  EXPECT_EQ(accepted.body, "");

  const std::string emptyInit = R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"empty":1}})";
  // The request names the first session, but initialize is looked at before that header, so a
  // second session is made. Its id must arrive even though the answer is an empty 202.
  const Response second = exchange(tavlo_mcp_test::post(port, kToken, emptyInit, id));
  EXPECT_EQ(second.statusLine, "HTTP/1.1 202 Accepted");
  const std::string secondId = second.header("Mcp-Session-Id").value_or("");
  EXPECT_EQ(secondId.size(), 32u);
  EXPECT_NE(secondId, id);  // a new session, the named one left alone
  EXPECT_EQ(listener->counts().sessions, 2u);
  EXPECT_TRUE(sessions.ended().empty());
}

// The fake numbers its sessions from 1 in the order they are made, so ids[0] belongs to session 1
// and ids[2] to session 3.
TEST_F(Endpoint, AFifthSessionPushesOutTheOldestAndDeleteEndsOnce) {
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(initialize());
  // Four fit, so the fifth initialize ends session 1 and no other.
  EXPECT_EQ(sessions.ended(), std::vector<int>{1});
  const std::string ping = R"({"jsonrpc":"2.0","id":9,"method":"ping"})";
  Response r = exchange(tavlo_mcp_test::post(port, kToken, ping, ids[0]));
  EXPECT_EQ(r.statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(r.body, errorBody(-32600, "This session has ended: initialize again.", "9"));
  // Session 2 is the oldest one left and must still answer.
  r = exchange(tavlo_mcp_test::post(port, kToken, ping, ids[1]));
  EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");

  const std::string remove = tavlo_mcp_test::request("DELETE", port, kToken, "", "Mcp-Session-Id: " + ids[2] + "\r\n");
  r = exchange(remove);
  EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(r.header("Content-Length"), "0");
  EXPECT_EQ(sessions.ended(), (std::vector<int>{1, 3}));
  // The same DELETE again finds nothing: it gets 404, and the end callback doesn't run a second
  // time.
  r = exchange(remove);
  EXPECT_EQ(r.statusLine, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(sessions.ended(), (std::vector<int>{1, 3}));
  // Five made, one pushed out and one deleted leave three.
  EXPECT_EQ(listener->counts().sessions, 3u);
}

TEST_F(Endpoint, NoSessionIdWithoutTheSecureSource) {
  // The listener from SetUp has to stop before start puts another in its place.
  listener->stop();
  // A source that always fails stands in for the kernel's, so randomHexToken returns nothing and
  // no id can be made.
  start({.now = {}, .peerAllowed = {}, .random = [](uint8_t*, size_t) { return false; }});
  const Response r = exchange(tavlo_mcp_test::post(port, kToken, kInitialize));
  EXPECT_EQ(r.statusLine, "HTTP/1.1 400 Bad Request");
  // The message was already read at this point, so the error carries its id 1 rather than null.
  EXPECT_EQ(r.body, errorBody(-32600, "Tavlo couldn't make a session id: try again.", "1"));
  EXPECT_EQ(r.header("Mcp-Session-Id"), std::nullopt);
  // The id is drawn before the list is touched, so no session is left behind without one.
  EXPECT_EQ(listener->counts().sessions, 0u);
}

}  // namespace
}  // namespace tavlo_mcp
