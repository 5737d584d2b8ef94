// One entry of a project archive on disk, read without the rest of the file.
#include "shells/linux/host/archive_entry.h"

#include <gtest/gtest.h>

#include "shells/linux/host/tests/host_scratch.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host_test::HostScratch;

class ArchiveEntryFile : public HostScratch {};

TEST_F(ArchiveEntryFile, ReadsTheNamedEntryOfAFileAndNothingOfWhatIsNoArchive) {
  // The first entry is deflated by request, so reading it back has to inflate it; the second takes
  // the writer's default method.
  const auto archive = tavlo_test::ZipWriter()
                           .add("settings.tavloproj", R"({"main": "game.py"})", tavlo_test::ZipMethod::deflate)
                           .add("cover.png", "picture")
                           .finish();
  // Built from a range, the string keeps the archive's zero bytes.
  put(path("Game.tavlo"), std::string(archive.begin(), archive.end()));
  // At 50 bytes this is longer than a zip's 22-byte end record, so its size alone does not rule it
  // out.
  put(path("notes.txt"), "no archive at all, but long enough to look through");
  // A directory can be opened for reading on Linux, but reading from it fails.
  std::filesystem::create_directories(path("Folder.tavlo"));

  EXPECT_EQ(tavlo_host::ArchiveEntry::read("settings.tavloproj", path("Game.tavlo")), bytes(R"({"main": "game.py"})"));
  EXPECT_EQ(tavlo_host::ArchiveEntry::read("cover.png", path("Game.tavlo")), bytes("picture"));
  // Entry names match by exact case, and an absent entry gives the same nullopt as an absent file.
  EXPECT_EQ(tavlo_host::ArchiveEntry::read("Cover.png", path("Game.tavlo")), std::nullopt);
  EXPECT_EQ(tavlo_host::ArchiveEntry::read("cover.png", path("missing.tavlo")), std::nullopt);
  EXPECT_EQ(tavlo_host::ArchiveEntry::read("cover.png", path("notes.txt")), std::nullopt);
  EXPECT_EQ(tavlo_host::ArchiveEntry::read("cover.png", path("Folder.tavlo")), std::nullopt);
}

}  // namespace
