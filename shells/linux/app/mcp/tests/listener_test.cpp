// The listener over real loopback sockets: ports, connection limits, keeping
// and closing connections, order of answers, answers from other threads,
// stopping, and the bounds on stalled and flooding clients.
#include "shells/linux/app/mcp/mcp_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "shells/linux/app/mcp/tests/raw_client.h"

namespace tavlo_mcp {
namespace {

using tavlo_mcp_test::FakeSessions;
using tavlo_mcp_test::kToken;
using tavlo_mcp_test::post;
using tavlo_mcp_test::RawClient;
using tavlo_mcp_test::waitFor;

const std::string kInitializeWithoutParams = R"({"jsonrpc":"2.0","id":1,"method":"initialize"})";
const std::string kHold = R"({"jsonrpc":"2.0","id":2,"method":"hold"})";
const std::string kPing = R"({"jsonrpc":"2.0","id":3,"method":"ping"})";

// A listening socket of another program on one port; -1 when the port is taken already.
int holdPort(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

uint16_t portOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// `count` consecutive ports, all held, starting where the system put the first.
struct HeldPorts {
  uint16_t first = 0;
  std::vector<int> fds;
  explicit HeldPorts(size_t count) {
    for (int attempt = 0; attempt < 50 && fds.size() < count; ++attempt) {
      release();
      fds.push_back(holdPort(0));
      first = portOf(fds[0]);
      while (fds.size() < count && first + fds.size() <= 65535) {
        const int fd = holdPort(static_cast<uint16_t>(first + fds.size()));
        if (fd < 0) break;
        fds.push_back(fd);
      }
    }
  }
  void releaseLast() {
    ::close(fds.back());
    fds.pop_back();
  }
  void release() {
    for (int fd : fds) ::close(fd);
    fds.clear();
  }
  ~HeldPorts() { release(); }
};

class Listener : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override {
    if (listener) listener->stop();
  }
  void start(McpListener::Options options = {}) {
    listener = McpListener::make(kToken, sessions.maker(), std::move(options));
    std::string error;
    const auto bound = listener->listenOnce(0, error);
    ASSERT_TRUE(bound) << error;
    port = *bound;
  }
  std::string initialize(RawClient& client) {
    EXPECT_TRUE(client.send(post(port, kToken, kInitializeWithoutParams)));
    const auto r = client.read();
    return r ? r->header("Mcp-Session-Id").value_or("") : "";
  }

  FakeSessions sessions;
  std::shared_ptr<McpListener> listener;
  uint16_t port = 0;
};

TEST(ListenerPorts, ATakenPortMovesOnAndTheTriesAreBounded) {
  {
    HeldPorts held(2);
    ASSERT_EQ(held.fds.size(), 2u);
    held.releaseLast();
    auto listener = McpListener::make(kToken, {});
    std::string error;
    EXPECT_EQ(listener->listen(held.first, 20, error), held.first + 1);
    EXPECT_EQ(listener->port(), held.first + 1);
  }
  {
    HeldPorts held(21);
    ASSERT_EQ(held.fds.size(), 21u);
    held.releaseLast();
    auto listener = McpListener::make(kToken, {});
    std::string error;
    EXPECT_EQ(listener->listen(held.first, 20, error), std::nullopt);
    EXPECT_EQ(error, "Address already in use");
    EXPECT_EQ(listener->port(), 0);
    EXPECT_EQ(listener->listen(held.first, 21, error), held.first + 20);
  }
}

TEST(ListenerPorts, TheTopOfTheRangeWrapsToAnyFreePort) {
  std::vector<int> fds;
  for (uint32_t p = 65530; p <= 65535; ++p) fds.push_back(holdPort(static_cast<uint16_t>(p)));
  auto listener = McpListener::make(kToken, {});
  std::string error;
  const auto bound = listener->listen(65530, 20, error);
  ASSERT_TRUE(bound) << error;
  EXPECT_LT(*bound, 65530);
  EXPECT_NE(*bound, 0);
  for (int fd : fds) ::close(fd);
}

TEST(ListenerPorts, ARestartRightAfterServingTakesTheSamePort) {
  FakeSessions sessions;
  auto first = McpListener::make(kToken, sessions.maker());
  std::string error;
  const auto bound = first->listenOnce(0, error);
  ASSERT_TRUE(bound) << error;
  {
    RawClient client(*bound);
    // The listener closes first, so its side of the connection lingers in TIME_WAIT.
    client.send(tavlo_mcp_test::request("POST", *bound, kToken, kInitializeWithoutParams, "Connection: close\r\n"));
    ASSERT_TRUE(client.read());
    EXPECT_EQ(client.readToEnd(), "");
  }
  first->stop();
  first.reset();
  auto second = McpListener::make(kToken, {});
  EXPECT_EQ(second->listenOnce(*bound, error), bound) << error;
}

TEST_F(Listener, TheThirtyThirdConnectionIsClosedUntilASlotFrees) {
  std::vector<std::unique_ptr<RawClient>> clients;
  for (size_t i = 0; i < kMaxConnections; ++i) clients.push_back(std::make_unique<RawClient>(port));
  ASSERT_TRUE(waitFor([&] { return listener->counts().connections == kMaxConnections; }));
  RawClient extra(port);
  EXPECT_EQ(extra.readToEnd(), "");

  clients.back()->close();
  ASSERT_TRUE(waitFor([&] { return listener->counts().connections == kMaxConnections - 1; }));
  RawClient late(port);
  EXPECT_EQ(initialize(late).size(), 32u);
}

TEST_F(Listener, APeerFromAnotherMachineIsClosedWithoutAByte) {
  listener->stop();
  std::atomic<int> asked{0};
  start({.now = {}, .peerAllowed = [&](const sockaddr*, socklen_t) { return ++asked, false; }, .random = {}});
  RawClient client(port);
  client.send(post(port, kToken, kInitializeWithoutParams));
  EXPECT_EQ(client.readToEnd(), "");
  EXPECT_EQ(asked.load(), 1);
  EXPECT_TRUE(sessions.messages().empty());
}

TEST_F(Listener, OnlyAnExactCloseValueClosesAfterTheAnswer) {
  const struct {
    const char* value;
    bool closes;
  } cases[] = {{"CLOSE", true}, {"close", true}, {"close, keep-alive", false}, {"keep-alive", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    RawClient client(port);
    client.send(tavlo_mcp_test::request("POST", port, kToken, kInitializeWithoutParams,
                                        std::string("Connection: ") + c.value + "\r\n"));
    const auto r = client.read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
    if (c.closes) {
      EXPECT_EQ(r->header("Connection"), "close");
      EXPECT_EQ(client.readToEnd(), "");
    } else {
      EXPECT_EQ(r->header("Connection"), std::nullopt);
      client.send(post(port, kToken, kPing, r->header("Mcp-Session-Id").value_or("")));
      const auto again = client.read();
      ASSERT_TRUE(again);
      EXPECT_EQ(again->body, kPing);
    }
  }
}

TEST_F(Listener, PipelinedRequestsWaitForTheAnswerBeforeThem) {
  RawClient client(port);
  const std::string id = initialize(client);
  const std::string second = post(port, kToken, kPing, id);
  client.send(post(port, kToken, kHold, id) + second);
  ASSERT_TRUE(waitFor([&] { return sessions.held() == 1; }));
  // The second request has arrived and waits unparsed behind the pending answer.
  EXPECT_EQ(listener->counts().bufferedBytes, second.size());
  EXPECT_EQ(sessions.messages().size(), 2u);

  sessions.give(R"({"answer":"first"})");
  const auto r1 = client.read();
  const auto r2 = client.read();
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(r1->body, R"({"answer":"first"})");
  EXPECT_EQ(r2->body, kPing);
}

TEST_F(Listener, ALateAnswerFromAnotherThreadIsWrittenByTheListener) {
  RawClient waiting(port);
  const std::string id = initialize(waiting);
  waiting.send(post(port, kToken, kHold, id));
  ASSERT_TRUE(waitFor([&] { return sessions.held() == 1; }));

  // Another request's session blocks the listener's queue.
  RawClient blocker(port);
  const std::string block = R"({"jsonrpc":"2.0","id":4,"method":"block"})";
  blocker.send(post(port, kToken, block, id));
  ASSERT_TRUE(waitFor([&] { return sessions.blocked(); }));

  std::thread([&] { sessions.give("late"); }).join();
  // Written on the answering thread, the bytes would be here already.
  EXPECT_EQ(waiting.available(), 0u);

  sessions.unblock();
  const auto late = waiting.read();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->body, "late");
  const auto blocked = blocker.read();
  ASSERT_TRUE(blocked);
  EXPECT_EQ(blocked->body, block);
}

TEST_F(Listener, AClientGoneBeforeItsAnswerLeavesTheListenerServing) {
  std::string id;
  {
    RawClient client(port);
    id = initialize(client);
    client.send(post(port, kToken, kHold, id));
    ASSERT_TRUE(waitFor([&] { return sessions.held() == 1; }));
  }
  // Large enough to take several sends: the ones after the peer's reset fail
  // with EPIPE, which must not raise SIGPIPE.
  sessions.give("\"" + std::string(8 << 20, 'x') + "\"");
  ASSERT_TRUE(waitFor([&] { return listener->counts().connections == 0; }));
  RawClient next(port);
  next.send(post(port, kToken, kPing, id));
  const auto r = next.read();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, kPing);
}

TEST_F(Listener, APeerThatFinishedSendingGetsItsAnswerAndTheConnectionCloses) {
  RawClient client(port);
  const std::string id = initialize(client);
  client.send(post(port, kToken, kHold, id));
  client.finishSending();
  ASSERT_TRUE(waitFor([&] { return sessions.held() == 1; }));
  sessions.give("done");
  const auto r = client.read();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "done");
  EXPECT_EQ(client.readToEnd(), "");
}

