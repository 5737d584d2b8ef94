// The game's copies of linked packs on a real game session: placed once under
// the link's folder, moved with the alias, and taken away exactly when the
// link goes, never a file the person made.
#include "editor/base/heap_json.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::packs {
namespace {

using testing::addPack;
using testing::archiveOf;
using testing::bytesOf;

class PackGameFiles : public testing::PackLibrary {
 protected:
  void SetUp() override {
    PackLibrary::SetUp();
    ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest"})",
                        archiveOf({{"oak.png", tavlo_test::solidPng(2, 2)}, {"sounds/wind.wav", bytesOf("RIFF")},
                                   {"empty.txt", {}}})));
  }
  void link(const std::string& packs) {
    const std::string text = R"({"packs": )" + packs + "}";
    session.setFile(game::kSettingsFile, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  uint32_t sync() { return tvu_packs_sync_game(handleOf(&session)); }
  // The names under a folder, joined by spaces.
  std::string under(const std::string& folder) {
    std::string names;
    for (const auto& [name, bytes] : session.files) {
      if (name.starts_with(folder + "/")) names += (names.empty() ? "" : " ") + name;
    }
    return names;
  }

  game::Session session;
};

TEST_F(PackGameFiles, ALinkedPackIsPlacedOnceUnderItsAlias) {
  link(R"([{"id": "forest", "alias": "trees"}])");
  EXPECT_EQ(sync(), 3u);
  EXPECT_EQ(under("trees"), "trees/empty.txt trees/oak.png trees/sounds/wind.wav");
  ASSERT_NE(session.file("trees/empty.txt"), nullptr);
  EXPECT_TRUE(session.file("trees/empty.txt")->empty());
  EXPECT_EQ(*session.file("trees/oak.png"), find("forest")->asset("oak.png")->bytes);
  EXPECT_EQ(under("forest"), "");
  EXPECT_EQ(sync(), 0u);

  // A new alias moves the files: three written, three removed.
  link(R"([{"id": "forest", "alias": "woods"}])");
  EXPECT_EQ(sync(), 6u);
  EXPECT_EQ(under("trees"), "");
  EXPECT_EQ(under("woods"), "woods/empty.txt woods/oak.png woods/sounds/wind.wav");
}

TEST_F(PackGameFiles, UnlinkingTakesOnlyWhatWasPlaced) {
  link(R"([{"id": "forest"}])");
  EXPECT_EQ(sync(), 3u);
  const std::string notes = "mine";
  session.setFile("forest/notes.txt", reinterpret_cast<const uint8_t*>(notes.data()), notes.size());
  link("[]");
  EXPECT_EQ(sync(), 3u);
  EXPECT_EQ(under("forest"), "forest/notes.txt");
  EXPECT_EQ(sync(), 0u);

  // With the person's file there, linking again places nothing: the folder is taken.
  link(R"([{"id": "forest"}])");
  EXPECT_EQ(sync(), 0u);
}

TEST_F(PackGameFiles, LinksThatCannotBePlacedWriteNothing) {
  const char* links[] = {
      R"([{"id": "forest", "alias": "../x"}])",
      R"([{"id": "forest", "alias": "a/b"}])",
      R"([{"id": "forest", "alias": ".git"}])",
      R"([{"id": "unknown"}])",
      R"([{"alias": "forest"}])",
      R"("forest")",
  };
  for (const char* each : links) {
    SCOPED_TRACE(each);
    link(each);
    EXPECT_EQ(sync(), 0u);
    EXPECT_EQ(session.files.size(), 1u);  // the settings alone
  }
  // A pack the library knows only from its manifest has nothing to place.
  ASSERT_TRUE(addPack(R"({"id": "caves"})"));
  link(R"([{"id": "caves"}])");
  EXPECT_EQ(sync(), 0u);
  EXPECT_EQ(tvu_packs_sync_game(nullptr), 0u);
}

TEST_F(PackGameFiles, AMissingSettingsFileUnlinksEverything) {
  link(R"([{"id": "forest"}])");
  ASSERT_EQ(sync(), 3u);
  session.setFile(game::kSettingsFile, nullptr, 0);
  EXPECT_EQ(sync(), 3u);
  EXPECT_TRUE(session.files.empty());
}

}  // namespace
}  // namespace tvu::packs
