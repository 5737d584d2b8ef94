// The projects list over a person's temporary XDG folders: unsaved projects
// first, then the recents, then the rest of the projects folder, each listed
// once with the flags and caption of where it is.
#include "shells/linux/app/home/home_projects_list.h"

#include <gtest/gtest.h>

#include "shells/linux/app/home/tests/home_scratch.h"

namespace {

using tavlo_app::reloadHome;

// Checks the whole list that reloadHome puts into the view's model, read back through projects().
// Each test arranges files, recents and unsaved entries first and reloads afterwards, since the
// list is only made on a reload.
class HomeProjectsList : public tavlo_app_test::HomeScratch {};

// Folder Game, Down, Gone and Kept are recents, and three of the six projects lie in the projects
// folder. A project found by both ways must still give a single row.
TEST_F(HomeProjectsList, EachProjectIsListedOnceWithWhereItIs) {
  const std::string folder = projectsFolder();
  writeUnsaved("U1", "Draft", true);
  std::filesystem::create_directories(folder + "/Folder Game");
  put(folder + "/Folder Game/settings.tavloproj", "{}");
  const auto png = tavlo_test::solidPng(2, 2);
  put(folder + "/Folder Game/cover.png", std::string(png.begin(), png.end()));
  writeArchive(path("home/Downloads/Down.tavlo"), "Down");
  // Local is the one project left out of the recents, so it has to be found by looking through the
  // folder and comes last.
  writeArchive(folder + "/Local.tavlo", "Local", true);
  writeArchive(folder + "/Kept.tavlo", "Kept");
  writeRecents({folder + "/Folder Game", path("home/Downloads/Down.tavlo"), path("home/Gone.tavlo"),
                folder + "/Kept.tavlo"});
  // Recents are read once per run: the list is made after the file is there.
  places_ = std::make_unique<tavlo_host::ShellPlaces>(xdg_, false, defaults());

  reloadHome(view_, *places_, defaults());
  struct Expected {
    std::string id;
    std::string title;
    std::string caption;
    std::uint32_t flags;
    bool cover;
  };
  // The flags add up: 1 for lying in the projects folder and 2 for a recent, so Kept is 3. Gone is
  // a recent whose file is missing, 2 + 4 = 6, and a folder project adds 128, so Folder Game is 1
  // + 2 + 128 = 131.
  const Expected expected[] = {
      {"unsaved:U1", "Draft", "", 40, true},
      {folder + "/Folder Game", "Folder Game", "Folder", 131, true},
      {path("home/Downloads/Down.tavlo"), "Down", "Downloads", 2, false},
      {path("home/Gone.tavlo"), "Gone", "", 6, false},
      {folder + "/Kept.tavlo", "Kept", "On This Computer", 3, false},
      {folder + "/Local.tavlo", "Local", "On This Computer", 1, true},
  };
  const auto listed = projects();
  // Stops here when the counts differ, because the loop uses one index for both lists.
  ASSERT_EQ(listed.size(), std::size(expected)) << ::testing::PrintToString(listed.size());
  for (std::size_t index = 0; index < listed.size(); ++index) {
    SCOPED_TRACE(expected[index].id);
    EXPECT_EQ(listed[index].id, expected[index].id);
    EXPECT_EQ(listed[index].title, expected[index].title);
    EXPECT_EQ(listed[index].caption, expected[index].caption);
    EXPECT_EQ(listed[index].flags, expected[index].flags);
    EXPECT_EQ(listed[index].cover, expected[index].cover);
  }
}

TEST_F(HomeProjectsList, NothingAnywhereLeavesTheListEmptyAfterTheClear) {
  const TVUHomeItem stale{"/left/over.tavlo", "Left over", nullptr, nullptr, 1};
  // Put straight into the view, so that only the clearing done by the reload can remove it.
  tvu_home_add(view_, TVU_HOME_PROJECTS, &stale);
  ASSERT_EQ(projects().size(), 1u);
  reloadHome(view_, *places_, defaults());
  EXPECT_TRUE(projects().empty());
}

TEST_F(HomeProjectsList, AnUnreadableUnsavedArchiveOnlyLosesItsCover) {
  writeUnsaved("U2", "Broken");
  // Only the archive is spoiled. The entry's description is a separate file, so the project keeps
  // its row and loses just the picture.
  put(places_->unsaved().file("U2", ".tavlo"), "no archive");
  reloadHome(view_, *places_, defaults());
  const auto listed = projects();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, "unsaved:U2");
  EXPECT_FALSE(listed[0].cover);
}

}  // namespace