TEST_F(Listener, StopEndsEverySessionOnceInOrderAndClosesEveryConnection) {
  RawClient a(port);
  RawClient b(port);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(initialize(a).size(), 32u);
  ASSERT_TRUE(waitFor([&] { return listener->counts().connections == 2; }));
  listener->stop();
  EXPECT_EQ(sessions.ended(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.readToEnd(), "");
  EXPECT_EQ(b.readToEnd(), "");
  listener->stop();
  listener.reset();
  EXPECT_EQ(sessions.ended(), (std::vector<int>{1, 2, 3}));
  RawClient refused(port);
  EXPECT_FALSE(refused.connected());
}

TEST_F(Listener, ARequestNotWholeThirtySecondsAfterItsFirstByteIsClosed) {
  listener->stop();
  std::atomic<int64_t> seconds{0};
  start({.now = [&] { return McpListener::Clock::time_point(std::chrono::seconds(seconds.load())); },
         .peerAllowed = {},
         .random = {}});
  const std::string whole = post(port, kToken, kInitializeWithoutParams);
  const std::string part = whole.substr(0, 20);
  RawClient early(port);
  early.send(part);
  ASSERT_TRUE(waitFor([&] { return listener->counts().bufferedBytes == part.size(); }));
  seconds = 20;
  RawClient later(port);
  later.send(part);
  ASSERT_TRUE(waitFor([&] { return listener->counts().bufferedBytes == 2 * part.size(); }));

  seconds = 30;
  listener->checkDeadlines();
  EXPECT_EQ(early.readToEnd(), "");

  // The later request has until 50 s; once answered, the kept connection has 30 s from that answer.
  later.send(whole.substr(20));
  const auto r = later.read();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
  seconds = 59;
  listener->checkDeadlines();
  later.send(post(port, kToken, kPing, r->header("Mcp-Session-Id").value_or("")));
  const auto again = later.read();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, kPing);
  seconds = 89;
  listener->checkDeadlines();
  EXPECT_EQ(later.readToEnd(), "") << "left idle after its answer at 59 s";
}

