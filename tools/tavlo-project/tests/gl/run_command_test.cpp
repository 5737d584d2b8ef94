// tavlo-project run: the arena demo runs its 300 ticks, a syntax error fails with
// its problem line, and a run's console, error, state and storage are printed and kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/picture/png_codec.h"
#include "platform/zip/zip_archive.h"
#include "test-support/png_writer.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-project/tests/tool_run.h"
#include "tools/tavlo-project/run_command.h"

namespace {

namespace fs = std::filesystem;

using tavlo_project_test::Result;
using tavlo_project_test::run;

// Drives the "run" command through the tool's test helper and checks its exit status, its printed
// text and the files it leaves. Each test puts a script, and a picture if it needs one, into the
// game folder, while the run's outputs go beside that folder. Frames count from 0 with the first
// tick, so a run of N ticks ends on frame N - 1, and start runs on frame 0 with update following
// from frame 1; the expected numbers rest on this.
class RunCommand : public ::testing::Test {
 protected:
  // Process id and test name keep tests that run side by side out of each other's folders, and
  // whatever an earlier run left is removed first. The game folder must exist before write is
  // called, since opening a stream creates no folders.
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(base ? base : "/tmp") /
              ("project-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "game");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Replaces a file of that name, so one test can swap its script between two runs.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / "game" / name, std::ios::binary) << text;
  }
  std::string game() const { return (folder_ / "game").string(); }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder_ / "game" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The picture a run wrote: width, height and 0xRRGGBBAA pixels.
  struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    // Row by row, with no bounds check: at(100, 50) in a picture 320 wide reads pixel 50 * 320 +
    // 100 = 16100. The size has to be asserted first, because a picture that failed to decode has
    // no pixels.
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };
  Picture picture(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture out;
    tvu::pixel::Pixels pixels;
    if (tvu::pixel::decodePng(bytes.data(), bytes.size(), &pixels, &out.width, &out.height)) out.pixels = *pixels;
    return out;
  }

  fs::path folder_;
};

TEST_F(RunCommand, TheArenaDemoRunsThreeHundredTicks) {
  const Result result = run({"run", TAVLO_DEMO_GAME, "--ticks", "300"});
  EXPECT_EQ(result.status, 0) << result.err;
  // The state line must also be the last thing printed, which ends_with checks along with the
  // frame.
  EXPECT_TRUE(result.out.ends_with("state running frame 299\n")) << result.out;
  EXPECT_EQ(result.out.find("problem"), std::string::npos) << result.out;
}

// The script cannot be compiled, so the game fails on frame 0, and the 30 ticks a run takes by
// default are cut short there.
TEST_F(RunCommand, ASyntaxErrorPrintsItsProblemAndExitsOne) {
  write("main.py", "def update(:\n  pass\n");
  const Result result = run({"run", game()});
  EXPECT_EQ(result.status, tavlo_project::kExitGameFailed);
  EXPECT_NE(result.out.find("problem 0 main:1: "), std::string::npos) << result.out;
  // The leading line break makes sure that the error starts a line of its own.
  EXPECT_NE(result.out.find("\nerror SyntaxError: "), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with("state failed frame 0\n")) << result.out;
}

TEST_F(RunCommand, PrintsMergeAFailureSaysWhereAndTheStorageIsSaved) {
  write("main.py",
        "def start():\n  storage.save(\"best\", 3)\ndef update():\n  print(\"tick\")\n"
        "def later():\n  return 1 / 0\n");
  const Result quiet = run({"run", game(), "--ticks", "5", "--save", (folder_ / "out.tavlo").string()});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  // Five ticks are frames 0 to 4, and update prints on the last four of them; the equal lines
  // merge into one with range and count. main:4 is the line of the print call. later is never
  // called here, so its division does no harm.
  EXPECT_NE(quiet.out.find("print 1-4 x4 main:4: tick\n"), std::string::npos) << quiet.out;
  EXPECT_TRUE(quiet.out.ends_with("state running frame 4\n")) << quiet.out;
  std::ifstream saved(folder_ / "out.tavlo", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bytes);
  ASSERT_TRUE(archive.has_value());
  const std::optional<std::vector<uint8_t>> storage = archive->read("storage.json");
  ASSERT_TRUE(storage.has_value());
  // The whole text is compared, so any change in how storage is written shows up here.
  EXPECT_EQ(std::string(storage->begin(), storage->end()), R"({"best":{"t":"i","v":3}})");

  write("main.py", "def update():\n  later()\ndef later():\n  return 1 / 0\n");
  const Result failed = run({"run", game()});
  EXPECT_EQ(failed.status, tavlo_project::kExitGameFailed);
  EXPECT_NE(failed.out.find("problem 1 main:4: division by zero\n  in later(), called by update()\n"),
            std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("\nerror ZeroDivisionError: "), std::string::npos);
  EXPECT_TRUE(failed.out.ends_with("state failed frame 1\n")) << failed.out;
}

