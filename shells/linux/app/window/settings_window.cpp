/*
 * Opens, feeds and closes the settings window, and carries out what the person asks for in it.
 * `show` builds the pane, hands its view the starting values and starts a repeating timer, whose
 * `step` drains the view's action queue and refreshes the update values. The pane's commands and
 * its close request are posted to the main loop instead of run in place, because `close` frees the
 * pane and its view. Work that belongs to the rest of the program goes out through the optional
 * `actions_` callbacks.
 */
#include "shells/linux/app/window/settings_window.h"

#include <cmath>
#include <filesystem>

#include "editor/capi/tvu.h"
#include "platform/files/file_url.h"
#include "shells/linux/app/window/help_window.h"
#include "shells/linux/host/host_build.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/updates.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_app {
namespace {

// The kinds of the view's queued actions.
enum SettingsActionKind : std::uint32_t { kCloseSettings = 1, kPerform = 2, kOpenAddress = 3, kSectionShown = 4 };

// What follows one of these prefixes is the command's argument: "ai.forget:Desk" asks to forget
// "Desk".
constexpr const char* kForgetPrefix = "ai.forget:";
constexpr const char* kSearchPrefix = "help.search:";

}  // namespace

bool HostSettingsUpdater::available() const { return updates_.available(); }
bool HostSettingsUpdater::automaticallyChecks() const { return updates_.automaticallyChecks(); }
void HostSettingsUpdater::setAutomaticallyChecks(bool on) { updates_.setAutomaticallyChecks(on); }
std::optional<double> HostSettingsUpdater::lastCheck() const { return updates_.lastCheck(); }
bool HostSettingsUpdater::checking() const { return updates_.checking(); }
void HostSettingsUpdater::checkForUpdates() { updates_.checkForUpdates(); }

std::array<std::string, 3> updateValues(const SettingsUpdater& updater) {
  if (!updater.available()) return {"", "0", "0"};
  const auto last = updater.lastCheck();
  // Fractions are floored off: 1700000000.9 becomes "1700000000".
  const std::string checked =
      last.has_value() ? std::to_string(static_cast<long long>(std::floor(*last))) : "0";
  return {updater.automaticallyChecks() ? "on" : "off", checked, updater.checking() ? "1" : "0"};
}

SettingsWindow::SettingsWindow(tavlo_gpu::WindowSystem& system, AppWindows& windows, tavlo_host::MainLoop& loop,
                               std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_host::UserDefaults* defaults,
                               SettingsUpdater& updater, Actions actions)
    : system_(system), windows_(windows), loop_(loop), fonts_(std::move(fonts)), defaults_(defaults),
      updater_(updater), actions_(std::move(actions)) {}

// Unlike `close`, this neither keeps the frame nor runs `closed`. `windows_` was given a raw
// pointer to the pane, so the pane is taken off it before being destroyed.
SettingsWindow::~SettingsWindow() {
  loop_.cancel(timer_);
  if (window_ != nullptr) windows_.remove(window_.get());
}

SDL_Window* SettingsWindow::sdlWindow() { return window_ != nullptr ? window_->port().window() : nullptr; }

