// Loading a project folder: relative names, links left alone, the two bounds, and
// which files become script modules.
#include "tools/tavlo-run/project_files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run {
namespace {

using tavlo_run_test::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::Pair;

// Lays out real folders on disk and checks what loadProjectFiles makes of them: a map from
// relative name to bytes, or a refusal with its reason. Both bounds are tested by going one past
// them, one byte too many and one file too many. The settings text needs only a map, so its test
// touches no disk.
std::vector<std::string> namesOf(const FileMap& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

TEST(ProjectFiles, LoadsEveryRegularFileByRelativeNameWithoutFollowingLinks) {
  ScratchFolder outside;
  outside.write("secret.png", "outside");
  outside.write("folder/inner.txt", "outside too");
  ScratchFolder project;
  project.write("main.py", "def update(): pass\n");
  project.write("art/hero.png", "png bytes");
  project.write("art/deep/empty.txt", "");
  // One link to a file and one to a folder, both leading out of the project; neither name, nor
  // inner.txt behind the folder link, may appear in the map.
  std::filesystem::create_symlink(outside / "secret.png", project / "linked.png");
  std::filesystem::create_directory_symlink(outside / "folder", project / "linked-folder");

  const ProjectLoad load = loadProjectFiles(project.path());
  ASSERT_TRUE(load.ok) << load.error;
  // ElementsAre also fixes the order, here sorted by full relative name.
  EXPECT_THAT(namesOf(load.files), ElementsAre("art/deep/empty.txt", "art/hero.png", "main.py"));
  EXPECT_EQ(load.files.at("art/hero.png"), (std::vector<std::uint8_t>{'p', 'n', 'g', ' ', 'b', 'y', 't', 'e', 's'}));
  // An empty file is still an entry, with no bytes.
  EXPECT_TRUE(load.files.at("art/deep/empty.txt").empty());
}

TEST(ProjectFiles, RefusesAFolderThatIsMissingOrTooLarge) {
  ScratchFolder scratch;
  const ProjectLoad missing = loadProjectFiles(scratch / "nothing");
  EXPECT_FALSE(missing.ok);
  EXPECT_THAT(missing.error, ::testing::HasSubstr("is not a folder"));

  // A sparse file reports its size without taking the room, and is refused unread.
  std::filesystem::resize_file(scratch.write("big.bin", ""), kMaxProjectBytes + 1);
  // The missing folder above was never created, so big.bin is the only file that counts here.
  const ProjectLoad tooLarge = loadProjectFiles(scratch.path());
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_EQ(tooLarge.error, "the project's files add up to more than 1 GiB");
}

// Slow by nature: the refusal only shows past the bound, so 65,536 files are made on disk.
TEST(ProjectFiles, RefusesMoreFilesThanTheBound) {
  ScratchFolder scratch;
  // The loop stops exactly at the bound. Each descriptor is closed at once, as a process may hold
  // only a limited number open.
  for (std::size_t i = 0; i < kMaxProjectFiles; ++i) {
    std::string name = "f";
    name += std::to_string(i);
    ::close(::open((scratch / name).c_str(), O_CREAT | O_WRONLY, 0644));
  }
  // The one file too many sits in a subfolder, so the count has to cover the whole tree.
  scratch.write("sub/one-more", "");
  const ProjectLoad load = loadProjectFiles(scratch.path());
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(load.error, "the project holds more than 65536 files");
}

TEST(ProjectFiles, TheSettingsTextIsTheSettingsFileOrEmpty) {
  FileMap files;
  const std::string text = "text of settings";
  files["settings.tavloproj"] = std::vector<std::uint8_t>(text.begin(), text.end());
  EXPECT_EQ(settingsText(files), "text of settings");
  // A project without the settings file gives an empty text and no error.
  EXPECT_EQ(settingsText(FileMap{}), "");
}

}  // namespace
}  // namespace tavlo_run
