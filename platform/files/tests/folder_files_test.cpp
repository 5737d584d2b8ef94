// Listings, whole-file reads and moves: what a listing reports of each kind of
// entry, what a read refuses, and that a move never replaces.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "platform/files/bounded_read.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/tests/scratch_folder.h"
#include "platform/files/whole_file.h"

namespace {

using tavlo_files_test::ScratchFolder;
using FolderFiles = ScratchFolder;

TEST_F(FolderFiles, ListingDescribesEveryEntryWithoutFollowingLinks) {
  put(path("main.py"), "print(1)\n");
  put(path(".hidden"), "");
  std::filesystem::create_directory(path("art"));
  std::filesystem::create_symlink(path("main.py"), path("link.py"));
  // The first entry is the access time, left as it is; the second sets the modification time, with
  // nanoseconds that would be lost if only whole seconds were kept.
  timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("main.py").c_str(), times, 0), 0);

  const auto listing = tavlo_files::listFolder(folder_.string());
  ASSERT_TRUE(listing);
  auto find = [&](const std::string& name) {
    return std::find_if(listing->begin(), listing->end(), [&](const auto& e) { return e.name == name; });
  };
  // main.py, .hidden, art and link.py; "." and ".." are not counted.
  ASSERT_EQ(listing->size(), 4u);
  EXPECT_TRUE(find("main.py")->regular);
  // Eight characters and the newline.
  EXPECT_EQ(find("main.py")->size, 9);
  EXPECT_EQ(find("main.py")->modified, (tavlo_files::FileTime{1700000000, 123456789}));
  EXPECT_TRUE(find(".hidden")->regular);
  EXPECT_FALSE(find("art")->regular);
  EXPECT_FALSE(find("link.py")->regular);
  EXPECT_FALSE(tavlo_files::listFolder(path("missing")));
  // O_DIRECTORY makes opening a plain file fail, so it gives no listing rather than an empty one.
  EXPECT_FALSE(tavlo_files::listFolder(path("main.py")));
}

