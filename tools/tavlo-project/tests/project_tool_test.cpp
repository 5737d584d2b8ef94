// tavlo-project's commands: a folder archived and listed back, what each failure
// prints, and that a refused archive leaves its target untouched.
#include "tools/tavlo-project/project_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>


namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result run(std::vector<std::string> arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = tavlo_project::runProjectTool(arguments, out, err);
  return {status, out.str(), err.str()};
}

class ProjectTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(base ? base : "/tmp") /
              ("project-tool-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path file = folder_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// The listing's file names, without sizes or the needs lines.
std::vector<std::string> namesOf(const std::string& listing) {
  std::vector<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("needs ") || line.starts_with("newer ")) continue;
    names.push_back(line.substr(line.find(' ') + 1));
  }
  return names;
}

TEST_F(ProjectTool, AFolderArchivedListsTheSameFiles) {
  const std::string script = "def tick():\n    for e in world.near(0, 0, 5):\n        pass\n";
  write("game/main.py", script);
  write("game/settings.tavloproj", "{\"title\":\"Gem\"}");
  write("game/levels/one.tilemap", "{\"things\":[]}");
  write("game/.origin/art/gem.png", "png");
  write("game/empty.txt", "");

  const Result folder = run({"files", path("game")});
  EXPECT_EQ(folder.status, 0) << folder.err;
  EXPECT_EQ(namesOf(folder.out), (std::vector<std::string>{".origin/art/gem.png", "empty.txt", "levels/one.tilemap",
                                                           "main.py", "settings.tavloproj"}));
  EXPECT_NE(folder.out.find("0 empty.txt\n"), std::string::npos);
  EXPECT_NE(folder.out.find(std::to_string(script.size()) + " main.py\n"), std::string::npos);
  EXPECT_TRUE(folder.out.ends_with("\nneeds 26.8 world.near\n")) << folder.out;

  const Result archived = run({"archive", path("game"), path("game.tavlo")});
  EXPECT_EQ(archived.status, 0) << archived.err;
  EXPECT_EQ(archived.out, "");
  const Result listed = run({"files", path("game.tavlo")});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(namesOf(listed.out), namesOf(folder.out));
  EXPECT_TRUE(listed.out.ends_with("\nneeds 26.8 world.near\n"));
}

TEST_F(ProjectTool, ANewerStampIsReported) {
  write("game/settings.tavloproj", R"({"tavlo":{"needs":"27.1","wrote":"27.1"}})");
  const Result listed = run({"files", path("game")});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "41 settings.tavloproj\nneeds 26.7\nnewer 27.1\n");
}

TEST_F(ProjectTool, FailuresSayWhatAndExitThree) {
  const std::string text = write("notes.txt", "just text");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"files", text}, 3, "tavlo-project: " + text + " is not a project archive\n"},
      {{"files", path("missing.tavlo")}, 3, "tavlo-project: cannot read " + path("missing.tavlo") + "\n"},
      {{"archive", text, path("out.tavlo")}, 3, "tavlo-project: " + text + " is not a project archive\n"},
  };
  for (const Case& c : cases) {
    const Result result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments[1];
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  write("game/main.py", "print(1)");
  const Result unwritable = run({"archive", path("game"), path("no/such/folder/out.tavlo")});
  EXPECT_EQ(unwritable.status, 3);
  EXPECT_EQ(unwritable.err, "tavlo-project: cannot write " + path("no/such/folder/out.tavlo") + "\n");
}

TEST_F(ProjectTool, WrongArgumentsGiveTheUsage) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"files"}, {"archive", "a"}, {"files", "a", "b"}, {"pack", "a", "b"}}) {
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: tavlo-project files PROJECT"), std::string::npos);
  }
}

TEST_F(ProjectTool, AProjectNoArchiveCanHoldLeavesTheTargetAsItWas) {
  // A ZIP without ZIP64 holds fewer entries than this.
  constexpr int kTooManyFiles = 0xFFFF;
  fs::create_directories(folder_ / "big");
  for (int i = 0; i < kTooManyFiles; ++i) std::ofstream(folder_ / "big" / std::to_string(i));
  const std::string out = write("out.tavlo", "the old project");
  const Result result = run({"archive", path("big"), out});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err, "tavlo-project: cannot write " + out + "\n");
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "the old project");
  EXPECT_FALSE(fs::exists(out + ".saving"));
}

}  // namespace
