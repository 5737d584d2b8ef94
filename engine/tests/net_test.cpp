// The networking front: transports by address, what reaches the host in which state,
// the lists the host's callbacks fill, and callbacks racing the game thread's reads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/net.h"
#include "engine/testing/test_delegate.h"

namespace {

// A host that writes down each networking call it gets.
class NetRecordingHost : public TestDelegate {
 public:
  // Only records the call and never calls back into the TvNet, so a connection stays in Connecting
  // until the test itself reports onConnected.
  void netConnect(TvNet&, std::string_view url, TvNetTransport transport) override {
    // The transport is written as its enum number. The literal strings below expect WS as 0, WSS
    // as 1 and SOCKET as 2, so reordering the enum breaks them.
    calls.push_back("connect " + std::string(url) + " " + std::to_string(static_cast<int>(transport)));
  }
  void netHost(TvNet&, std::uint16_t port, TvNetTransport transport) override {
    calls.push_back("host " + std::to_string(port) + " " + std::to_string(static_cast<int>(transport)));
  }
  void netSend(const std::uint8_t* bytes, std::size_t length, std::uint32_t peer) override {
    // Built from pointer and length, because the bytes carry no terminating zero.
    calls.push_back("send " + std::string(reinterpret_cast<const char*>(bytes), length) + " " + std::to_string(peer));
  }
  void netBroadcast(const std::uint8_t* bytes, std::size_t length) override {
    calls.push_back("broadcast " + std::string(reinterpret_cast<const char*>(bytes), length));
  }
  void netDisconnect() override { calls.push_back("disconnect"); }
  void netStop() override { calls.push_back("stop"); }

  // One list for all kinds of call, so expectations also check the order between them.
  std::vector<std::string> calls;
};

class Net : public ::testing::Test {
 protected:
  // TvNet reaches its host through the current engine, so without this line no call would be
  // recorded.
  Net() { tv_current_engine = &engine; }
  ~Net() override { tv_current_engine = nullptr; }

  // Empties the list as it returns it, so the next expectation sees only the calls made since.
  std::vector<std::string> takeCalls() { return std::exchange(host.calls, {}); }
  void send(std::string_view text, std::uint32_t peer = 0) {
    net.send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), peer);
  }
  void broadcast(std::string_view text) {
    net.broadcast(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }

  // Declared before the engine, so it is destroyed after it. An engine that goes away with a
  // session open still calls its host, as the last part of the engine stop test shows.
  NetRecordingHost host;
  Engine engine{&host};
  TvNet& net = engine.net;
};

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST_F(Net, TheAddressPrefixPicksTheTransport) {
  struct Case {
    const char* url;
    TvNetTransport transport;
  };
  const Case cases[] = {
      {"ws://x", TvNetTransport::WS},
      {"wss://x", TvNetTransport::WSS},
      {"steam://lobby/7", TvNetTransport::STEAM},
      {"tcp://x:9000", TvNetTransport::SOCKET},
      {"WS://x", TvNetTransport::SOCKET},  // prefixes are case-sensitive
      {"ws:/x", TvNetTransport::SOCKET},
      {"", TvNetTransport::SOCKET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A new object for each address, since a second connect on the same one would be refused. Its
    // calls still land in the fixture's host, through the current engine.
    TvNet fresh;
    // Leaves an error behind so that the check below proves connect clears it.
    fresh.onError("old");
    fresh.connect(c.url);
    EXPECT_EQ(fresh.transport(), c.transport);
    EXPECT_EQ(fresh.status(), TvNetStatus::Connecting);
    EXPECT_EQ(fresh.url(), c.url);
    EXPECT_EQ(fresh.lastError(), "");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"connect " + std::string(c.url) + " " +
                                                    std::to_string(static_cast<int>(c.transport))});
  }
}

TEST_F(Net, ASecondConnectOrHostOnlySetsTheError) {
  net.connect("wss://first");
  net.connect("ws://second");
  // Uses another transport than the running session, so overwriting the transport before refusing
  // would show below.
  net.host(7000, TvNetTransport::STEAM);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"connect wss://first 1"});
  EXPECT_EQ(net.lastError(), "already connected or hosting");
  EXPECT_EQ(net.status(), TvNetStatus::Connecting);
  EXPECT_EQ(net.transport(), TvNetTransport::WSS);
  EXPECT_EQ(net.url(), "wss://first");

  // The refusal in the other direction. It needs its own object, as the fixture's net is still
  // connecting.
  TvNet hosting;
  hosting.host(7000, TvNetTransport::SOCKET);
  hosting.connect("ws://x");
  EXPECT_EQ(hosting.status(), TvNetStatus::Hosting);
  EXPECT_EQ(hosting.transport(), TvNetTransport::SOCKET);
  EXPECT_EQ(hosting.lastError(), "already connected or hosting");
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"host 7000 2"});
}

