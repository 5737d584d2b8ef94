// What every sheet of the program shares: the window system and the windows'
// tick, the main loop its timers run on, the interface fonts, the desktop's
// services and the HTTP client that shares and pack fetches use. The program
// makes one and keeps it while any sheet is open.
#pragma once

#include <memory>
#include <vector>

#include "platform/gpu/window_system.h"
#include "platform/http/http_session.h"
#include "shells/linux/app/sheets/sheet_desktop.h"
#include "shells/linux/app/window/app_windows.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/render/font_set.h"

namespace tavlo_sheets {

class SheetWindow;
class SignInSheet;

// Sheets poll their views this often.
inline constexpr double kSheetPoll = 1.0 / 30.0;

struct SheetContext {
  SheetContext(tavlo_gpu::WindowSystem& system, tavlo_app::AppWindows& windows, tavlo_host::MainLoop& loop,
               std::shared_ptr<tavlo_render::FontSet> fonts, SheetDesktop desktop)
      : system(system), windows(windows), loop(loop), fonts(std::move(fonts)), desktop(std::move(desktop)) {}

  // Whether a window is still among the program's windows.
  bool alive(const tavlo_app::ShellWindow* window) const;
  // A window is about to be freed: the sheets on it forget it.
  void windowClosing(const tavlo_app::ShellWindow* window);

  tavlo_gpu::WindowSystem& system;
  tavlo_app::AppWindows& windows;
  tavlo_host::MainLoop& loop;
  std::shared_ptr<tavlo_render::FontSet> fonts;
  SheetDesktop desktop;
  // The process's HTTP client, unless one was given.
  tavlo_http::Session& http();
  std::shared_ptr<tavlo_http::Session> httpSession;
  // Runs a task on the main loop: where the HTTP client hands its answers.
  tavlo_http::Poster post = [this](std::function<void()> task) { loop.post(std::move(task)); };
  // The sheet windows open now, kept by SheetWindow itself.
  std::vector<SheetWindow*> open;
  // The sign-in sheet while it is shown: one for the program.
  std::shared_ptr<SignInSheet> signIn;
};

}  // namespace tavlo_sheets