TEST_F(FolderFiles, WholeFileReadsRefuseWhatIsNoPlainFileOrTooLarge) {
  put(path("a"), "abc");
  put(path("empty"), "");
  std::filesystem::create_symlink(path("a"), path("link"));
  EXPECT_EQ(tavlo_files::readWholeFile(path("a")), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  // An empty file gives a vector with nothing in it, which is not the same as the missing value of
  // a refused read.
  EXPECT_EQ(tavlo_files::readWholeFile(path("empty")), std::vector<std::uint8_t>{});
  EXPECT_FALSE(tavlo_files::readWholeFile(path("a"), 2));
  // The link names a readable plain file, so only its being a link can be the reason for refusal.
  EXPECT_FALSE(tavlo_files::readWholeFile(path("link")));
  EXPECT_FALSE(tavlo_files::readWholeFile(folder_.string()));
  EXPECT_FALSE(tavlo_files::readWholeFile(path("missing")));
}

// A pipe nobody writes to and an endless device are refused at once, as a folder is;
// a read that blocks is let go by a writer opening the pipe, and fails.
TEST_F(FolderFiles, InputReadsRefuseFoldersPipesAndDevicesUnopened) {
  put(path("a"), "abc");
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {path("missing"), "cannot read " + path("missing") + ": no such file"},
      {folder_.string(), "cannot read " + folder_.string() + ": is a folder"},
      {path("pipe"), "cannot read " + path("pipe") + ": is not a regular file"},
      {"/dev/zero", "cannot read /dev/zero: is not a regular file"},
      {path("a"), "cannot read " + path("a") + ": larger than 2 bytes"},
  };
  for (const auto& c : cases) {
    // Opening a pipe for reading can block until a writer comes, so each read runs on its own
    // thread and a regression shows as a failure instead of a hung test.
    auto read = std::async(std::launch::async, [&] {
      std::string why;
      // A successful read returns "read", which matches none of the expected messages.
      return tavlo_files::readInputFile(c.path, why, 2).has_value() ? std::string("read") : why;
    });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // Opening the write end releases a reader stuck in open. It must stay open until the read
      // has ended, and the wait is needed because a future from std::async blocks in its
      // destructor anyway.
      const int writer = ::open(path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
      read.wait();
      if (writer >= 0) ::close(writer);
      ADD_FAILURE() << c.path << " held the read up";
      continue;
    }
    EXPECT_EQ(read.get(), c.why);
  }
  std::string why;
  // The same file that was too large at a limit of 2 is read when no limit is given.
  EXPECT_EQ(tavlo_files::readInputFile(path("a"), why), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  auto whole = std::async(std::launch::async, [&] { return tavlo_files::readWholeFile(path("pipe")).has_value(); });
  if (whole.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    const int writer = ::open(path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
    whole.wait();
    if (writer >= 0) ::close(writer);
    ADD_FAILURE() << "the whole-file read waited for a writer";
  }
  EXPECT_FALSE(whole.get());
}

TEST_F(FolderFiles, NewFileWritesNeverReplace) {
  const std::vector<std::uint8_t> bytes = {'x', 'y'};
  EXPECT_TRUE(tavlo_files::writeNewFile(path("new"), bytes));
  EXPECT_EQ(read(path("new")), "xy");
  // Different bytes are offered, so an overwrite would show in the next check.
  EXPECT_FALSE(tavlo_files::writeNewFile(path("new"), std::vector<std::uint8_t>{'z'}));
  EXPECT_EQ(read(path("new")), "xy");
  EXPECT_FALSE(tavlo_files::writeNewFile(path("no/such/file"), bytes));
}

TEST_F(FolderFiles, AMoveOntoSomethingThatAppearedFailsAndKeepsBoth) {
  put(path("from"), "mine");
  put(path("to"), "theirs");
  EXPECT_FALSE(tavlo_files::moveWithoutReplacing(path("from"), path("to")));
  EXPECT_EQ(read(path("from")), "mine");
  EXPECT_EQ(read(path("to")), "theirs");
  std::filesystem::remove(path("to"));
  // The same move now succeeds, which shows that the occupied destination alone stopped the first
  // one.
  EXPECT_TRUE(tavlo_files::moveWithoutReplacing(path("from"), path("to")));
  EXPECT_EQ(read(path("to")), "mine");
  EXPECT_FALSE(tavlo_files::pathExists(path("from")));
}

TEST_F(FolderFiles, RemovingATreeLeavesWhatItsLinksPointAt) {
  std::filesystem::create_directories(path("keep"));
  put(path("keep/precious"), "x");
  std::filesystem::create_directories(path("tree/inner"));
  put(path("tree/inner/file"), "y");
  // The link leads out of the tree; a walk that followed it would delete the file in keep.
  std::filesystem::create_directory_symlink(path("keep"), path("tree/link"));
  EXPECT_TRUE(tavlo_files::removeAll(path("tree")));
  EXPECT_FALSE(tavlo_files::pathExists(path("tree")));
  EXPECT_EQ(read(path("keep/precious")), "x");
  // Nothing at the path is the wanted end state, so ENOENT counts as success.
  EXPECT_TRUE(tavlo_files::removeAll(path("nothing-here")));
}

TEST_F(FolderFiles, FolderCreation) {
  EXPECT_TRUE(tavlo_files::makeFolders(path("a/b/c")));
  EXPECT_TRUE(tavlo_files::isFolder(path("a/b/c")));
  EXPECT_TRUE(tavlo_files::makeFolders(path("a/b/c")));
  // makeFolder insists on creating the folder itself, while makeFolders accepts one that is
  // already there.
  EXPECT_FALSE(tavlo_files::makeFolder(path("a/b/c")));
  // The parent x is missing, and makeFolder does not make it.
  EXPECT_FALSE(tavlo_files::makeFolder(path("x/y")));
  put(path("file"), "");
  // A plain file stands where the parent should be, so mkdir fails with ENOTDIR, not EEXIST, and
  // the answer is false.
  EXPECT_FALSE(tavlo_files::makeFolders(path("file/sub")));
}

TEST(PathParts, SplitAsTheFileManagerDoes) {
  struct Case {
    const char* path;
    const char* parent;
    const char* last;
  };
  // The cases cover a trailing slash, which is ignored; a bare name, whose parent is "."; and a
  // slash at position 0, where the parent is "/" and not an empty string.
  for (const Case& c : {Case{"/a/b/c", "/a/b", "c"}, Case{"/a/b/", "/a", "b"}, Case{"name", ".", "name"},
                        Case{"/top", "/", "top"}, Case{"rel/x", "rel", "x"}}) {
    EXPECT_EQ(tavlo_files::parentOf(c.path), c.parent) << c.path;
    EXPECT_EQ(tavlo_files::lastComponentOf(c.path), c.last) << c.path;
  }
}

}  // namespace
