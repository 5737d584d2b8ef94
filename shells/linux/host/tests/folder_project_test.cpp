// An open folder project against a real folder: writes that touch only what
// changed, files that left the project, outside changes found by scan, held
// conflicts, and the outside version kept in the Trash.
#include "shells/linux/host/folder_project.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;
using tavlo_host_test::HostScratch;

class FolderProject : public HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    std::filesystem::create_directories(path("Game"));
    std::filesystem::create_directories(path("data"));
    put(path("Game/settings.tavloproj"), "{}");
    put(path("Game/main.py"), "print(1)\n");
    put(path("Game/hero.png"), "png");
    project_ = HostFolderProject::open(path("Game"), path("data"));
    ASSERT_TRUE(project_);
  }
  FileMap current() const { return project_->files(); }
  // Gives a file a modification time far from now, so a later write is seen.
  void age(const std::string& name) {
    timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("Game/" + name).c_str(), times, 0), 0);
  }
  struct stat statOf(const std::string& name) {
    struct stat status {};
    ::stat(path("Game/" + name).c_str(), &status);
    return status;
  }
  std::vector<std::string> homeTrash() { return namesIn(path("data/Trash/files")); }

  std::unique_ptr<HostFolderProject> project_;
};

TEST_F(FolderProject, OpensWithEveryContentFileKnown) {
  EXPECT_EQ(project_->url(), path("Game"));
  EXPECT_EQ(current().size(), 3u);
  ASSERT_NE(project_->knownData("main.py"), nullptr);
  EXPECT_EQ(*project_->knownData("main.py"), bytes("print(1)\n"));
  EXPECT_EQ(project_->known().at("hero.png").size, 3);
  EXPECT_EQ(project_->knownData("missing"), nullptr);
  ASSERT_TRUE(project_->archive());
  // The archive stamps the settings with the version; the other files are as known.
  FileMap archived = HostProjectFolder::contentOfArchive(*project_->archive())->files;
  EXPECT_EQ(archived.size(), 3u);
  EXPECT_EQ(archived["main.py"], current()["main.py"]);

  std::filesystem::create_directories(path("Empty"));
  put(path("Empty/.settings.tavloproj.icloud"), "");
  for (const char* folder : {"Empty", "missing", "data"}) {
    EXPECT_FALSE(HostFolderProject::open(path(folder), path("data"))) << folder;
  }
}

