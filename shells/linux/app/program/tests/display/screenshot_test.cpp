// The tavlo program on the group's Xvfb: --screenshot pictures the project window
// after its first drawn frame, and with --run after the game has run its ticks.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shells/linux/host/project_folder.h"
#include "shells/linux/render/png_file.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace {

// The path of a library this test program has loaded whose path holds `part`; empty when none.
std::string loadedLibrary(const char* part) {
  struct Search {
    const char* part;
    std::string path;
  } search{part, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        if (info->dlpi_name != nullptr && std::string(info->dlpi_name).find(wanted->part) != std::string::npos) {
          wanted->path = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &search);
  return search.path;
}

// Under the leak checker the program gets the sanitizer runtime and Mesa preloaded, so
// the driver is never unloaded and its kept allocations stay matched by the suppressions,
// to which the program adds fontconfig's default-language cache, which lasts until exit.
std::string sanitizerSettings(const std::filesystem::path& folder) {
  const std::string runtime = loadedLibrary("libasan.so");
  if (runtime.empty()) return {};
  const std::string suppressions = (folder / "lsan.txt").string();
  {
    std::ifstream shared(TAVLO_LSAN_SUPPRESSIONS);
    std::ofstream own(suppressions);
    own << shared.rdbuf() << "leak:libfontconfig.so\n";
  }
  const std::string libraries = std::filesystem::path(runtime).parent_path().string() + "/";
  std::string preload = runtime;
  for (const char* mesa : {"dri/swrast_dri.so", "libGLX_mesa.so.0", "libEGL_mesa.so.0"}) {
    if (std::filesystem::exists(libraries + mesa)) preload += ":" + libraries + mesa;
  }
  return " LSAN_OPTIONS=suppressions=" + suppressions + " LD_PRELOAD=" + preload;
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display_.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("screenshot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    game_ = (folder_ / "Arena.tavlo").string();
    std::ofstream(game_, std::ios::binary).write(reinterpret_cast<const char*>(archive->data()),
                                                  static_cast<std::streamsize>(archive->size()));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  int run(const std::string& arguments) {
    const std::string command = "env DISPLAY=" + display_ +
                                " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 " +
                                "MESA_SHADER_CACHE_DISABLE=true" + sanitizerSettings(folder_) +
                                " XDG_CONFIG_HOME=" + (folder_ / "config").string() +
                                " XDG_DATA_HOME=" + (folder_ / "data").string() + " " + TAVLO_PROGRAM + " " +
                                arguments + " 2>" + (folder_ / "err").string();
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string errors() const {
    std::ifstream in(folder_ / "err");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string display_;
  std::filesystem::path folder_;
  std::string game_;
};

TEST_F(Screenshot, PicturesTheProjectWindowAndQuits) {
  const std::string picture = (folder_ / "window.png").string();
  ASSERT_EQ(run("--screenshot " + picture + " " + game_), 0) << errors();
  const auto shown = tavlo_render::png::read(picture);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->width, 1280);
  EXPECT_EQ(shown->height, 800);
  // A copy for the person reviewing the window, beside the test's scratch folder.
  std::filesystem::copy_file(picture, folder_.parent_path() / "tavlo-window.png",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_FALSE(std::filesystem::exists(game_ + ".saving"));
}

TEST_F(Screenshot, WithRunThePictureShowsTheGameAfterItsTicks) {
  const std::string still = (folder_ / "still.png").string();
  const std::string running = (folder_ / "running.png").string();
  ASSERT_EQ(run("--screenshot " + still + " " + game_), 0) << errors();
  ASSERT_EQ(run("--run --ticks 30 --screenshot " + running + " " + game_), 0) << errors();
  const auto before = tavlo_render::png::read(still);
  const auto after = tavlo_render::png::read(running);
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(after.has_value());
  EXPECT_NE(before->bytes, after->bytes) << "the running game changed the window";
  std::filesystem::copy_file(running, folder_.parent_path() / "tavlo-running.png",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Screenshot, AnUnwritablePictureIsStatusOne) {
  EXPECT_EQ(run("--screenshot " + (folder_ / "no/such/folder/x.png").string() + " " + game_), 1);
  EXPECT_NE(errors().find("tavlo: cannot write the picture"), std::string::npos) << errors();
}

// Started without a project in a home that has one, the program pictures its
// home window: the project, the starters and the sample games.
TEST_F(Screenshot, WithoutAProjectThePictureIsTheHomeWindow) {
  const std::filesystem::path projects = folder_ / "data" / "Tavlo" / "Projects";
  std::filesystem::create_directories(projects);
  std::filesystem::copy_file(game_, projects / "Arena.tavlo");
  const std::string picture = (folder_ / "home.png").string();
  ASSERT_EQ(run("--screenshot " + picture), 0) << errors();
  const auto shown = tavlo_render::png::read(picture);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->width, 1080);
  EXPECT_EQ(shown->height, 780);
  std::filesystem::copy_file(picture, folder_.parent_path() / "tavlo-home.png",
                             std::filesystem::copy_options::overwrite_existing);
}

// The stored appearance reaches the window's views: dark draws the code pane
// dark, and "automatic" follows no desktop here, so it draws light.
TEST_F(Screenshot, TheStoredAppearanceReachesTheWindow) {
  const auto codeGround = [this](const std::string& appearance) {
    std::filesystem::remove_all(folder_ / "config");
    std::filesystem::create_directories(folder_ / "config" / "tavlo");
    std::ofstream(folder_ / "config" / "tavlo" / "defaults.json")
        << "{\"tavlo.appearance\":\"" << appearance << "\"}";
    const std::string picture = (folder_ / (appearance + ".png")).string();
    EXPECT_EQ(run("--screenshot " + picture + " " + game_), 0) << errors();
    const auto shown = tavlo_render::png::read(picture);
    if (!shown.has_value()) return -1;
    // An empty stretch of the code pane, right of a short line of the script.
    const std::size_t at = (static_cast<std::size_t>(552) * shown->width + 700) * 4;
    return (shown->bytes[at] + shown->bytes[at + 1] + shown->bytes[at + 2]) / 3;
  };
  EXPECT_LT(codeGround("dark"), 0x60);
  EXPECT_GT(codeGround("automatic"), 0xC0);
}

TEST_F(Screenshot, AccessWritesTheWindowsTreeBesideThePicture) {
  const std::string tree = (folder_ / "access.txt").string();
  const std::string picture = (folder_ / "window.png").string();
  ASSERT_EQ(run("--access " + tree + " --screenshot " + picture + " " + game_), 0) << errors();
  std::ifstream in(tree);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto has = [&](const std::string& start, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      const std::string trimmed = line.substr(line.find_first_not_of(' '));
      return trimmed.starts_with(start) && line.find(part) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("toolbar ", "frame=")) << "no toolbar in\n" << tree;
  EXPECT_TRUE(has("button \"Run\"", "id=run.run")) << "no Run button";
  EXPECT_TRUE(has("group \"Code\"", "id=code.text")) << "no code pane's document";
  EXPECT_EQ(errors().find("the menu bar differs"), std::string::npos) << errors();
}

}  // namespace
