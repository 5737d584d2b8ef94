// One project window on Xvfb for a test to drive: its X window for xdotool,
// and each frame it presents kept, so a test can write the window as shown.
#pragma once

#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/render/png_file.h"

namespace tavlo_app_test {

class ProjectWindowTest : public DisplayTest {
 protected:
  void TearDown() override {
    if (window != nullptr) windows->remove(window.get());
    window.reset();
    DisplayTest::TearDown();
  }
  // Opens the session's window and waits for its first frame.
  void openWindow(const std::shared_ptr<tavlo_host::HostSession>& session) {
    ASSERT_NE(session, nullptr);
    std::string error;
    window = tavlo_app::ProjectWindow::open(*system, session, error);
    ASSERT_NE(window, nullptr) << error;
    windows->add(window.get());
    window->port().beforePresent = [this](int width, int height) {
      shown.bytes = system->device().readPixels(tavlo_gpu::kNoHandle, width, height);
      shown.width = width;
      shown.height = height;
      ++presented;
    };
    ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  }
  std::string xWindow() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->port().window(), &info) != SDL_TRUE) return "";
    return std::to_string(info.info.x11.window);
  }
  void focusWindow() {
    ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow()));
    ASSERT_TRUE(pumpUntil([this] { return window->port().focused(); })) << "the window never took focus";
  }
  // Waits for a frame drawn after now, then writes it beside the scratch folder.
  void picture(const std::string& name) {
    const int before = presented;
    window->view().forceFrame = true;
    ASSERT_TRUE(pumpUntil([&] { return presented > before; }));
    ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, path("../" + name)));
  }

  std::unique_ptr<tavlo_app::ProjectWindow> window;
  tavlo_render::Picture shown;
  int presented = 0;
};

}  // namespace tavlo_app_test