TEST_F(FolderProject, WritingTheSameFilesTouchesNothing) {
  const auto before = statOf("main.py");
  EXPECT_TRUE(project_->write(current()));
  const auto after = statOf("main.py");
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(FolderProject, ARenameWritesTheNewFileAndRemovesTheOldOutright) {
  FileMap files = current();
  files["player.py"] = files["main.py"];
  files.erase("main.py");
  files["settings.tavloproj"] = bytes("{\"v\":2}");
  EXPECT_TRUE(project_->write(files));
  EXPECT_EQ(namesIn(path("Game")), (std::vector<std::string>{"hero.png", "player.py", "settings.tavloproj"}));
  EXPECT_EQ(read(path("Game/settings.tavloproj")), "{\"v\":2}");
  EXPECT_TRUE(homeTrash().empty());
  EXPECT_EQ(project_->knownData("main.py"), nullptr);
  EXPECT_EQ(project_->known().at("player.py").size, 9);
}

TEST_F(FolderProject, AFileThatLeftGoesToTheTrashUnlessChangedOutside) {
  FileMap files = current();
  files.erase("hero.png");
  files.erase("main.py");
  put(path("Game/main.py"), "print(2)\n");  // another program's edit the editor never saw
  EXPECT_TRUE(project_->write(files));
  EXPECT_EQ(homeTrash(), std::vector<std::string>{"hero.png"});
  EXPECT_EQ(read(path("Game/main.py")), "print(2)\n");
  EXPECT_NE(project_->knownData("main.py"), nullptr);
  EXPECT_EQ(project_->knownData("hero.png"), nullptr);
}

TEST_F(FolderProject, AFileThatCannotBeRemovedStaysKnownAndIsTriedAgain) {
  int tries = 0;
  project_->trash = [&](const std::string&) {
    ++tries;
    return false;
  };
  FileMap files = current();
  files.erase("hero.png");
  EXPECT_FALSE(project_->write(files));
  EXPECT_NE(project_->knownData("hero.png"), nullptr);
  EXPECT_TRUE(exists(path("Game/hero.png")));
  project_->trash = homeTrasher(path("data"));
  EXPECT_TRUE(project_->write(files));
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(project_->knownData("hero.png"), nullptr);
  EXPECT_EQ(homeTrash(), std::vector<std::string>{"hero.png"});
}

TEST_F(FolderProject, AFailedWriteIsNotRememberedAndTheOthersGoOn) {
  // A folder where the atomic write puts its temporary file makes that write fail.
  std::filesystem::create_directory(path("Game/main.py.saving"));
  FileMap files = current();
  files["main.py"] = bytes("print(3)\n");
  files["hero.png"] = bytes("png 2");
  EXPECT_FALSE(project_->write(files));
  EXPECT_EQ(*project_->knownData("main.py"), bytes("print(1)\n"));
  EXPECT_EQ(read(path("Game/hero.png")), "png 2");
  EXPECT_EQ(*project_->knownData("hero.png"), bytes("png 2"));
}

// A read-only file is the person's to keep: its write fails with the reason,
// and the other files are written all the same.
TEST_F(FolderProject, AReadOnlyFileIsNotReplacedAndTheOthersGoOn) {
  ASSERT_EQ(::chmod(path("Game/main.py").c_str(), 0444), 0);
  FileMap files = current();
  files["main.py"] = bytes("print(3)\n");
  files["hero.png"] = bytes("png 2");
  errno = 0;
  EXPECT_FALSE(project_->write(files));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(read(path("Game/main.py")), "print(1)\n");
  EXPECT_EQ(statOf("main.py").st_mode & 07777, 0444u);
  EXPECT_EQ(*project_->knownData("main.py"), bytes("print(1)\n"));
  EXPECT_EQ(read(path("Game/hero.png")), "png 2");
}

// What a write killed halfway left beside one of the folder's files goes when
// the folder is opened again; a file of that form with nothing beside it may
// be the person's own and stays.
TEST_F(FolderProject, OpeningRemovesWhatAKilledWriteLeftBesideAFile) {
  put(path("Game/main.py.saving"), "print(hal");
  put(path("Game/notes.saving"), "mine");
  project_ = HostFolderProject::open(path("Game"), path("data"));
  ASSERT_TRUE(project_);
  EXPECT_FALSE(exists(path("Game/main.py.saving")));
  EXPECT_EQ(project_->knownData("main.py.saving"), nullptr);
  EXPECT_TRUE(exists(path("Game/notes.saving")));
}

TEST_F(FolderProject, ScanReportsRealChangesOnly) {
  age("main.py");
  age("hero.png");
  EXPECT_TRUE(project_->scan().empty());  // only touched: same bytes
  EXPECT_EQ(project_->known().at("main.py").modified, (tavlo_files::FileTime{1000000000, 0}));

  put(path("Game/main.py"), "print(2)\n");
  put(path("Game/new.py"), "new");
  put(path("Game/.hidden"), "x");
  std::filesystem::remove(path("Game/hero.png"));
  const auto changes = project_->scan();
  EXPECT_EQ(changes, (HostFolderProject::Changes{
                         {"hero.png", std::nullopt}, {"main.py", bytes("print(2)\n")}, {"new.py", bytes("new")}}));
  // Scan changes nothing it reports: the same changes come again until accepted.
  EXPECT_EQ(project_->scan(), changes);
  for (const auto& [name, version] : changes) project_->accept(name, version);
  EXPECT_TRUE(project_->scan().empty());
  EXPECT_EQ(*project_->knownData("new.py"), bytes("new"));
}

TEST_F(FolderProject, BytesReadWhileAWriterWentOnAreReadAgain) {
  const std::string whole(300000, 'x');
  put(path("Game/main.py"), whole.substr(0, 1000));
  const auto partial = project_->scan();
  ASSERT_EQ(partial.at("main.py"), bytes(whole.substr(0, 1000)));
  // The writer goes on before the partial bytes are taken in.
  put(path("Game/main.py"), whole);
  project_->accept("main.py", partial.at("main.py"));
  EXPECT_EQ(project_->scan(), (HostFolderProject::Changes{{"main.py", bytes(whole)}}));
}

// Bytes taken in other than the ones the scan read, of the same size (these
// two a 64-bit std::hash cannot tell apart): the folder's are read again.
TEST_F(FolderProject, OtherBytesThanTheScanReadLeaveTheFileToBeReadAgain) {
  const std::string read(std::string("hero-one.pixels.", 16));
  const std::string other(std::string("hero-two\x02\x32\xa6\x25\x19\xd0\x76\xa0", 16));
  put(path("Game/hero.png"), read);
  ASSERT_EQ(project_->scan(), (HostFolderProject::Changes{{"hero.png", bytes(read)}}));
  project_->accept("hero.png", bytes(other));
  EXPECT_EQ(project_->scan(), (HostFolderProject::Changes{{"hero.png", bytes(read)}}));
}

TEST_F(FolderProject, AWriteReplacesOnlyWhatTheFolderHeldAsKnown) {
  // Changed and deleted by another program since the last scan; `new.py` made by both sides.
  put(path("Game/main.py"), "print(1)\nand the rest of a longer file\n");
  std::filesystem::remove(path("Game/hero.png"));
  put(path("Game/new.py"), "theirs");
  FileMap files = current();
  files["main.py"] = bytes("print(1)x\n");
  files["hero.png"] = bytes("png 2");
  files["new.py"] = bytes("mine");
  files["same.py"] = bytes("same");
  put(path("Game/same.py"), "same");
  std::vector<std::string> held;
  EXPECT_TRUE(project_->write(files, &held));
  EXPECT_EQ(held, (std::vector<std::string>{"hero.png", "main.py", "new.py"}));
  EXPECT_EQ(read(path("Game/main.py")), "print(1)\nand the rest of a longer file\n");
  EXPECT_FALSE(exists(path("Game/hero.png")));
  EXPECT_EQ(read(path("Game/new.py")), "theirs");
  EXPECT_EQ(project_->held().at("main.py"), bytes("print(1)\nand the rest of a longer file\n"));
  EXPECT_EQ(project_->held().at("hero.png"), std::nullopt);
  // The folder already held the editor's bytes: they are simply known.
  EXPECT_EQ(*project_->knownData("same.py"), bytes("same"));
}

TEST_F(FolderProject, AHeldFileFollowsTheFolderAndIsNeverReported) {
  age("main.py");
  put(path("Game/main.py"), "theirs 1");
  project_->hold("main.py", bytes("theirs 1"));
  put(path("Game/main.py"), "theirs 2");
  EXPECT_TRUE(project_->scan().empty());
  EXPECT_EQ(project_->held().at("main.py"), bytes("theirs 2"));
  std::filesystem::remove(path("Game/main.py"));
  EXPECT_TRUE(project_->scan().empty());
  EXPECT_EQ(project_->held().at("main.py"), std::nullopt);

  // A held file is neither written nor removed.
  FileMap files = current();
  files.erase("main.py");
  EXPECT_TRUE(project_->write(files));
  EXPECT_NE(project_->knownData("main.py"), nullptr);
  files["main.py"] = bytes("mine");
  EXPECT_TRUE(project_->write(files));
  EXPECT_FALSE(exists(path("Game/main.py")));
}

TEST_F(FolderProject, KeepingMineSendsTheirVersionToTheTrashAndWritesMine) {
  age("main.py");
  put(path("Game/main.py"), "theirs");
  const auto changes = project_->scan();
  ASSERT_EQ(changes.count("main.py"), 1u);
  project_->hold("main.py", changes.at("main.py"));
  project_->keepMine("main.py");
  EXPECT_TRUE(project_->held().empty());
  EXPECT_EQ(homeTrash(), std::vector<std::string>{"main.py"});
  EXPECT_EQ(read(path("data/Trash/files/main.py")), "theirs");
  EXPECT_TRUE(exists(path("data/Trash/info/main.py.trashinfo")));
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty());

  FileMap files = current();
  files["main.py"] = bytes("mine");
  EXPECT_TRUE(project_->write(files));
  EXPECT_EQ(read(path("Game/main.py")), "mine");
  EXPECT_TRUE(project_->scan().empty());
}

