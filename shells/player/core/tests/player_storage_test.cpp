// The game's storage in "game.sav" beside the player (or in a storage folder the
// platform names): read up to a NUL, written as the game goes (a few times a second
// at most) and when the game ends, replaced atomically, and kept when a save fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shells/player/core/tests/player_fixture.h"

namespace player_test {
namespace {

using tavlo_test::ZipWriter;

class PlayerStorageTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    writePackage(ZipWriter().add("settings.tavloproj", kTavloScriptSettings).add("main.py", "pass\n"));
  }
};

TEST_F(PlayerStorageTest, StorageTextEndsAtANul) {
  writeFile("game.sav", {'{', '}', 0, 'x', 'y'});
  std::unique_ptr<Player> player = makePlayer();
  EXPECT_EQ(player->loadStorage(), "{}");
  writeFile("game.sav", {});
  EXPECT_EQ(player->loadStorage(), "");
  std::filesystem::remove(folder / "game.sav");
  EXPECT_EQ(player->loadStorage(), "");
}

TEST_F(PlayerStorageTest, EndingThePlayerSavesWhatTheGameStoredForTheNextRun) {
  compiler.runtime.onFrame = [](std::uint32_t frame) -> std::optional<TvException> {
    if (frame == 0) storeInt("best", 1200);
    return std::nullopt;
  };
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  player->updateFrame(TvInputData{});
  EXPECT_EQ(readFile("game.sav"), "<missing>");
  player.reset();
  EXPECT_EQ(compiler.runtime.calls.back(), "shutdown");  // the scripts were still there to stop
  EXPECT_EQ(readFile("game.sav"), R"({"best":{"t":"i","v":1200}})");
  EXPECT_FALSE(std::filesystem::exists(folder / "game.sav.saving"));

  compiler.runtime.onFrame = nullptr;
  std::unique_ptr<Player> next = makePlayer();
  load(*next);
  EXPECT_EQ(next->engine()->world.storage.at("best").intValue, 1200);
}

// A game that saves on each of its first 20 ticks, ticked every 33 ms: the first save
// is written in the tick it was made in, later ones gathered into writes at least
// the interval apart, and the last reaches the file when its interval is over
// although the game saves nothing more.
TEST_F(PlayerStorageTest, WhatTheGameSavesIsWrittenAsItGoesAFewTimesASecondAtMost) {
  constexpr std::uint32_t kSavingTicks = 20;
  constexpr std::uint64_t kTickMs = 33;
  compiler.runtime.onFrame = [](std::uint32_t frame) -> std::optional<TvException> {
    if (frame < kSavingTicks) storeInt("tick", frame);
    return std::nullopt;
  };
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  std::vector<std::pair<std::uint64_t, std::string>> writes;  // when the file changed, and to what
  for (std::uint64_t now = 1000; now < 1000 + 2 * kSavingTicks * kTickMs; now += kTickMs) {
    player->updateFrame(TvInputData{});
    player->keepSaves(now);
    const std::string held = readFile("game.sav");
    if (writes.empty() ? held != "<missing>" : held != writes.back().second) writes.emplace_back(now, held);
  }
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.front(), std::make_pair(std::uint64_t{1000}, std::string(R"({"tick":{"t":"i","v":0}})")));
  for (std::size_t i = 1; i < writes.size(); ++i) {
    EXPECT_GE(writes[i].first - writes[i - 1].first, kSaveIntervalMs) << "write " << i;
  }
  EXPECT_EQ(writes.back().second, R"({"tick":{"t":"i","v":19}})");
  EXPECT_FALSE(std::filesystem::exists(folder / "game.sav.saving"));
}

// The session ending: the saves are written there and then, and the game runs no more.
TEST_F(PlayerStorageTest, FinishingTheGameWritesItsSavesAndStopsItsTicks) {
  compiler.runtime.onFrame = [](std::uint32_t frame) -> std::optional<TvException> {
    storeInt("tick", frame);
    return std::nullopt;
  };
  std::unique_ptr<Player> player = makePlayer();
  load(*player);
  player->updateFrame(TvInputData{});
  player->updateFrame(TvInputData{});
  player->finish();
  EXPECT_EQ(readFile("game.sav"), R"({"tick":{"t":"i","v":1}})");
  const std::size_t calls = compiler.runtime.calls.size();
  player->updateFrame(TvInputData{});
  player->keepSaves(1000000);
  EXPECT_EQ(compiler.runtime.calls.size(), calls);
  EXPECT_EQ(readFile("game.sav"), R"({"tick":{"t":"i","v":1}})");
}

TEST_F(PlayerStorageTest, AStorageFolderOfItsOwnHoldsTheSaveInsteadOfTheBase) {
  std::filesystem::create_directory(folder / "appdata");
  writeFile("game.sav", tavlo_test::bytesOf(R"({"beside":{"t":"b","v":true}})"));
  writeFile("appdata/game.sav", tavlo_test::bytesOf(R"({"kept":{"t":"b","v":true}})"));
  std::unique_ptr<Player> player = makePlayer();
  player->setStorageDirectory(base + "appdata/");
  EXPECT_EQ(player->loadStorage(), R"({"kept":{"t":"b","v":true}})");
  player->saveStorage(R"({"new":{"t":"b","v":true}})");
  EXPECT_EQ(readFile("appdata/game.sav"), R"({"new":{"t":"b","v":true}})");
  EXPECT_EQ(readFile("game.sav"), R"({"beside":{"t":"b","v":true}})");
}

TEST_F(PlayerStorageTest, TheStorageFolderIsChosenByTheGamesProjectId) {
  writePackage(ZipWriter()
                   .add("settings.tavloproj", R"({"meta": {"projectID": "AB-12"}, "experimental": {"runtime": "tavlo-script"}})")
                   .add("main.py", "pass\n"));
  std::filesystem::create_directory(folder / "AB-12");
  writeFile("AB-12/game.sav", tavlo_test::bytesOf(R"({"kept":{"t":"b","v":true}})"));
  std::unique_ptr<Player> player = makePlayer();
  std::vector<std::string> asked;
  player->setStorageDirectoryFor([&](const std::string& id) {
    asked.push_back(id);
    return base + id + "/";
  });
  load(*player);
  EXPECT_EQ(asked, std::vector<std::string>{"AB-12"});
  EXPECT_EQ(player->engine()->world.storage.count("kept"), 1u);
}

// Said once, though a game that saves as it goes fails again a few times a second.
TEST_F(PlayerStorageTest, AFailedSaveKeepsTheOldFile) {
  writeFile("game.sav", tavlo_test::bytesOf(R"({"old":{"t":"b","v":true}})"));
  // Nothing can be written where the temporary file should go.
  std::filesystem::create_directory(folder / "game.sav.saving");
  std::unique_ptr<Player> player = makePlayer();
  testing::internal::CaptureStderr();
  player->saveStorage(R"({"new":{"t":"b","v":true}})");
  player->saveStorage(R"({"newer":{"t":"b","v":true}})");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot save game storage: " + base + "game.sav: Is a directory\n");
  EXPECT_EQ(readFile("game.sav"), R"({"old":{"t":"b","v":true}})");
}

TEST_F(PlayerStorageTest, ASaveStopsAtANul) {
  std::unique_ptr<Player> player = makePlayer();
  player->saveStorage(std::string_view("{}\0junk", 7));
  EXPECT_EQ(readFile("game.sav"), "{}");
}

}  // namespace
}  // namespace player_test
