// tavlo-project inspect: the rows of a named entity after a run, with its change
// against the frame before, and the exit status when no entity has the name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test-support/png_writer.h"
#include "tools/tavlo-project/inspect_command.h"
#include "tools/tavlo-project/tests/tool_run.h"

namespace {

namespace fs = std::filesystem;

using tavlo_project_test::Result;
using tavlo_project_test::run;

class InspectCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(base ? base : "/tmp") /
              ("project-inspect-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::vector<uint8_t> png = tavlo_test::solidPng(16, 16);
    std::ofstream(folder_ / "hero.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder_ / "main.py", std::ios::binary)
        << "def start():\n  global hero\n  hero = world.spawn(sprite=Sprite('hero'), x=10, y=20)\n"
           "  hero.name = 'hero'\ndef update():\n  hero.x += 1\n";
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(InspectCommand, AMovingSpriteShowsItsPositionAndChange) {
  // Frame 0 runs start() alone; frames 1 to 4 each move the sprite a pixel.
  const Result result = run({"inspect", folder_.string(), "hero", "--ticks", "5"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with("[Entity]\n  x = 14.0 (+1.0)\n  y = 20.0 (0)\n")) << result.out;
  EXPECT_NE(result.out.find("[Sprite]\n  image = hero\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("  layer = "), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("layer = 128 ("), std::string::npos) << result.out;  // no change on other rows
}

TEST_F(InspectCommand, AnUnknownNameExitsOneAndBadArgumentsShowTheUsage) {
  const Result missing = run({"inspect", folder_.string(), "villain"});
  EXPECT_EQ(missing.status, tavlo_project::kExitNoEntity);
  EXPECT_TRUE(missing.out.empty()) << missing.out;
  EXPECT_NE(missing.err.find("villain"), std::string::npos);

  const Result bad = run({"inspect", folder_.string(), "hero", "--ticks", "0"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("inspect PROJECT ENTITY"), std::string::npos);
}

}  // namespace