bool SettingsWindow::show(const std::string& section) {
  if (window_ == nullptr) {
    std::string error;
    window_ = PaneWindow::open(system_, TVU_VIEW_APP_SETTINGS, fonts_, tvu_words("Settings"), kHelpWidth, kHelpHeight,
                               nullptr, nullptr, error, SheetResize{kHelpMinimumWidth, kHelpMinimumHeight});
    if (window_ == nullptr) return false;
    restoreFrame(window_->port().window(), defaults_, kSettingsFrameKey);
    // Comes after the frame is restored, since the restored place may be on a display with another
    // scale.
    window_->view().updateScale();
    PaneView& pane = window_->view();
    pane.validateCommand = [this](const std::string& command) { return validateCommand(command); };
    pane.performCommand = [this](const std::string& command) {
      // Out of the key that asked: closing frees the window.
      loop_.post([this, command] { performCommand(command); });
    };
    window_->onClose = [this] { loop_.post([this] { close(); }); };
    windows_.add(window_.get());

    TVUViewHandle* view = pane.view();
    tvu_app_settings_set_info(view, "version", tavlo_host::HostBuild::version().c_str());
    pushAssistantInfo();
    if (actions_.projectsFolderText) pushProjectsFolder(actions_.projectsFolderText());
    // Forced because `lastUpdates_` survives `close`: values equal to those the previous view got
    // would otherwise be skipped, and the new view would have none.
    pushUpdateInfo(true);
    // A fresh token for each opening. A listener from an earlier opening finds its own token
    // expired even when a window is open again, so the current listener alone pushes a change.
    alive_ = std::make_shared<bool>(true);
    if (actions_.watchAssistant) {
      actions_.watchAssistant([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) pushAssistantInfo();
      });
    }
    const auto stored = defaults_ != nullptr ? defaults_->text(kSettingsSectionKey) : std::nullopt;
    tvu_app_settings_show(view, stored.value_or(kFirstSettingsSection).c_str());
    ticks_ = 0;
    timer_ = loop_.every(kSettingsActionInterval, [this] { step(); });
  }
  // Comes after the stored section is shown, so a section the caller names wins.
  if (!section.empty()) tvu_app_settings_show(window_->view().view(), section.c_str());
  window_->view().shown();
  SDL_ShowWindow(window_->port().window());
  SDL_RaiseWindow(window_->port().window());
  window_->view().setFocused(true);
  return true;
}

// The order matters: the frame is read while the SDL window still exists, and the pane leaves
// `windows_` before it is freed. `closed` runs last, when `window_` is already null. A second call
// returns at once and does not run `closed` again.
void SettingsWindow::close() {
  if (window_ == nullptr) return;
  loop_.cancel(timer_);
  timer_ = 0;
  alive_.reset();
  keepFrame(window_->port().window(), defaults_, kSettingsFrameKey);
  windows_.remove(window_.get());
  window_.reset();
  if (actions_.closed) actions_.closed();
}

void SettingsWindow::retitle() {
  if (window_ != nullptr) SDL_SetWindowTitle(window_->port().window(), tvu_words("Settings"));
}

void SettingsWindow::step() {
  drainActions();
  if (window_ == nullptr) return;
  ++ticks_;
  // `ticks_` starts at 0 and is raised first, so the first look comes at step 30, about a second
  // after opening; `show` has already pushed the values by then.
  if (ticks_ % kSettingsUpdateSteps == 0) pushUpdateInfo(false);
}

void SettingsWindow::drainActions() {
  TVUAppSettingsAction action{};
  // Each action may close the window, which frees the view.
  while (window_ != nullptr && tvu_app_settings_next_action(window_->view().view(), &action)) {
    // Copied before acting, because the action may free the view the text came from; a null text
    // becomes "".
    const std::string text = action.text != nullptr ? action.text : "";
    switch (action.kind) {
      case kCloseSettings:
        close();
        break;
      case kPerform:
        performAction(text);
        break;
      case kOpenAddress:
        if (text.find(':') != std::string::npos && actions_.openLink) actions_.openLink(text);
        break;
      case kSectionShown:
        if (defaults_ != nullptr) defaults_->set(kSettingsSectionKey, text);
        break;
      default:
        break;
    }
  }
}

// Tests run from the specific to the general: "ai.new-token" and "ai.forget:" must precede the
// plain "ai." test, or they would be taken for requests for a client's setup text. A command no
// branch knows is offered to the frontmost project window; the log and the bell follow if that
// fails.
void SettingsWindow::performAction(const std::string& command) {
  if (command == "ai.new-token") {
    if (actions_.newToken) actions_.newToken();
  } else if (command.starts_with(kForgetPrefix)) {
    if (actions_.forgetAllowed) actions_.forgetAllowed(command.substr(std::string(kForgetPrefix).size()));
  } else if (command.starts_with("ai.")) {
    const auto text = actions_.clientSetupText ? actions_.clientSetupText(command) : std::nullopt;
    if (text.has_value() && actions_.copyText) actions_.copyText(*text);
  } else if (command.starts_with("updates.")) {
    if (!updater_.available()) return;
    if (command == "updates.auto:on" || command == "updates.auto:off") {
      updater_.setAutomaticallyChecks(command == "updates.auto:on");
    } else if (command == "updates.check-now" && !updater_.checking()) {
      updater_.checkForUpdates();
    }
    // Forced so the view is told the updater's actual state even when it did not change, for
    // example when a new setting did not take.
    pushUpdateInfo(true);
  } else if (command == "app.show-projects-folder") {
    showProjectsFolder();
  } else if (command.starts_with(kSearchPrefix)) {
    searchHelp(command.substr(std::string(kSearchPrefix).size()));
  } else if (command == "account.sign-in") {
    if (actions_.signIn && window_ != nullptr) {
      actions_.signIn(*window_);
    } else if (actions_.beep) {
      actions_.beep(sdlWindow());
    }
  } else if (!actions_.performInProject || !actions_.performInProject(command)) {
    if (actions_.log) actions_.log("Tavlo shell: " + command + " from Settings, with no project open");
    if (actions_.beep) actions_.beep(sdlWindow());
  }
}