TEST_F(FolderProject, KeepingMineAfterAnOutsideDeletionWritesTheFileAgain) {
  std::filesystem::remove(path("Game/main.py"));
  project_->hold("main.py", std::nullopt);
  project_->keepMine("main.py");
  EXPECT_EQ(project_->knownData("main.py"), nullptr);
  FileMap files = current();
  files["main.py"] = bytes("mine");
  EXPECT_TRUE(project_->write(files));
  EXPECT_EQ(read(path("Game/main.py")), "mine");
  project_->keepMine("not-held.py");
  EXPECT_TRUE(project_->held().empty());
}

// Nothing is written over a version the Trash refused: the file stays held
// and each write tries the Trash again, leaving nothing staged meanwhile.
TEST_F(FolderProject, WhileTheTrashRefusesTheOtherVersionNothingIsWrittenOverIt) {
  bool refusing = true;
  const Trasher home = project_->trash;
  project_->trash = [&](const std::string& file) { return !refusing && home(file); };
  put(path("Game/main.py"), "theirs");
  project_->hold("main.py", bytes("theirs"));
  EXPECT_FALSE(project_->keepMine("main.py"));
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty());
  FileMap files = current();
  files["main.py"] = bytes("mine");
  errno = 0;
  EXPECT_FALSE(project_->write(files));
  EXPECT_EQ(errno, ECANCELED);
  EXPECT_EQ(read(path("Game/main.py")), "theirs");
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty());

  refusing = false;
  EXPECT_TRUE(project_->write(files));
  EXPECT_EQ(read(path("Game/main.py")), "mine");
  EXPECT_EQ(read(path("data/Trash/files/main.py")), "theirs");
  EXPECT_TRUE(project_->held().empty());
}

}  // namespace
