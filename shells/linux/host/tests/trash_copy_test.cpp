// Bytes sent to the Trash through a temporary folder beside the home trash.
#include "shells/linux/host/trash_copy.h"

#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;
using TrashCopy = tavlo_host_test::HostScratch;

TEST_F(TrashCopy, TheBytesReachTheTrashUnderTheFileOwnNameAndTheFolderGoes) {
  const std::string data = path("data");
  EXPECT_TRUE(trashCopy(data, "Tavlo Deleted", "art/hero.png", bytes("png"), homeTrasher(data)));
  EXPECT_EQ(read(path("data/Trash/files/hero.png")), "png");
  EXPECT_TRUE(exists(path("data/Trash/info/hero.png.trashinfo")));
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty());
  for (const char* name : {"", "..", "/"}) {
    EXPECT_FALSE(trashCopy(data, "Tavlo Deleted", name, bytes("x"), homeTrasher(data))) << name;
  }
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty());
}

// A Trash that refuses the file: the staged copy stays (its bytes may exist
// nowhere else) unless the caller still has them where they were.
TEST_F(TrashCopy, ARefusedCopyStaysStagedOnlyWhenAskedTo) {
  const std::string data = path("data");
  const Trasher refusing = [](const std::string&) { return false; };
  EXPECT_FALSE(trashCopy(data, "Tavlo Deleted", "hero.png", bytes("png"), refusing));
  const auto staged = namesIn(path("data/Tavlo"));
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(read(path("data/Tavlo/" + staged[0] + "/hero.png")), "png");
  std::filesystem::remove_all(path("data/Tavlo"));

  EXPECT_FALSE(trashCopy(data, kOtherVersionPrefix, "Game.tavlo", bytes("zip"), refusing, WhenRefused::removeStaged));
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty());
}

}  // namespace
