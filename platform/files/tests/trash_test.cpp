// The Trash: a trashed file lands under its own name with a ".trashinfo" a
// file manager can restore it from, a taken name is numbered, and a trash that
// cannot be had leaves the file where it was.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/folder_listing.h"
#include "platform/files/tests/scratch_folder.h"
#include "platform/files/trash.h"

namespace {

using Trash = tavlo_files_test::ScratchFolder;

TEST_F(Trash, FilesGoToTheHomeTrashWithTheirInfoAndNumberedNames) {
  const std::string home = path("data/Trash");
  std::filesystem::create_directories(path("project"));
  put(path("project/main.py"), "first");
  const std::string first = tavlo_files::moveToTrash(path("project/main.py"), home);
  EXPECT_EQ(first, home + "/files/main.py");
  EXPECT_EQ(read(first), "first");
  EXPECT_FALSE(tavlo_files::pathExists(path("project/main.py")));
  const std::string info = read(home + "/info/main.py.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + path("project/main.py") + "\nDeletionDate=", 0), 0u) << info;
  EXPECT_EQ(info.back(), '\n');

  for (const char* second : {"second", "third"}) {
    put(path("project/main.py"), second);
    tavlo_files::moveToTrash(path("project/main.py"), home);
  }
  EXPECT_EQ(read(home + "/files/main 2.py"), "second");
  EXPECT_EQ(read(home + "/files/main 3.py"), "third");
  EXPECT_TRUE(tavlo_files::pathExists(home + "/info/main 3.py.trashinfo"));
  struct stat status {};
  ASSERT_EQ(::stat(home.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(Trash, NamesNeedingEscapesAreRecordedPercentEncoded) {
  const std::string home = path("Trash");
  put(path("a b%.txt"), "x");
  EXPECT_FALSE(tavlo_files::moveToTrash(path("a b%.txt"), home).empty());
  const std::string info = read(home + "/info/a b%.txt.trashinfo");
  EXPECT_NE(info.find("Path=" + path("a%20b%25.txt") + "\n"), std::string::npos) << info;
}

TEST_F(Trash, AnEntryLeftInFilesWithoutItsInfoStillTakesTheName) {
  const std::string home = path("Trash");
  std::filesystem::create_directories(home + "/files");
  put(home + "/files/notes", "orphan");
  put(path("notes"), "new");
  EXPECT_EQ(tavlo_files::moveToTrash(path("notes"), home), home + "/files/notes 2");
  EXPECT_EQ(read(home + "/files/notes"), "orphan");
  EXPECT_FALSE(tavlo_files::pathExists(home + "/info/notes.trashinfo"));
}

TEST_F(Trash, WithoutAUsableTrashTheFileStays) {
  put(path("blocker"), "a file where the trash's folder would be");
  put(path("keep.txt"), "mine");
  EXPECT_EQ(tavlo_files::moveToTrash(path("keep.txt"), path("blocker/Trash")), "");
  EXPECT_EQ(read(path("keep.txt")), "mine");
  EXPECT_EQ(tavlo_files::moveToTrash(path("missing.txt"), path("Trash")), "");
}

}  // namespace

namespace {

// A file on another file system than the home trash goes to the trash at the
// top of its own mount. /dev/shm is a tmpfs of its own where the machine has
// one; the test removes what it put there.
TEST_F(Trash, AFileOnAnotherFileSystemUsesTheTrashOfItsMount) {
  const std::string mount = "/dev/shm";
  struct stat shm {};
  struct stat scratch {};
  if (::stat(mount.c_str(), &shm) != 0 || ::stat(folder_.c_str(), &scratch) != 0 || shm.st_dev == scratch.st_dev ||
      ::access(mount.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no writable file system of its own at " << mount;
  }
  const std::string trash = mount + "/.Trash-" + std::to_string(::getuid());
  const bool trashWasThere = tavlo_files::pathExists(trash);
  const std::string name = "tavlo-trash-test-" + std::to_string(::getpid());
  std::filesystem::create_directory(mount + "/" + name);
  put(mount + "/" + name + "/notes.txt", "on tmpfs");

  const std::string trashed = tavlo_files::moveToTrash(mount + "/" + name, path("home/Trash"));
  EXPECT_EQ(trashed, trash + "/files/" + name);
  EXPECT_EQ(read(trash + "/files/" + name + "/notes.txt"), "on tmpfs");
  const std::string info = read(trash + "/info/" + name + ".trashinfo");
  EXPECT_NE(info.find("\nPath=" + name + "\n"), std::string::npos) << info;
  EXPECT_FALSE(tavlo_files::pathExists(path("home/Trash")));

  std::filesystem::remove_all(trash + "/files/" + name);
  std::filesystem::remove(trash + "/info/" + name + ".trashinfo");
  std::filesystem::remove_all(mount + "/" + name);
  if (!trashWasThere) std::filesystem::remove_all(trash);
}

}  // namespace
