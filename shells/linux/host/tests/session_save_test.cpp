// Saving a project as an archive to a chosen place, and what the Save command
// has to do.
#include <gtest/gtest.h>

#include <cerrno>

#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

// Edits an open project, saves it with save(), and reads the archive back from disk to compare it
// with the edits. projectKind() goes to 1 once an archive is written, from 0 for a project never
// saved or from 2 for a folder project. saveCommand() goes from 1 to 0 at the first save and to 2
// at the next edit. A failed save has to leave the kind, the url, the folder and the pending edits
// alone.
class SessionSave : public tavlo_host_test::ProjectSession {
 protected:
  // Loads the written file as a separate game, so the session's own memory plays no part. A file
  // that is no project gives "<no project>"; a name the archive lacks gives an empty string.
  std::string archived(const std::string& path, const std::string& name) {
    const auto game = tavlo_host::HostGame::fromProject(bytes(read(path)));
    if (game == nullptr) return "<no project>";
    return str(game->file(name).value_or(std::vector<std::uint8_t>{}));
  }
};

TEST_F(SessionSave, AnArchiveWrittenToAPlaceHoldsEveryEdit) {
  open();
  show({{"code", "main"}});
  EXPECT_EQ(session->projectKind(), 0u);
  EXPECT_EQ(session->saveCommand(), 1) << "a project never saved asks for a place even with nothing pending";
  // An edit no typing flag announced still reaches the archive.
  tvu_view_paste(view(0), "# saved\n", 8);
  const std::string typed = text(0);
  std::vector<bool> told;
  session->onEdited = [&told](bool edited) { told.push_back(edited); };

  const std::string target = path("Game.tavlo");
  ASSERT_EQ(session->save(target), 0);
  EXPECT_EQ(archived(target, "main.py"), typed);
  EXPECT_FALSE(exists(target + ".saving"));
  EXPECT_EQ(session->url, target);
  EXPECT_EQ(session->projectKind(), 1u);
  EXPECT_FALSE(session->edited());
  // The callback was set after the paste, so the true arrives during save(), when the pane's text
  // is taken in, and the false follows once it is stored.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(session->saveCommand(), 0);
  session->setFile("notes.md", bytes("n"));
  EXPECT_EQ(session->saveCommand(), 2);
}

TEST_F(SessionSave, AFailedSaveKeepsTheEditsAndTheFolder) {
  open();
  ResourceScratch::file("Maze/settings.tavloproj", std::string("{}"));
  ResourceScratch::file("Maze/main.py", std::string("m = 1\n"));
  session->folder = tavlo_host::HostFolderProject::open(path("Maze"), path("data"));
  ASSERT_NE(session->folder, nullptr);
  session->url = path("Maze");
  session->setFile("main.py", bytes("changed = 1\n"));

  // The folder "missing" does not exist, so the system's error number comes back.
  EXPECT_EQ(session->save(path("missing/Maze.tavlo")), ENOENT);
  EXPECT_EQ(session->projectKind(), 2u);
  EXPECT_NE(session->folder, nullptr);
  EXPECT_EQ(session->url, path("Maze"));
  EXPECT_TRUE(session->edited());
  EXPECT_TRUE(tvu_autosave_pending(session->autosave()));

  ASSERT_EQ(session->save(path("Maze.tavlo")), 0);
  EXPECT_EQ(session->projectKind(), 1u);
  EXPECT_EQ(session->folder, nullptr);
  EXPECT_EQ(archived(path("Maze.tavlo"), "main.py"), "changed = 1\n");
  EXPECT_EQ(read(path("Maze/main.py")), "m = 1\n") << "the folder is left as it was";
}

TEST_F(SessionSave, ASaveRecordedElsewhereLeavesNothingPending) {
  open();
  session->setFile("a.txt", bytes("a"));
  session->saved(path("Elsewhere"), "Elsewhere");
  EXPECT_EQ(session->title, "Elsewhere");
  EXPECT_FALSE(session->edited());
  EXPECT_FALSE(tvu_autosave_pending(session->autosave()));
  EXPECT_EQ(session->saveCommand(), 0);
}

}  // namespace
