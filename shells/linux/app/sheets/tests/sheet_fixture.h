// Sheets on the group's Xvfb over a project window of a small project: the
// sheets' surroundings with the desktop answered by the test (choosers answer
// from a list, the clipboard, links, beeps and alerts are recorded), presses
// on a view's named target made with xdotool, and the loop's polling timers
// stepped by hand.
#pragma once

#include <SDL2/SDL_syswm.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/app/sheets/sheet_context.h"
#include "shells/linux/app/sheets/sheet_window.h"
#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/render/png_file.h"
#include "test-support/zip_writer.h"

namespace tavlo_sheets_test {

class SheetTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    fonts = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
    tavlo_sheets::SheetDesktop desktop;
    desktop.savePanel = [this](SDL_Window*, const std::string& name, const std::vector<std::string>& extensions,
                               tavlo_sheets::Chosen chosen) {
      suggested.push_back(name);
      offered = extensions;
      chosen(nextAnswer());
    };
    desktop.openPanel = [this](SDL_Window*, const std::vector<std::string>& extensions,
                               tavlo_sheets::Chosen chosen) {
      offered = extensions;
      chosen(nextAnswer());
    };
    desktop.copyText = [this](const std::string& text) { copied.push_back(text); };
    desktop.openLink = [this](const std::string& link) { opened.push_back(link); };
    desktop.beep = [this](SDL_Window*) { ++beeps; };
    desktop.alert = [this](SDL_Window*, const std::string& message) { alerts.push_back(message); };
    context = std::make_unique<tavlo_sheets::SheetContext>(*system, *windows, loop, fonts, std::move(desktop));
  }
  void TearDown() override {
    // Sheets let go once the loop runs the task that frees them: before their surroundings go.
    loop.advance(0);
    for (auto& window : projects) windows->remove(window.get());
    projects.clear();
    context.reset();
    DisplayTest::TearDown();
  }

  // A session of a project titled `title` with one script.
  std::shared_ptr<tavlo_host::HostSession> project(const std::string& title) {
    const auto archive = tavlo_test::ZipWriter()
                             .add("settings.tavloproj", "{\"title\": \"" + title + "\"}")
                             .add("main.py", "def start():\n    pass\n")
                             .finish();
    return tavlo_host::HostSession::create(archive, std::nullopt, title, nullptr, loop);
  }
  // A shown project window over the session, `height` points high.
  tavlo_app::ProjectWindow* projectWindow(std::shared_ptr<tavlo_host::HostSession> session, int height = 800) {
    std::string error;
    auto window = tavlo_app::ProjectWindow::open(*system, std::move(session), error);
    EXPECT_NE(window, nullptr) << error;
    if (window == nullptr) return nullptr;
    SDL_SetWindowSize(window->port().window(), tavlo_app::kProjectWindowWidth, height);
    windows->add(window.get());
    projects.push_back(std::move(window));
    return projects.back().get();
  }
  static tavlo_sheets::SheetParent parentOf(tavlo_app::ProjectWindow* window) {
    return {window, &window->port()};
  }
  static int heightOf(SDL_Window* window) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return height;
  }
  static std::string xWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return "";
    return std::to_string(info.info.x11.window);
  }

  // Clicks the middle of the view's target named `key` with xdotool, once the
  // window is drawn and mapped; false when the view has no such target.
  bool click(tavlo_sheets::SheetWindow& sheet, const std::string& key) {
    if (!pumpUntil([&] { return !sheet.pane().unshownFrame; })) return false;
    TVUViewHandle* view = sheet.view();
    tvu_view_access_build(view);
    for (std::uint32_t index = 0; index < tvu_view_access_count(view); ++index) {
      TVUAccessNode node{};
      if (!tvu_view_access_node(view, index, &node) || node.key == nullptr || key != node.key) continue;
      const int x = static_cast<int>(std::lround(node.x + node.w / 2));
      const int y = static_cast<int>(std::lround(node.y + node.h / 2));
      const std::string target = xWindow(sheet.sdlWindow());
      return xdotool("mousemove --sync --window " + target + " " + std::to_string(x) + " " + std::to_string(y) +
                     " click 1");
    }
    return false;
  }
  // Runs the sheets' timers for one poll, with the windows' events and frames.
  void poll() {
    loop.advance(tavlo_sheets::kSheetPoll);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) windows->route(event);
    windows->tick();
  }
  bool pollUntil(const std::function<bool()>& done) {
    return pumpUntil([&] {
      loop.advance(tavlo_sheets::kSheetPoll);
      return done();
    });
  }
  std::optional<std::string> nextAnswer() {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string scratch(const std::string& name) const { return path(name); }
  // Pictures outlive the test's scratch folder, for a person to look at.
  static std::string pictureFile(const std::string& name) {
    const char* base = std::getenv("TEST_TMPDIR");
    const auto folder = std::filesystem::path(base != nullptr ? base : "/tmp") / "sheet-pictures";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
  }

  // The parent's last frame with the sheet's laid over it where it stands, as a PNG.
  void picture(tavlo_app::ProjectWindow& parent, tavlo_sheets::SheetWindow& sheet, const std::string& file) {
    tavlo_render::Picture under;
    tavlo_render::Picture over;
    parent.port().beforePresent = [&](int width, int height) {
      under = {system->device().readPixels(tavlo_gpu::kNoHandle, width, height), width, height};
    };
    sheet.window().port().beforePresent = [&](int width, int height) {
      over = {system->device().readPixels(tavlo_gpu::kNoHandle, width, height), width, height};
    };
    parent.view().forceFrame = true;
    sheet.pane().unshownFrame = true;
    ASSERT_TRUE(pumpUntil([&] { return !under.bytes.empty() && !over.bytes.empty(); }));
    parent.port().beforePresent = nullptr;
    sheet.window().port().beforePresent = nullptr;
    int px = 0, py = 0, sx = 0, sy = 0;
    SDL_GetWindowPosition(parent.port().window(), &px, &py);
    SDL_GetWindowPosition(sheet.sdlWindow(), &sx, &sy);
    for (int y = 0; y < over.height; ++y) {
      for (int x = 0; x < over.width; ++x) {
        const int ux = x + sx - px;
        const int uy = y + sy - py;
        if (ux < 0 || uy < 0 || ux >= under.width || uy >= under.height) continue;
        for (int c = 0; c < 4; ++c) {
          under.bytes[(static_cast<std::size_t>(uy) * under.width + ux) * 4 + c] =
              over.bytes[(static_cast<std::size_t>(y) * over.width + x) * 4 + c];
        }
      }
    }
    ASSERT_TRUE(tavlo_render::png::write(under.bytes, under.width, under.height, file));
  }

  std::shared_ptr<tavlo_render::FontSet> fonts;
  std::unique_ptr<tavlo_sheets::SheetContext> context;
  std::vector<std::unique_ptr<tavlo_app::ProjectWindow>> projects;
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> suggested;
  std::vector<std::string> offered;
  std::vector<std::string> copied;
  std::vector<std::string> opened;
  std::vector<std::string> alerts;
  int beeps = 0;
};

}  // namespace tavlo_sheets_test
