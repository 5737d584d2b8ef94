/*
 * Calls the networking handlers and property reads by name and compares their answers as text,
 * without compiling a script that uses them. The fixture puts a recording delegate under the
 * game's engine, so what a script sends is checked at the recorder. What the network would answer
 * is played by the tests themselves, which call the on... methods of the engine's TvNet. A session
 * has to be opened by connect or host first, and ended before one of the other kind is opened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "script/binding/native_family.h"
#include "script/binding/tests/handler_calls.h"

namespace tavlo_script::binding_test {
namespace {

// Records what the networking front hands its host.
class NetRecorder : public TestDelegate {
 public:
  void netHost(TvNet&, std::uint16_t port, TvNetTransport transport) override {
    // The transport is kept as a plain int so that a case can compare it with the number a script
    // passed.
    hosts.emplace_back(port, static_cast<int>(transport));
  }
  void netSend(const std::uint8_t* bytes, std::size_t length, std::uint32_t peer) override {
    // Copied by length, so a zero byte inside a message survives and the record does not depend on
    // the sender's buffer.
    sends.emplace_back(std::string(reinterpret_cast<const char*>(bytes), length), peer);
  }
  void netBroadcast(const std::uint8_t* bytes, std::size_t length) override {
    broadcasts.emplace_back(reinterpret_cast<const char*>(bytes), length);
  }

  std::vector<std::pair<std::uint16_t, int>> hosts;
  std::vector<std::pair<std::string, std::uint32_t>> sends;
  std::vector<std::string> broadcasts;
};

class NetNatives : public ::testing::Test {
 protected:
  void SetUp() override {
    game.engine.delegate = &recorder;
    tv_current_engine = &game.engine;
  }
  // The pointer is global and game dies with the fixture, so it is cleared before the next test
  // can see it.
  void TearDown() override { tv_current_engine = nullptr; }

  std::string call(std::string_view name, std::vector<Value> args = {}, std::vector<Keyword> keywords = {}) {
    return shown(game, call_handler(game, call_net, name, std::move(args), std::move(keywords)));
  }
  std::string read(std::string_view name) {
    Value value;
    std::string error;
    // An unknown name fails with an empty message, a known property that could not be read fails
    // with one; the two texts keep them apart.
    if (!read_net(*game.host, name, &value, &error)) return "no property" + (error.empty() ? "" : ": " + error);
    return game.repr(value);
  }
  TvNet& net() { return game.engine.net; }

  NetRecorder recorder;  // outlives the game, whose engine may still call it
  Game game{"pass\n"};
  // Made from game, so it has to stay declared after it.
  vm_test::ValueBuilder v = game.values();
};

TEST_F(NetNatives, AFreshGameIsDisconnectedWithNothingWaiting) {
  const struct {
    const char* property;
    const char* value;
  } cases[] = {
      {"net.status", "'disconnected'"}, {"net.error", "None"}, {"net.mode", "0"},   {"net.peers", "()"},
      {"net.joined", "()"},             {"net.left", "()"},    {"net.latency", "0"}, {"net.WS", "0"},
      {"net.WSS", "1"},                 {"net.SOCKET", "2"},   {"net.STEAM", "3"},   {"net.nope", "no property"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.property), c.value) << c.property;
  EXPECT_EQ(call("net.recv"), "()");
}

TEST_F(NetNatives, ASecondConnectShowsInTheErrorNotAsAScriptError) {
  EXPECT_EQ(call("net.connect", {v.s("ws://x")}), "None");
  EXPECT_EQ(read("net.status"), "'connecting'");
  EXPECT_EQ(read("net.mode"), "0");
  EXPECT_EQ(call("net.connect", {v.s("ws://x")}), "None");
  EXPECT_EQ(read("net.error"), "'already connected or hosting'");
  EXPECT_EQ(net().url(), "ws://x");
}

TEST_F(NetNatives, HostTakesKeywordsOverPositionsAndCutsTheNumbers) {
  // Numbers are first held to the 32-bit int range and then cut to the field: 1 << 40 becomes
  // 0x7FFFFFFF, whose low 16 bits are 0xFFFF. 70000 keeps 4464, and 259, which is 0x103, keeps 3.
  // A float or a text counts as 0.
  const struct {
    std::vector<Value> args;
    std::vector<Keyword> keywords;
    std::pair<std::uint16_t, int> hosted;
  } cases[] = {
      {{}, {}, {0, 0}},
      {{Value::integer(8080), Value::integer(2)}, {}, {8080, 2}},
      {{Value::integer(1)}, {{"port", Value::integer(9000)}, {"mode", Value::integer(1)}}, {9000, 1}},
      {{Value::integer(70000), Value::integer(259)}, {}, {70000 & 0xFFFF, 3}},
      {{Value::integer(std::int64_t{1} << 40)}, {}, {0xFFFF, 0}},
      {{Value::number(8080.0), v.s("2")}, {}, {0, 0}},
  };
  for (const auto& c : cases) {
    recorder.hosts.clear();
    EXPECT_EQ(call("net.host", c.args, c.keywords), "None");
    ASSERT_EQ(recorder.hosts.size(), 1u);
    EXPECT_EQ(recorder.hosts[0], c.hosted);
    EXPECT_EQ(read("net.status"), "'hosting'");
    // Each case needs the session closed again, since a game already hosting does not take a new
    // one.
    EXPECT_EQ(call("net.stop"), "None");
    EXPECT_EQ(read("net.status"), "'disconnected'");
  }
}

TEST_F(NetNatives, SendAndBroadcastCarryBytesOrTextOnlyInASession) {
  EXPECT_EQ(call("net.send", {v.s("early")}), "None");
  EXPECT_TRUE(recorder.sends.empty()) << "nothing goes out before a session";

  call("net.connect", {v.s("ws://x")});
  // connect alone leaves the status at connecting; this call plays the answer that opens the
  // session.
  net().onConnected();
  EXPECT_EQ(read("net.status"), "'connected'");
  call("net.send", {v.bytes(std::string("a\0b", 3))});
  call("net.send", {v.s("hi"), Value::integer(4)});
  // The keyword wins over the position, so the peer is 9 and not 4.
  call("net.send", {v.s("kw"), Value::integer(4)}, {{"peer", Value::integer(9)}});
  call("net.send", {v.s("far"), Value::integer(std::int64_t{1} << 40)});
  call("net.broadcast", {v.s("all")});
  const std::vector<std::pair<std::string, std::uint32_t>> sent = {
      {std::string("a\0b", 3), 0}, {"hi", 4}, {"kw", 9}, {"far", 0x7FFFFFFF}};
  EXPECT_EQ(recorder.sends, sent);
  EXPECT_TRUE(recorder.broadcasts.empty()) << "only a host broadcasts";

  call("net.disconnect");
  call("net.host", {Value::integer(1)});
  call("net.broadcast", {v.bytes("all")});
  EXPECT_EQ(recorder.broadcasts, std::vector<std::string>{"all"});
}

TEST_F(NetNatives, RecvTakesMessagesInOrderWithTheirSenderWhileHosting) {
  call("net.connect", {v.s("ws://x")});
  net().onConnected();
  net().onMessage(1, {'a'});
  net().onMessage(1, {'b', 'c'});
  EXPECT_EQ(call("net.recv"), "(b'a', b'bc')");
  EXPECT_EQ(call("net.recv"), "()");

  call("net.disconnect");
  call("net.host", {Value::integer(1)});
  net().onMessage(7, {'x'});
  // An empty message is still a message and arrives as b'' with its sender.
  net().onMessage(3, {});
  EXPECT_EQ(call("net.recv"), "((7, b'x'), (3, b''))");
}

TEST_F(NetNatives, PeerListsAreTakenByReadingThem) {
  call("net.host", {Value::integer(1)});
  // joined and left list events, peers the present state: after 5 and 6 join and 5 leaves, joined
  // still holds both while peers holds 6 alone.
  net().onPeerJoined(5);
  net().onPeerJoined(6);
  net().onPeerLeft(5);
  net().onLatencyUpdate(42);
  net().onError("lost a packet");
  EXPECT_EQ(read("net.peers"), "(6,)");
  EXPECT_EQ(read("net.joined"), "(5, 6)");
  EXPECT_EQ(read("net.joined"), "()");
  EXPECT_EQ(read("net.left"), "(5,)");
  EXPECT_EQ(read("net.left"), "()");
  EXPECT_EQ(read("net.peers"), "(6,)") << "peers are not taken";
  EXPECT_EQ(read("net.latency"), "42");
  EXPECT_EQ(read("net.error"), "'lost a packet'");
}

TEST_F(NetNatives, ReadsThatCannotAllocateFailWithTheBudgetMessage) {
  // With no error set the property would be None, which needs no memory, so a text is put there
  // first.
  net().onError("an error text");
  // The budget is set to exactly what is in use, so the next allocation fails.
  game.vm->heap().set_frame_budget(game.vm->heap().frame_bytes_in_use());
  EXPECT_EQ(read("net.error"), "no property: frame budget exhausted");
  EXPECT_EQ(read("net.status"), "no property: frame budget exhausted");
}

TEST_F(NetNatives, OtherNamesAreNotAvailable) {
  EXPECT_EQ(call("net.fly"), "error: net.fly is not available");
}

}  // namespace
}  // namespace tavlo_script::binding_test