// Opaque red as 0xRRGGBBAA: full red, no green or blue, full alpha.
constexpr uint32_t kRedPixel = 0xFF0000FFu;

TEST_F(RunCommand, ThePictureShowsTheGameAndItsHistoryIsPrinted) {
  writeBytes("hero.png", tavlo_test::solidPng(16, 16, kRedPixel));
  write("main.py", "def start():\n  world.spawn(sprite=Sprite('hero'), x=100, y=50)\ndef update():\n  pass\n");
  const std::string path = (folder_ / "picture.png").string();
  const Result result = run({"run", game(), "--picture", path});
  EXPECT_EQ(result.status, 0) << result.err;
  // No --ticks is given, so the default of 30 records frames 0 to 29.
  const size_t history = result.out.find("history 0..29, 30 frames, ");
  ASSERT_NE(history, std::string::npos) << result.out;
  EXPECT_LT(history, result.out.find("state running frame 29"));
  const Picture shot = picture("picture.png");
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 180);
  EXPECT_EQ(shot.at(100, 50), kRedPixel);
  // The sprite's 16 by 16 pixels start at (100, 50) and reach (115, 65). That corner is the last
  // red pixel, and x = 116 is the first column outside.
  EXPECT_EQ(shot.at(115, 65), kRedPixel);
  EXPECT_NE(shot.at(300, 170), kRedPixel);
  EXPECT_NE(shot.at(116, 50), kRedPixel);
}

TEST_F(RunCommand, ShowingFrameZeroPicturesTheFirstFrameAtTheScale) {
  writeBytes("hero.png", tavlo_test::solidPng(16, 16, kRedPixel));
  // The sprite walks four pixels a tick.
  write("main.py",
        "hero = [None]\n"
        "def start():\n  hero[0] = world.spawn(sprite=Sprite('hero'), x=10, y=50)\n"
        "def update():\n  hero[0].x += 4\n");
  const std::string path = (folder_ / "first.png").string();
  // At scale 2 each scene point is found at twice its coordinates: (12, 52) in the scene is pixel
  // (24, 104).
  const Result result = run({"run", game(), "--ticks", "30", "--show", "0", "--picture", path, "--scale", "2"});
  EXPECT_EQ(result.status, 0) << result.err;
  const Picture shot = picture("first.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 360);
  EXPECT_EQ(shot.at(2 * 12, 2 * 52), kRedPixel);       // where it began
  // After 29 updates the sprite's left edge is at 10 + 4 * 29 = 126, so scene x 128 lies inside it
  // now. Red there would mean that the last frame was drawn instead of frame 0.
  EXPECT_NE(shot.at(2 * (10 + 4 * 29 + 2), 2 * 52), kRedPixel);  // where it is now
  EXPECT_EQ(shot.at(0, 0) & 0xFF, 0xFFu);

  // Five ticks record frames 0 to 4 only, so frame 9 cannot be shown and the run fails before
  // writing a picture.
  const Result gone = run({"run", game(), "--ticks", "5", "--show", "9", "--picture", path});
  EXPECT_EQ(gone.status, tavlo_project::kExitFailed);
  EXPECT_NE(gone.err.find("frame 9 is not in the history"), std::string::npos) << gone.err;
}

TEST_F(RunCommand, WrongArgumentsGiveTheUsage) {
  write("main.py", "def update():\n  pass\n");
  // One value below the range, one that is no number, one with a sign, and one too large for 32
  // bits.
  for (const char* ticks : {"0", "x", "-1", "99999999999"}) {
    const Result result = run({"run", game(), "--ticks", ticks});
    EXPECT_EQ(result.status, tavlo_project::kExitUsage) << ticks;
  }
  EXPECT_EQ(run({"run", game(), "--fast"}).status, tavlo_project::kExitUsage);
  for (const char* scale : {"0", "5", "two"}) {
    EXPECT_EQ(run({"run", game(), "--scale", scale}).status, tavlo_project::kExitUsage) << scale;
  }
  EXPECT_EQ(run({"run", game(), "--show", "-1"}).status, tavlo_project::kExitUsage);
  // The arguments fit here but the project is not there, which is a failure and not a usage error.
  EXPECT_EQ(run({"run", (folder_ / "missing").string()}).status, tavlo_project::kExitFailed);
}

}  // namespace