void SettingsWindow::showProjectsFolder() {
  if (!actions_.projectsFolder) return;
  const std::string folder = actions_.projectsFolder();
  // A folder that cannot be made is still handed to the file manager, which says why it cannot show it.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  if (actions_.openLink) actions_.openLink(tavlo_files::fileURL(folder));
}

// An open project window gets the query first. Otherwise the help window is shown at a target:
// "grid" becomes "search:grid".
void SettingsWindow::searchHelp(const std::string& query) {
  if (actions_.searchInProject && actions_.searchInProject(query)) return;
  if (actions_.showHelp) actions_.showHelp("search:" + query);
}

void SettingsWindow::pushAssistantInfo() {
  if (window_ == nullptr) return;
  const AssistantValues values = actions_.assistant ? actions_.assistant() : AssistantValues{"off", "", ""};
  TVUViewHandle* view = window_->view().view();
  tvu_app_settings_set_info(view, "ai-status", values.status.c_str());
  tvu_app_settings_set_info(view, "ai-address", values.address.c_str());
  tvu_app_settings_set_info(view, "ai-allowed", values.allowed.c_str());
}

// With no window open the text is dropped; `show` asks `projectsFolderText` again when it builds
// the next one.
void SettingsWindow::pushProjectsFolder(const std::string& placeText) {
  if (window_ != nullptr) tvu_app_settings_set_info(window_->view().view(), "projects-folder", placeText.c_str());
}

void SettingsWindow::pushUpdateInfo(bool force) {
  if (window_ == nullptr) return;
  const auto values = updateValues(updater_);
  // An empty `lastUpdates_` is unequal to any values, so a first unforced call gets through too.
  if (!force && lastUpdates_ == values) return;
  lastUpdates_ = values;
  TVUViewHandle* view = window_->view().view();
  tvu_app_settings_set_info(view, "updates-auto", values[0].c_str());
  tvu_app_settings_set_info(view, "updates-checked", values[1].c_str());
  tvu_app_settings_set_info(view, "updates-checking", values[2].c_str());
}

bool SettingsWindow::validateCommand(const std::string& command) const {
  // The language is fixed because just the existence of an address matters here; `performCommand`
  // looks up the one to open.
  if (command.starts_with("help.")) return helpSiteURL(command, "en").has_value();
  return helpWindowEnables(command);
}

// The pane's commands arrive here through the main loop, so the window may have closed in between:
// minimising tests for it, and the bell may get a null window. "app.settings" passes "" and keeps
// the current section, while "app.about" moves to "about".
void SettingsWindow::performCommand(const std::string& command) {
  if (command == "window.close") {
    close();
  } else if (command == "app.settings" || command == "app.about") {
    show(command == "app.about" ? "about" : "");
  } else if (command == "app.quit") {
    if (actions_.quit) actions_.quit();
  } else if (command == "app.hide") {
    if (window_ != nullptr) SDL_MinimizeWindow(window_->port().window());
  } else {
    const auto address = helpSiteURLNow(command);
    // A command with no help address, or with no callback to open it, ends in the bell.
    if (address.has_value() && actions_.openLink) {
      actions_.openLink(*address);
    } else if (actions_.beep) {
      actions_.beep(sdlWindow());
    }
  }
}

}  // namespace tavlo_app
