// Files deleted in the editor, over a real session: an archive project's go to
// the Trash under their own names, a folder project's are left to the folder,
// and a file the Trash refuses stays staged where the log says.
#include "shells/linux/app/program/deleted_files.h"
#include "test-support/test_paths.h"

#include <gtest/gtest.h>

#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/tests/window_session.h"

namespace tavlo_program {
namespace {

using Deleted = std::vector<tavlo_host::HostSession::DeletedFile>;

class DeletedFiles : public tavlo_host_test::WindowSession {
 protected:
  std::string data() const { return path("data"); }
  static Deleted deleted() { return {{"art/hero.png", bytes("hero")}, {"main.py", bytes("# gone\n")}}; }
};

TEST_F(DeletedFiles, AnArchiveProjectsFilesReachTheTrashUnderTheirOwnNames) {
  EXPECT_EQ(trashDeletedFiles(*session, deleted(), data(), tavlo_host::homeTrasher(data())), 2);
  EXPECT_EQ(read(path("data/Trash/files/hero.png")), "hero");
  EXPECT_EQ(read(path("data/Trash/files/main.py")), "# gone\n");
  const std::string info = read(path("data/Trash/info/hero.png.trashinfo"));
  EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
  EXPECT_TRUE(namesIn(path("data/Tavlo")).empty()) << "the staging folders go once their file is in the Trash";
  // A second delete of the same name is kept beside the first.
  EXPECT_EQ(trashDeletedFiles(*session, {{"hero.png", bytes("again")}}, data(), tavlo_host::homeTrasher(data())), 1);
  EXPECT_EQ(read(path("data/Trash/files/hero 2.png")), "again");
}

TEST_F(DeletedFiles, AFileTheTrashRefusesStaysStaged) {
  const tavlo_host::Trasher refuses = [](const std::string&) { return false; };
  EXPECT_EQ(trashDeletedFiles(*session, {{"art/hero.png", bytes("hero")}}, data(), refuses), 0);
  const std::vector<std::string> staged = namesIn(path("data/Tavlo"));
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged[0].rfind("Tavlo Deleted ", 0), 0u) << staged[0];
  EXPECT_EQ(read(path("data/Tavlo/" + staged[0] + "/hero.png")), "hero");
}

TEST_F(DeletedFiles, AFolderProjectsFilesAreLeftToTheFolder) {
  const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  ASSERT_FALSE(tavlo_host::HostProjectFolder::write(*files, path("Game")).has_value());
  auto project = tavlo_host::HostFolderProject::open(path("Game"), data());
  ASSERT_NE(project, nullptr);
  session->attach(std::move(project), false);
  EXPECT_EQ(trashDeletedFiles(*session, deleted(), data(), tavlo_host::homeTrasher(data())), 0);
  EXPECT_FALSE(exists(path("data/Trash")));
  EXPECT_FALSE(exists(path("data/Tavlo")));
}

}  // namespace
}  // namespace tavlo_program
