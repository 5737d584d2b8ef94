// Listings, whole-file reads and moves: what a listing reports of each kind of
// entry, what a read refuses, and that a move never replaces.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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
  timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("main.py").c_str(), times, 0), 0);

  const auto listing = tavlo_files::listFolder(folder_.string());
  ASSERT_TRUE(listing);
  auto find = [&](const std::string& name) {
    return std::find_if(listing->begin(), listing->end(), [&](const auto& e) { return e.name == name; });
  };
  ASSERT_EQ(listing->size(), 4u);
  EXPECT_TRUE(find("main.py")->regular);
  EXPECT_EQ(find("main.py")->size, 9);
  EXPECT_EQ(find("main.py")->modified, (tavlo_files::FileTime{1700000000, 123456789}));
  EXPECT_TRUE(find(".hidden")->regular);
  EXPECT_FALSE(find("art")->regular);
  EXPECT_FALSE(find("link.py")->regular);
  EXPECT_FALSE(tavlo_files::listFolder(path("missing")));
  EXPECT_FALSE(tavlo_files::listFolder(path("main.py")));
}

TEST_F(FolderFiles, WholeFileReadsRefuseWhatIsNoPlainFileOrTooLarge) {
  put(path("a"), "abc");
  put(path("empty"), "");
  std::filesystem::create_symlink(path("a"), path("link"));
  EXPECT_EQ(tavlo_files::readWholeFile(path("a")), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(tavlo_files::readWholeFile(path("empty")), std::vector<std::uint8_t>{});
  EXPECT_FALSE(tavlo_files::readWholeFile(path("a"), 2));
  EXPECT_FALSE(tavlo_files::readWholeFile(path("link")));
  EXPECT_FALSE(tavlo_files::readWholeFile(folder_.string()));
  EXPECT_FALSE(tavlo_files::readWholeFile(path("missing")));
}

TEST_F(FolderFiles, NewFileWritesNeverReplace) {
  const std::vector<std::uint8_t> bytes = {'x', 'y'};
  EXPECT_TRUE(tavlo_files::writeNewFile(path("new"), bytes));
  EXPECT_EQ(read(path("new")), "xy");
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
  EXPECT_TRUE(tavlo_files::moveWithoutReplacing(path("from"), path("to")));
  EXPECT_EQ(read(path("to")), "mine");
  EXPECT_FALSE(tavlo_files::pathExists(path("from")));
}

TEST_F(FolderFiles, RemovingATreeLeavesWhatItsLinksPointAt) {
  std::filesystem::create_directories(path("keep"));
  put(path("keep/precious"), "x");
  std::filesystem::create_directories(path("tree/inner"));
  put(path("tree/inner/file"), "y");
  std::filesystem::create_directory_symlink(path("keep"), path("tree/link"));
  EXPECT_TRUE(tavlo_files::removeAll(path("tree")));
  EXPECT_FALSE(tavlo_files::pathExists(path("tree")));
  EXPECT_EQ(read(path("keep/precious")), "x");
  EXPECT_TRUE(tavlo_files::removeAll(path("nothing-here")));
}

TEST_F(FolderFiles, FolderCreation) {
  EXPECT_TRUE(tavlo_files::makeFolders(path("a/b/c")));
  EXPECT_TRUE(tavlo_files::isFolder(path("a/b/c")));
  EXPECT_TRUE(tavlo_files::makeFolders(path("a/b/c")));
  EXPECT_FALSE(tavlo_files::makeFolder(path("a/b/c")));
  EXPECT_FALSE(tavlo_files::makeFolder(path("x/y")));
  put(path("file"), "");
  EXPECT_FALSE(tavlo_files::makeFolders(path("file/sub")));
}

TEST(PathParts, SplitAsTheFileManagerDoes) {
  struct Case {
    const char* path;
    const char* parent;
    const char* last;
  };
  for (const Case& c : {Case{"/a/b/c", "/a/b", "c"}, Case{"/a/b/", "/a", "b"}, Case{"name", ".", "name"},
                        Case{"/top", "/", "top"}, Case{"rel/x", "rel", "x"}}) {
    EXPECT_EQ(tavlo_files::parentOf(c.path), c.parent) << c.path;
    EXPECT_EQ(tavlo_files::lastComponentOf(c.path), c.last) << c.path;
  }
}

}  // namespace
