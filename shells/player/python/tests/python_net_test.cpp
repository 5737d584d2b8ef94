// The `net` object of Python games over the player's networking front, which refuses
// to connect or host on desktop: its states, errors, refusals and what it hands over.
#include <gtest/gtest.h>

#include "shells/player/python/tests/python_show.h"

namespace python_test {
namespace {

// Tick 2 runs `first`, tick 3 (after the test handed TvNet a message and a peer)
// `second`, tick 4 (after another message) `third`.
const std::vector<ShowCase> kFirst = {
    {"(net.connect('ws://x'), net.status, net.error)",
     "(None, 'connecting', 'networking not yet supported on desktop')"},
    {"(net.disconnect(), net.status, net.error)",
     "(None, 'disconnected', 'networking not yet supported on desktop')"},
    {"(net.host(7777), net.status, net.recv())", "(None, 'hosting', [])"},
    {"(net.connect('ws://y'), net.status, net.error)", "(None, 'hosting', 'already connected or hosting')"},
    {"net.send()", "TypeError: net.send() requires data"},
    {"net.send(5)", "TypeError: a bytes-like object is required, not 'int'"},
    {"(net.send('hi'), net.send(b'hi', peer=2**40 + 3), net.broadcast(bytearray(b'x')))", "(None, None, None)"},
    {"setattr(net, 'status', 'x')", "ValueError: read-only"},
    {"(net.WS, net.WSS, net.SOCKET, net.STEAM, net.latency, net.peers)", "(0, 1, 2, 3, 0, [])"},
    {"net.host(port=1, mode=2**40 + 3)", "None"},
};
const std::vector<ShowCase> kSecond = {
    {"net.recv()", "[(3, b'hi')]"},
    {"(net.joined, net.joined, net.left)", "([5], [], [])"},
    {"(net.stop(), net.status)", "(None, 'disconnected')"},
};
const std::vector<ShowCase> kThird = {
    {"net.recv()", "[b'hi']"},
};

std::string netGame() {
  std::string game = "from tavlo import *\nticks = 0\ndef update():\n    global ticks\n    ticks += 1\n";
  const std::pair<int, const std::vector<ShowCase>*> steps[] = {{1, &kFirst}, {2, &kSecond}, {3, &kThird}};
  for (const auto& [tick, cases] : steps) {
    game += "    if ticks == " + std::to_string(tick) + ":\n";
    for (const ShowCase& c : *cases) game += std::string("        show(lambda: ") + c.expression + ")\n";
  }
  return game + kShowFunction;
}

TEST_F(PythonPlayerTest, NetShowsTheRefusedSessionAndHandsOverWhatArrives) {
  std::unique_ptr<Player> player = startGame({{"main.py", netGame()}});
  tick(*player);
  expectShown(tick(*player).out, kFirst);
  TvNet& net = player->engine()->net;
  net.onMessage(3, {'h', 'i'});
  net.onPeerJoined(5);
  expectShown(tick(*player).out, kSecond);
  net.onMessage(3, {'h', 'i'});
  expectShown(tick(*player).out, kThird);
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

}  // namespace
}  // namespace python_test
