// The game's storage in "game.sav" beside the player (or in a storage folder the
// platform names): read up to a NUL, written when the Player ends, replaced
// atomically, and kept when a save fails.
#include <gtest/gtest.h>

#include <filesystem>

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

TEST_F(PlayerStorageTest, AFailedSaveKeepsTheOldFile) {
  writeFile("game.sav", tavlo_test::bytesOf(R"({"old":{"t":"b","v":true}})"));
  // Nothing can be written where the temporary file should go.
  std::filesystem::create_directory(folder / "game.sav.saving");
  std::unique_ptr<Player> player = makePlayer();
  testing::internal::CaptureStderr();
  player->saveStorage(R"({"new":{"t":"b","v":true}})");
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