TEST_F(Net, SendNeedsASessionAndBroadcastNeedsHosting) {
  send("idle");
  broadcast("idle");
  net.connect("ws://x");
  // Connecting is not yet a session: this send is dropped, and the one after onConnected goes out.
  send("connecting", 1);
  net.onConnected();
  send("connected", 2);
  // A connected client may send but not broadcast, so this leaves no call.
  broadcast("connected");
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"connect ws://x 0", "send connected 2"}));

  net.disconnect();
  // Throws away the recorded disconnect, so the next list starts with the host call.
  takeCalls();
  net.host(9000, TvNetTransport::WS);
  // Hosting counts as a session at once, with no callback from the host needed first.
  send("hosting", 3);
  broadcast("hosting");
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"host 9000 0", "send hosting 3", "broadcast hosting"}));
}

TEST_F(Net, APeerThatJoinsAndLeavesBeforeAReadIsInBothListsAndNotInPeers) {
  net.host(1, TvNetTransport::WS);
  net.onPeerJoined(4);
  net.onPeerJoined(5);
  net.onPeerLeft(4);
  EXPECT_EQ(net.peers(), std::vector<std::uint32_t>{5});
  // Peer 4 is already gone but still listed as joined, so a script that reads late sees both
  // events.
  EXPECT_EQ(net.joined(), (std::vector<std::uint32_t>{4, 5}));
  EXPECT_EQ(net.left(), std::vector<std::uint32_t>{4});
  // Reading takes them; peers stay.
  EXPECT_TRUE(net.joined().empty());
  EXPECT_TRUE(net.left().empty());
  EXPECT_EQ(net.peers(), std::vector<std::uint32_t>{5});
}

TEST_F(Net, RecvReturnsArrivalsInOrderThenNothing) {
  net.connect("ws://x");
  net.onConnected();
  net.onMessage(2, bytesOf("b"));
  net.onMessage(1, bytesOf("a"));
  // An empty message is still a message: it arrives with its peer and no bytes.
  net.onMessage(2, {});
  // Arrival order is kept across peers, so peer 2 appears before and after peer 1.
  EXPECT_EQ(net.recv(), (std::vector<TvNetMessage>{{2, bytesOf("b")}, {1, bytesOf("a")}, {2, {}}}));
  EXPECT_TRUE(net.recv().empty());
}

TEST_F(Net, AnEmptyDisconnectReasonKeepsTheLastError) {
  net.connect("ws://x");
  net.onConnected();
  net.onPeerJoined(3);
  net.onError("timed out");
  // An error alone does not end the session; only onDisconnected does.
  EXPECT_EQ(net.status(), TvNetStatus::Connected);
  net.onDisconnected("");
  EXPECT_EQ(net.status(), TvNetStatus::Idle);
  EXPECT_EQ(net.lastError(), "timed out");
  EXPECT_TRUE(net.peers().empty());

  // The reason is stored even though the net is already idle.
  net.onDisconnected("server closed");
  EXPECT_EQ(net.lastError(), "server closed");
  // Idle again, so a new connect goes through and clears the error.
  net.connect("ws://y");
  EXPECT_EQ(net.lastError(), "");
}

TEST_F(Net, DisconnectAndStopClearTheSessionOnlyInTheirStates) {
  // In Idle neither call reaches the host.
  net.disconnect();
  net.stop();
  EXPECT_TRUE(takeCalls().empty());

  net.connect("ws://x");
  net.onConnected();
  // Fills the joined, left, message and latency state without reading it, so the checks after
  // disconnect prove that unread entries are dropped too.
  net.onPeerJoined(1);
  net.onPeerLeft(1);
  net.onMessage(1, bytesOf("hi"));
  net.onLatencyUpdate(80);
  net.stop();  // not hosting: nothing
  EXPECT_EQ(net.status(), TvNetStatus::Connected);
  net.disconnect();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"connect ws://x 0", "disconnect"}));
  EXPECT_EQ(net.status(), TvNetStatus::Idle);
  EXPECT_EQ(net.latency(), 0);
  EXPECT_TRUE(net.recv().empty());
  EXPECT_TRUE(net.joined().empty());
  EXPECT_TRUE(net.left().empty());

  net.host(5, TvNetTransport::WS);
  net.onPeerJoined(9);
  net.stop();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"host 5 0", "stop"}));
  EXPECT_EQ(net.status(), TvNetStatus::Idle);
  EXPECT_TRUE(net.peers().empty());
}

