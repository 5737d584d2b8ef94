// What the editor knows of an archive on disk: the stamp taken as a project is
// opened is that of the very bytes read, so another program's write from then
// on is a change.
#include "shells/linux/host/archive_stamp.h"

#include "shells/linux/host/tests/host_scratch.h"

namespace {

using tavlo_files::ReadOutcome;
using tavlo_host::ArchiveStamp;

constexpr std::uint64_t kLimit = 1 << 20;

class ArchiveStamps : public tavlo_host_test::HostScratch {};

TEST_F(ArchiveStamps, TheStampOfAnOpenedArchiveIsThatOfTheBytesRead) {
  const std::string archive = path("Game.tavlo");
  put(archive, "the first version");
  std::vector<std::uint8_t> opened;
  std::optional<ArchiveStamp> stamp;
  ASSERT_EQ(ArchiveStamp::readToOpen(archive, kLimit, opened, stamp), ReadOutcome::Read);
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(opened, bytes("the first version"));
  EXPECT_FALSE(stamp->changedOnDisk());

  put(archive, "another program's version");
  std::vector<std::uint8_t> other;
  EXPECT_TRUE(stamp->changedOnDisk(&other));
  EXPECT_EQ(other, bytes("another program's version"));

  EXPECT_EQ(ArchiveStamp::readToOpen(path("Gone.tavlo"), kLimit, opened, stamp), ReadOutcome::Missing);
  EXPECT_FALSE(stamp.has_value());
}

}  // namespace
