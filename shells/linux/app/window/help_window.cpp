#include "shells/linux/app/window/help_window.h"

#include <cstdio>
#include <sstream>

#include "editor/capi/tvu.h"
#include "editor/prefs/maker_links.h"
#include "shells/linux/host/help_files.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_app {
std::optional<std::string> helpSiteURL(const std::string& command, const std::string& locale) {
  std::string page;
  if (command == "help.tavlo-help") {
    page = "docs";
  } else if (command == "help.reference") {
    page = "reference";
  } else if (command == "help.whats-new") {
    page = "news";
  } else {
    return std::nullopt;
  }
  std::string address = std::string(tvu::prefs::maker::kWebSite) + "/";
  if (!locale.empty() && locale != "en") address += locale + "/";
  return address + page + "/";
}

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
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&bounds, &frame)) return true;
  }
  return false;
}

HelpWindow::~HelpWindow() {
  if (window_ != nullptr) windows_.remove(window_.get());
}

bool HelpWindow::show(const std::string& target) {
  if (window_ == nullptr) {
    tavlo_host::HelpFiles::loadOnce(helpFolder_);
    std::string error;
    window_ = PaneWindow::open(system_, TVU_VIEW_HELP, fonts_, tvu_words("Help"), kHelpWidth, kHelpHeight, nullptr,
                               nullptr, error, SheetResize{kHelpMinimumWidth, kHelpMinimumHeight});
    if (window_ == nullptr) return false;
    const auto saved = defaults_ != nullptr ? defaults_->text(kHelpFrameKey) : std::nullopt;
    const auto frame = saved.has_value() ? parseFrame(*saved) : std::nullopt;
    // A frame left on a display that is gone would open out of sight.
    if (frame.has_value() && onADisplay(*frame)) {
      SDL_SetWindowPosition(window_->port().window(), frame->x, frame->y);
      SDL_SetWindowSize(window_->port().window(), frame->w, frame->h);
      window_->view().updateScale();
    }
    PaneView& pane = window_->view();
    pane.requests().onOpen = [this, &pane](const std::string& name) {
      if (pane.requests().openKind == kOpenWebLink && actions_.openLink) actions_.openLink(name);
    };
    pane.validateCommand = [this](const std::string& command) { return validateCommand(command); };
    pane.performCommand = [this](const std::string& command) {
      // Out of the key that asked: closing frees the window.
      loop_.post([this, command] { performCommand(command); });
    };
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
  SDL_Rect frame{};
  SDL_GetWindowPosition(window_->port().window(), &frame.x, &frame.y);
  SDL_GetWindowSize(window_->port().window(), &frame.w, &frame.h);
  if (defaults_ != nullptr) defaults_->set(kHelpFrameKey, frameText(frame));
  windows_.remove(window_.get());
  window_.reset();
}

bool HelpWindow::validateCommand(const std::string& command) const {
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
  const char* locale = tvu_locale();
  const auto address = helpSiteURL(command, locale != nullptr ? locale : "");
  if (!address.has_value() || !actions_.openLink) return false;
  actions_.openLink(*address);
  return true;
}

}  // namespace tavlo_app