TEST_F(Net, WithoutACurrentEngineTheStateStillChangesAndNothingIsSent) {
  // The calls now have no host to go to, yet the state has to move on as usual.
  tv_current_engine = nullptr;
  net.connect("ws://x");
  EXPECT_EQ(net.status(), TvNetStatus::Connecting);
  net.onConnected();
  send("lost");
  net.disconnect();
  EXPECT_EQ(net.status(), TvNetStatus::Idle);
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(Net, TicksLeaveJoinedAndLeftForTheScripts) {
  net.host(1, TvNetTransport::WS);
  net.onPeerJoined(6);
  net.onPeerLeft(6);
  // Two ticks run without anyone reading the lists; a tick that emptied them would lose the join
  // and the leave.
  engine.update(TvInputData{}, nullptr);
  engine.update(TvInputData{}, nullptr);
  EXPECT_EQ(net.joined(), std::vector<std::uint32_t>{6});
  EXPECT_EQ(net.left(), std::vector<std::uint32_t>{6});
}

TEST_F(Net, StoppingTheEngineEndsTheSessionThroughItsOwnHost) {
  // Another engine is current when this one stops (or none, in its destructor): the
  // stopping engine's host must still hear of it.
  TestDelegate otherHost;
  Engine other(&otherHost);
  net.host(4000, TvNetTransport::WS);
  tv_current_engine = &other;
  engine.stop();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"host 4000 0", "stop"}));
  EXPECT_EQ(net.status(), TvNetStatus::Idle);
  // Stopping may not leave another engine's current pointer changed.
  EXPECT_EQ(tv_current_engine, &other);

  // Outlives the client engine, so the call made by the engine's destructor can still be recorded
  // and checked after the block.
  NetRecordingHost clientHost;
  {
    Engine client(&clientHost);
    tv_current_engine = &client;
    client.net.connect("ws://x");
    // With no current engine the destructor has only its own host to tell. It sends a disconnect
    // and not a stop, because this session was a connect.
    tv_current_engine = nullptr;
  }
  EXPECT_EQ(clientHost.calls, (std::vector<std::string>{"connect ws://x 0", "disconnect"}));
}

// The host's thread reports peers, messages, errors and latency while the game thread
// reads them as a script would; ThreadSanitizer (./dev tsan) checks the sharing.
TEST_F(Net, CallbacksFromAnotherThreadRaceTheGameThreadsReadsSafely) {
  constexpr std::uint32_t kMessages = 20000;
  net.host(1, TvNetTransport::WS);
  std::thread transport([this] {
    for (std::uint32_t i = 0; i < kMessages; ++i) {
      net.onPeerJoined(i);
      // The payload spells out the message number, low byte first: message 300 carries 44 and 1.
      net.onMessage(i, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)});
      // Alternates a short and a long text, so a read that mixes two writes would show up as a
      // third text.
      net.onError(i % 2 ? "odd error text long enough to live on the heap" : "even");
      net.onLatencyUpdate(static_cast<std::int32_t>(i));
      net.onPeerLeft(i);
    }
  });

  std::vector<TvNetMessage> received;
  std::size_t joinedCount = 0, leftCount = 0;
  std::int32_t lastLatency = 0;
  bool latencyWentBack = false, errorTorn = false, statusChanged = false, peersPiledUp = false;
  // Ends when all messages are in, not when the thread is done: the last onPeerLeft comes after
  // the last message and may still be on its way.
  while (received.size() < kMessages) {
    for (TvNetMessage& m : net.recv()) received.push_back(std::move(m));
    joinedCount += net.joined().size();
    leftCount += net.left().size();
    const std::string error = net.lastError();
    // Problems are gathered in flags and checked after the join. An ASSERT that returned from
    // inside this loop would destroy a joinable std::thread, which terminates the program.
    errorTorn |= !error.empty() && error != "even" && error != "odd error text long enough to live on the heap";
    const std::int32_t latency = net.latency();
    latencyWentBack |= latency < lastLatency;
    lastLatency = latency;
    statusChanged |= net.status() != TvNetStatus::Hosting;
    peersPiledUp |= net.peers().size() > 1;  // each peer leaves before the next joins
  }
  transport.join();
  // Collects what arrived after the last pass of the loop, so the totals can be exact.
  joinedCount += net.joined().size();
  leftCount += net.left().size();

  EXPECT_FALSE(errorTorn);
  EXPECT_FALSE(latencyWentBack);
  EXPECT_FALSE(statusChanged);
  EXPECT_FALSE(peersPiledUp);
  EXPECT_EQ(joinedCount, kMessages);
  EXPECT_EQ(leftCount, kMessages);
  EXPECT_TRUE(net.peers().empty());
  for (std::uint32_t i = 0; i < kMessages; ++i) {
    ASSERT_EQ(received[i], (TvNetMessage{i, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)}}))
        << "message " << i;
  }
}

}  // namespace