TEST_F(Listener, ConnectionsThatNeverSendAByteAreClosedThirtySecondsAfterTheirAccept) {
  listener->stop();
  std::atomic<int64_t> seconds{0};
  start({.now = [&] { return McpListener::Clock::time_point(std::chrono::seconds(seconds.load())); },
         .peerAllowed = {},
         .random = {}});
  std::vector<std::unique_ptr<RawClient>> silent;
  for (size_t i = 0; i < kMaxConnections; ++i) silent.push_back(std::make_unique<RawClient>(port));
  ASSERT_TRUE(waitFor([&] { return listener->counts().connections == kMaxConnections; }));
  seconds = 29;
  listener->checkDeadlines();
  RawClient turnedAway(port);
  EXPECT_EQ(turnedAway.readToEnd(), "") << "every slot is still held";

  seconds = 30;
  listener->checkDeadlines();
  for (auto& client : silent) EXPECT_EQ(client->readToEnd(), "");
  ASSERT_TRUE(waitFor([&] { return listener->counts().connections == 0; }));
  RawClient real(port);
  EXPECT_EQ(initialize(real).size(), 32u);
}

TEST_F(Listener, AFloodBehindAPendingAnswerIsNotReadUntilTheAnswerIsWritten) {
  RawClient client(port);
  const std::string id = initialize(client);
  client.send(post(port, kToken, kHold, id));
  ASSERT_TRUE(waitFor([&] { return sessions.held() == 1; }));

  // Three requests of about 7 MiB each: 20 MiB pushed behind the pending answer.
  std::vector<std::string> bodies;
  std::string flood;
  for (int i = 0; i < 3; ++i) {
    bodies.push_back(R"({"jsonrpc":"2.0","id":)" + std::to_string(10 + i) + R"(,"method":"pad","params":")" +
                     std::string(7 << 20, static_cast<char>('a' + i)) + "\"}");
    flood += post(port, kToken, bodies.back(), id);
  }
  std::atomic<bool> sent{false};
  std::thread sender([&] { sent = client.send(flood); });
  ASSERT_TRUE(waitFor([&] { return listener->counts().pausedReads == 1; }));
  const size_t buffered = listener->counts().bufferedBytes;
  EXPECT_GT(buffered, kMaxRequestBytes);
  EXPECT_LT(buffered, static_cast<size_t>(8.4 * 1024 * 1024));

  sessions.give("released");
  const auto first = client.read();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->body, "released");
  for (const std::string& body : bodies) {
    const auto r = client.read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body.size(), body.size());
    EXPECT_TRUE(r->body == body);
  }
  sender.join();
  EXPECT_TRUE(sent.load());
}

}  // namespace
}  // namespace tavlo_mcp
