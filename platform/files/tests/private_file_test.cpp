// The owner-only replace: the bits of new and old targets, whatever the
// umask, and what it does with a link planted at its temporary name.
#include "platform/files/private_file.h"

#include <sys/stat.h>

#include "platform/files/tests/scratch_folder.h"

namespace {

using PrivateFile = tavlo_files_test::ScratchFolder;

// Uses lstat, so a link left at the path would show its own bits and not those of the file behind
// it. A path that cannot be examined gives 0, which never equals the expected 0600.
mode_t bitsOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

bool replace(const std::string& path, const std::string& text) {
  return tavlo_files::replacePrivateFileAtomically(path.c_str(),
                                                   {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST_F(PrivateFile, EveryTargetEndsOwnerOnly) {
  // With the umask at 0 nothing is masked out of a new file's mode, so 0600 has to come from the
  // replace itself.
  const mode_t umask = ::umask(0);
  EXPECT_TRUE(replace(path("new.json"), "{}"));
  ::umask(umask);
  EXPECT_EQ(bitsOf(path("new.json")), 0600u);
  EXPECT_EQ(read(path("new.json")), "{}");

  put(path("old.json"), "old");
  ::chmod(path("old.json").c_str(), 0644);
  // The target starts out readable by everyone at 0644; ending at 0600 shows its old bits are not
  // carried over.
  EXPECT_TRUE(replace(path("old.json"), "new"));
  EXPECT_EQ(bitsOf(path("old.json")), 0600u);
  EXPECT_EQ(read(path("old.json")), "new");
  EXPECT_FALSE(std::filesystem::exists(path("old.json.saving")));
}

TEST_F(PrivateFile, APlantedLinkIsNeverFollowed) {
  put(path("victim"), "keep");
  // Writing through this link would turn the victim's "keep" into "secret".
  std::filesystem::create_symlink(path("victim"), path("token.json.saving"));
  EXPECT_TRUE(replace(path("token.json"), "secret"));
  EXPECT_EQ(read(path("victim")), "keep");
  EXPECT_EQ(read(path("token.json")), "secret");
  EXPECT_FALSE(replace(path("missing/token.json"), "secret"));
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

}  // namespace
