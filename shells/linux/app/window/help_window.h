// The help window: the core's help view on its own (pages, search results and
// read-mes), one for the program, reused by every request for help. Its keys
// reach a small set of application commands and the three that open the
// product's web site; its frame is kept in the user defaults between openings.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/app_windows.h"
#include "shells/linux/app/window/help_site.h"
#include "shells/linux/app/window/pane_window.h"

namespace tavlo_host {
class MainLoop;
class UserDefaults;
}

namespace tavlo_app {

inline constexpr int kHelpWidth = 860;
inline constexpr int kHelpHeight = 620;
inline constexpr int kHelpMinimumWidth = 420;
inline constexpr int kHelpMinimumHeight = 400;
// The user default that keeps the help window's frame as "x y w h".
inline constexpr const char* kHelpFrameKey = "TavloHelp";
// The open kind of a web link.
inline constexpr std::uint32_t kOpenWebLink = 5;

// Whether the help and settings windows enable a command.
bool helpWindowEnables(const std::string& command);

// A saved "x y w h" frame, when it is four whole numbers with a positive size.
std::optional<SDL_Rect> parseFrame(const std::string& text);
std::string frameText(const SDL_Rect& frame);
// Whether a frame meets one of the connected displays.
bool onADisplay(const SDL_Rect& frame);
// The frame kept under `key`, when there is one on a connected display (a
// frame left on a display that is gone would open out of sight); the window
// stays where it opened otherwise.
void restoreFrame(SDL_Window* window, tavlo_host::UserDefaults* defaults, const char* key);
// The window's frame kept under `key`.
void keepFrame(SDL_Window* window, tavlo_host::UserDefaults* defaults, const char* key);

class HelpWindow {
 public:
  // What the window asks of the program.
  struct Actions {
    std::function<void(const std::string& link)> openLink;
    std::function<void(SDL_Window* window)> beep;
    // Opens the settings window, at a section ("" for none).
    std::function<void(const std::string& section)> openSettings;
    std::function<void()> quit;
    // The window closed (the application ends when no window of it shows).
    std::function<void()> closed;
  };

  HelpWindow(tavlo_gpu::WindowSystem& system, AppWindows& windows, tavlo_host::MainLoop& loop,
             std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_host::UserDefaults* defaults, Actions actions,
             std::optional<std::string> helpFolder)
      : system_(system), windows_(windows), loop_(loop), fonts_(std::move(fonts)), defaults_(defaults),
        actions_(std::move(actions)), helpFolder_(std::move(helpFolder)) {}
  ~HelpWindow();
  HelpWindow(const HelpWindow&) = delete;
  HelpWindow& operator=(const HelpWindow&) = delete;

  // Opens the window, or reuses the open one, at a help target (a page, "search:" and a query, a read-me).
  bool show(const std::string& target);
  // Keeps the frame and closes the window; the next `show` makes a new one.
  void close();
  void performCommand(const std::string& command);
  bool validateCommand(const std::string& command) const;
  // Opens the site's page of a help command in the interface's locale; false when it has none.
  bool openHelpSite(const std::string& command);
  // The title again, in the interface's language now.
  void retitle();

  PaneWindow* window() { return window_.get(); }

 private:
  tavlo_gpu::WindowSystem& system_;
  AppWindows& windows_;
  tavlo_host::MainLoop& loop_;
  std::shared_ptr<tavlo_render::FontSet> fonts_;
  tavlo_host::UserDefaults* defaults_;
  Actions actions_;
  std::optional<std::string> helpFolder_;
  std::unique_ptr<PaneWindow> window_;
};

}  // namespace tavlo_app
