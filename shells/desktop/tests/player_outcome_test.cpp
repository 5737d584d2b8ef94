// How a run ends, from the state its game was left in: every failure comes back
// to the one place the program returns through, with its status and reason, and
// a script error counts as failing only where no one could read it otherwise.
#include "shells/desktop/player_outcome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

using tavlo_test::ZipWriter;

struct Ending {
  int status;
  std::string reason;
  bool ended;  // whether the loop ends without a quit
};

TEST_F(PlayerTest, EachWayAGameFailsEndsTheRunThroughItsOutcome) {
  const auto runnable = [&] {
    writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  };
  const std::string noPackage = "Cannot open: " + base + "game.tavlo";
  const std::string noArchive = "Invalid ZIP archive: " + base + "game.tavlo";
  const std::string noPicture = "File not found in ZIP: ghost.png";
  const struct {
    const char* what;
    std::function<void()> prepare;
    Ending keepingWindow;  // a run at a console
    Ending endingProgram;  // a run no one started from a console
  } cases[] = {
      {"no package", [] {}, {kPlayerNoPackageStatus, noPackage, true}, {kPlayerNoPackageStatus, noPackage, true}},
      {"not an archive", [&] { writeFile("game.tavlo", tavlo_test::bytesOf("not a ZIP archive")); },
       {kPlayerFailureStatus, noArchive, true}, {kPlayerFailureStatus, noArchive, true}},
      {"a missing picture",
       [&] {
         runnable();
         compiler.runtime.onFrame = [](std::uint32_t) -> std::optional<TvException> {
           tv_current_engine->delegate->getTexture("ghost");
           return std::nullopt;
         };
       },
       {kPlayerFailureStatus, noPicture, true}, {kPlayerFailureStatus, noPicture, true}},
      {"a script error",
       [&] {
         runnable();
         compiler.runtime.onFrame = [](std::uint32_t) -> std::optional<TvException> {
           return makeTestException("ValueError", "boom");
         };
       },
       {kPlayerExitOk, "", false}, {kPlayerGameFailedExit, "ValueError: boom", true}},
      {"a game that runs", runnable, {kPlayerExitOk, "", false}, {kPlayerExitOk, "", false}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(folder / "game.tavlo");
    compiler.runtime.onFrame = nullptr;
    c.prepare();
    std::unique_ptr<Player> player = makePlayer();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    if (player->loadGame("")) {
      player->updateFrame(TvInputData{});
      player->updateFrame(TvInputData{});
    }
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    for (const bool endsWithGame : {false, true}) {
      const Ending& expected = endsWithGame ? c.endingProgram : c.keepingWindow;
      const std::string run = std::string(c.what) + (endsWithGame ? ", ending with the game" : ", keeping the window");
      const PlayerOutcome outcome = gameOutcome(*player, endsWithGame);
      EXPECT_EQ(outcome.status, expected.status) << run;
      EXPECT_EQ(outcome.reason, expected.reason) << run;
      EXPECT_EQ(gameEnded(*player, endsWithGame), expected.ended) << run;
    }
  }
}

}  // namespace
}  // namespace player_test
