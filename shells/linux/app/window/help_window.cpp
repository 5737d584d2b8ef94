/*
 * Runs the help window from opening to closing, and holds the frame helpers it uses. The first
 * show builds the window, restores its saved frame and ties its pane's links and commands to the
 * program's actions; later calls only point the open view at a new target. Commands and close
 * requests from the window go through the main loop, because closing frees the window that raised
 * them. Closing saves the frame for the next opening.
 */
#include "shells/linux/app/window/help_window.h"

#include <cstdio>
#include <sstream>

#include "editor/capi/tvu.h"
#include "shells/linux/host/help_files.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_app {
bool helpWindowEnables(const std::string& command) {
  for (const char* enabled : {"window.close", "app.settings", "app.about", "app.quit", "app.hide"}) {
    if (command == enabled) return true;
  }
  return false;
}

std::optional<SDL_Rect> parseFrame(const std::string& text) {
  std::istringstream in(text);
  SDL_Rect frame{};
  if (!(in >> frame.x >> frame.y >> frame.w >> frame.h) || frame.w <= 0 || frame.h <= 0) return std::nullopt;
  std::string rest;
  // Anything after the fourth number refuses the text: "10 20 860 620 5" gives none, and so does
  // "10 20 860 620.5", which leaves ".5" unread.
  if (in >> rest) return std::nullopt;
  return frame;
}

std::string frameText(const SDL_Rect& frame) {
  return std::to_string(frame.x) + " " + std::to_string(frame.y) + " " + std::to_string(frame.w) + " " +
         std::to_string(frame.h);
}

bool onADisplay(const SDL_Rect& frame) {
  const int displays = SDL_GetNumVideoDisplays();
  for (int display = 0; display < displays; ++display) {
    SDL_Rect bounds{};
    // Any overlap is enough, so a frame that is mostly off the display still counts.
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&bounds, &frame)) return true;
  }
  return false;
}

void restoreFrame(SDL_Window* window, tavlo_host::UserDefaults* defaults, const char* key) {
  const auto saved = defaults != nullptr ? defaults->text(key) : std::nullopt;
  const auto frame = saved.has_value() ? parseFrame(*saved) : std::nullopt;
  if (!frame.has_value() || !onADisplay(*frame)) return;
  SDL_SetWindowPosition(window, frame->x, frame->y);
  SDL_SetWindowSize(window, frame->w, frame->h);
}

void keepFrame(SDL_Window* window, tavlo_host::UserDefaults* defaults, const char* key) {
  if (defaults == nullptr) return;
  SDL_Rect frame{};
  SDL_GetWindowPosition(window, &frame.x, &frame.y);
  SDL_GetWindowSize(window, &frame.w, &frame.h);
  defaults->set(key, frameText(frame));
}

HelpWindow::~HelpWindow() {
  // Only takes the window off the list, which was given its bare pointer; unlike close, this
  // neither saves the frame nor reports the closing.
  if (window_ != nullptr) windows_.remove(window_.get());
}

bool HelpWindow::show(const std::string& target) {
  if (window_ == nullptr) {
    tavlo_host::HelpFiles::loadOnce(helpFolder_);
    std::string error;
    window_ = PaneWindow::open(system_, TVU_VIEW_HELP, fonts_, tvu_words("Help"), kHelpWidth, kHelpHeight, nullptr,
                               nullptr, error, SheetResize{kHelpMinimumWidth, kHelpMinimumHeight});
    if (window_ == nullptr) return false;
    restoreFrame(window_->port().window(), defaults_, kHelpFrameKey);
    // Comes after the restore, which may have moved the window to another display.
    window_->view().updateScale();
    PaneView& pane = window_->view();
    pane.requests().onOpen = [this, &pane](const std::string& name) {
      // Other kinds of open request are ignored here.
      if (pane.requests().openKind == kOpenWebLink && actions_.openLink) actions_.openLink(name);
    };
    pane.validateCommand = [this](const std::string& command) { return validateCommand(command); };
    pane.performCommand = [this](const std::string& command) {
      // Out of the key that asked: closing frees the window.
      loop_.post([this, command] { performCommand(command); });
    };
    // Posted for the same reason as the commands. If two closes are queued, the second finds no
    // window and returns.
    window_->onClose = [this] { loop_.post([this] { close(); }); };
    windows_.add(window_.get());
  }
  tvu_help_open(window_->view().view(), target.c_str());
  window_->view().shown();
  SDL_RaiseWindow(window_->port().window());
  window_->view().setFocused(true);
  return true;
}

void HelpWindow::close() {
  if (window_ == nullptr) return;
  // The order matters: the frame is read while the SDL window still exists, and the list lets go
  // of the pointer before it is freed. The closed action runs last, when window() already gives
  // null.
  keepFrame(window_->port().window(), defaults_, kHelpFrameKey);
  windows_.remove(window_.get());
  window_.reset();
  if (actions_.closed) actions_.closed();
}

void HelpWindow::retitle() {
  if (window_ != nullptr) SDL_SetWindowTitle(window_->port().window(), tvu_words("Help"));
}

bool HelpWindow::validateCommand(const std::string& command) const {
  // Only whether the command has a page counts here, and that does not depend on the locale, so
  // "en" serves for all.
  if (command.starts_with("help.")) return helpSiteURL(command, "en").has_value();
  return helpWindowEnables(command);
}

void HelpWindow::performCommand(const std::string& command) {
  if (command == "window.close") {
    close();
  } else if (command == "app.settings" || command == "app.about") {
    if (actions_.openSettings) actions_.openSettings(command == "app.about" ? "about" : "");
  } else if (command == "app.quit") {
    if (actions_.quit) actions_.quit();
  } else if (command == "app.hide") {
    if (window_ != nullptr) SDL_MinimizeWindow(window_->port().window());
  } else if (!openHelpSite(command) && actions_.beep) {
    actions_.beep(window_ != nullptr ? window_->port().window() : nullptr);
  }
}

bool HelpWindow::openHelpSite(const std::string& command) {
  const auto address = helpSiteURLNow(command);
  if (!address.has_value() || !actions_.openLink) return false;
  actions_.openLink(*address);
  return true;
}

}  // namespace tavlo_app
