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

}  // namespace
