// Real windows on the group's Xvfb: the window system, the arena sample's
// session, the process's windows with their tick, and xdotool to type and click
// as a person would. Every wait pumps SDL's events and ticks the windows until
// what it waits for happens, bounded by a deadline.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/app_windows.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "shells/linux/render/renderer.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace tavlo_app_test {

// Long enough for llvmpipe under the sanitizers on a loaded 2-core machine (a second
// of a running game drawn in the editor took over 30 s there); a wait ends as soon as
// it is met.
constexpr double kDeadlineSeconds = 120;

class DisplayTest : public tavlo_host_test::ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // As in the renderer's window tests: llvmpipe's threads upset the leak checker at exit.
    setenv("LP_NUM_THREADS", "0", 1);
    std::string error;
    system = tavlo_gpu::WindowSystem::create(error);
    ASSERT_NE(system, nullptr) << error;
    tavlo_gpu::pinDriverLibraries();
    windows = std::make_unique<tavlo_app::AppWindows>(loop);
  }
  void TearDown() override {
    windows.reset();
    system.reset();
    ResourceScratch::TearDown();
  }

  std::shared_ptr<tavlo_host::HostSession> arenaSession() {
    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    if (!files.has_value()) return nullptr;
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    if (!archive.has_value()) return nullptr;
    return tavlo_host::HostSession::create(*archive, std::nullopt, "Arena", nullptr, loop);
  }

  // Pumps events and ticks until `done` answers true; false at the deadline.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
    while (std::chrono::steady_clock::now() < end) {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) windows->route(event);
      // What the windows posted to the main loop runs as the application's loop runs it.
      loop.advance(0);
      windows->tick();
      if (done()) return true;
      // As the application's loop does: on with the next event, or the next tick when none comes.
      SDL_WaitEventTimeout(nullptr, 5);
    }
    return false;
  }
  // Runs an xdotool command line; true when it succeeded.
  static bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

  tavlo_host::ManualLoop loop;
  std::unique_ptr<tavlo_gpu::WindowSystem> system;
  std::unique_ptr<tavlo_app::AppWindows> windows;
};

}  // namespace tavlo_app_test
