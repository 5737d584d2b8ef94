// The application in this process on the group's Xvfb, its alerts scripted
// and written to a text: the demo game as "Game.tavlo" and "Other.tavlo" in a
// scratch folder, the application's places there too, and a manual clock.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/window/sdl_window_port.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/tests/host_scratch.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/render/png_file.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace tavlo_program_test {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

// A log that hands each line to `heard` as it is written: a test looks at the
// disk while a question waits.
class HeardLog : public std::streambuf {
 public:
  explicit HeardLog(std::function<void(const std::string&)> heard) : heard_(std::move(heard)) {}
  const std::string& text() const { return text_; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    text_ += static_cast<char>(c);
    if (c != '\n') {
      line_ += static_cast<char>(c);
    } else {
      heard_(line_);
      line_.clear();
    }
    return c;
  }

 private:
  std::function<void(const std::string&)> heard_;
  std::string text_;
  std::string line_;
};

class Application : public tavlo_host_test::HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    system_ = tavlo_gpu::WindowSystem::create(error);
    ASSERT_NE(system_, nullptr) << error;
    tavlo_gpu::pinDriverLibraries();
    auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    for (const char* name : {"Game.tavlo", "Other.tavlo"}) {
      std::ofstream(path(name), std::ios::binary)
          .write(reinterpret_cast<const char*>(archive->data()), static_cast<std::streamsize>(archive->size()));
    }
    places_.home = path("home");
    places_.configHome = path("config");
    places_.dataHome = path("data");
    places_.documents = path("home/Documents");
    defaults_ = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop_);
    shellPlaces_ = std::make_unique<tavlo_host::ShellPlaces>(places_, false, *defaults_);
  }
  void TearDown() override {
    app_.reset();
    services_.reset();
    shellPlaces_.reset();
    defaults_.reset();
    system_.reset();
    unsetenv("SDL_AUDIODRIVER");
    HostScratch::TearDown();
  }

  // The application, its alerts answered from `answers` in turn and written to `said_`.
  AppDelegate& start(const std::string& answers = "") {
    put(path("answers"), answers);
    services_ = std::make_unique<tavlo_program::DesktopServices>(path("answers"), said_);
    app_ = std::make_unique<AppDelegate>(loop_, *system_, *services_, *defaults_, *shellPlaces_, places_.dataHome);
    app_->quitLoop = [this] { ++quits_; };
    return *app_;
  }
  // The application, its alerts answered from `answers` and written to `log`.
  AppDelegate& startHeard(const std::string& answers, HeardLog& log) {
    put(path("answers"), answers);
    heardStream_ = std::make_unique<std::ostream>(&log);
    services_ = std::make_unique<tavlo_program::DesktopServices>(path("answers"), *heardStream_);
    app_ = std::make_unique<AppDelegate>(loop_, *system_, *services_, *defaults_, *shellPlaces_, places_.dataHome);
    app_->quitLoop = [this] { ++quits_; };
    return *app_;
  }
  // The lines of alerts said so far.
  std::vector<std::string> alerts() const {
    std::vector<std::string> lines;
    std::istringstream in(said_.str());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("tavlo scripted: alert", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The demo game as a project folder called `name`.
  void folderProject(const std::string& name) {
    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    for (const auto& [file, data] : *files) {
      std::filesystem::create_directories(std::filesystem::path(path(name + "/" + file)).parent_path());
      std::ofstream(path(name + "/" + file), std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
  }
  // Pumps events into the application's windows, as its loop does, until
  // `done` answers true; false when half a minute passes first.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_MOUSEBUTTONUP) ++buttonReleases_;
        app_->windows().route(event);
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                              event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
          app_->focusChanged();
        }
      }
      loop_.advance(0);
      app_->windows().tick();
      if (done()) return true;
      SDL_WaitEventTimeout(nullptr, 5);
    }
    return false;
  }
  // Takes in the writes the windows have under way in the background, each
  // waited for (half a minute at most) as the window's loop would take it in
  // a moment later; false when one never came back.
  bool settleBackgroundWrites() {
    for (const auto& window : app_->projects()) {
      while (window->session().writingInBackground()) {
        if (!loop_.waitForPost(30)) return false;
        loop_.advance(0);
      }
    }
    return true;
  }
  // One tick of the windows' timer, with what it started in the background taken in.
  void tick() {
    loop_.advance(tavlo_program::kWindowTickInterval);
    EXPECT_TRUE(settleBackgroundWrites()) << "a background write never came back";
  }
  // Ticks, at most `seconds` of the loop's time, until `done` answers true.
  bool tickUntil(const std::function<bool()>& done, double seconds) {
    for (double waited = 0; !done(); waited += tavlo_program::kWindowTickInterval) {
      if (waited >= seconds) return false;
      tick();
    }
    return true;
  }
  // The window's next drawn frame as a PNG at `file`, for a person to look at,
  // its RGBA bytes in `shown` when given; `draw` asks for that frame. False when
  // no frame came or it cannot be written.
  bool picture(tavlo_app::SdlWindowPort& port, const std::function<void()>& draw, const std::string& file,
               std::vector<std::uint8_t>* shown = nullptr) {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    port.beforePresent = [&](int w, int h) {
      pixels = system_->device().readPixels(tavlo_gpu::kNoHandle, w, h);
      width = w;
      height = h;
    };
    draw();
    const bool drawn = pumpUntil([&] { return !pixels.empty(); });
    port.beforePresent = nullptr;
    if (shown != nullptr) *shown = pixels;
    return drawn && tavlo_render::png::write(pixels, width, height, file);
  }
  // Where the tests' pictures go: beside the scratch folders, kept after the run.
  static std::string pictureFile(const std::string& name) {
    const char* base = std::getenv("TEST_TMPDIR");
    return (std::filesystem::path(base != nullptr ? base : "/tmp") / name).string();
  }

  // An edit waiting to be written, whose write cannot happen: the atomic
  // write's temporary name is taken by a folder.
  void editUnwritable(AppWindowController& controller, const std::string& archive) {
    const std::string text = "# edited\n";
    controller.session().setFile("main.py", bytes(text));
    std::filesystem::create_directories(archive + ".saving");
  }

  // Mouse buttons let go in any of the application's windows, as pumped: a
  // click sent through the X server has arrived once this moves.
  int buttonReleases_ = 0;
  tavlo_host::ManualLoop loop_;
  std::unique_ptr<tavlo_gpu::WindowSystem> system_;
  tavlo_host::XdgPlaces places_;
  std::unique_ptr<tavlo_host::UserDefaults> defaults_;
  std::unique_ptr<tavlo_host::ShellPlaces> shellPlaces_;
  std::ostringstream said_;
  std::unique_ptr<tavlo_program::DesktopServices> services_;
  std::unique_ptr<AppDelegate> app_;
  int quits_ = 0;
  std::unique_ptr<std::ostream> heardStream_;
};

}  // namespace tavlo_program_test
