// A game's networking on this player: the session fails at once with the reason,
// which the scripts read as the session's error.
#include <gtest/gtest.h>

#include "engine/current_engine_scope.h"
#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

TEST_F(PlayerTest, ConnectingAndHostingAreRefused) {
  writePackage(tavlo_test::ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  // As the scripts call it: inside the player's tick, its engine current.
  TvCurrentEngineScope current(player->engine());
  TvNet& net = player->engine()->net;
  net.connect("ws://example.org/game");
  EXPECT_EQ(net.lastError(), "networking not yet supported on desktop");

  net.disconnect();
  net.onError("");
  net.host(4000, TvNetTransport::SOCKET);
  EXPECT_EQ(net.lastError(), "networking not yet supported on desktop");
}

}  // namespace
}  // namespace player_test
