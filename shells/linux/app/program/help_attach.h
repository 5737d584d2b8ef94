// The help and settings windows joined to the application: the project and
// home windows' "app.settings" and "app.about" open Settings; the settings
// window's commands reach the project window nearest the front, its help
// searches too (or the help window when none is open); both windows are
// re-titled when the interface language changes and let the application end
// when they were the last window showing.
#pragma once

#include <memory>
#include <string>

#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/sheets/sheet_context.h"
#include "shells/linux/app/window/help_window.h"
#include "shells/linux/app/window/settings_window.h"

namespace tavlo_mcp {
class McpLiveHost;
}

namespace tavlo_app {
struct HomeServices;
}

namespace tavlo_program {

class HelpAttachment {
 public:
  // `home` is the home window's services, whose settings request it takes
  // over (none without a home window). With `keepTitles` the windows keep
  // their titles when the language changes. `sheets` puts the sign-in sheet
  // over the settings window (without them it beeps). Null after logging why
  // the windows' fonts cannot be made.
  static std::unique_ptr<HelpAttachment> attach(AppDelegate& app, tavlo_mcp::McpLiveHost& live,
                                                tavlo_app::HomeServices* home, bool keepTitles,
                                                std::shared_ptr<tavlo_sheets::SheetContext> sheets = nullptr);
  ~HelpAttachment();
  HelpAttachment(const HelpAttachment&) = delete;
  HelpAttachment& operator=(const HelpAttachment&) = delete;

  tavlo_app::HelpWindow& help() { return *help_; }
  tavlo_app::SettingsWindow& settings() { return *settings_; }

 private:
  HelpAttachment(AppDelegate& app, tavlo_mcp::McpLiveHost& live) : app_(app), live_(live) {}
  tavlo_app::SettingsWindow::Actions settingsActions();
  // The project window nearest the front, brought to the front; null when none is open.
  AppWindowController* frontProject();

  AppDelegate& app_;
  tavlo_mcp::McpLiveHost& live_;
  tavlo_app::HomeServices* home_ = nullptr;
  std::shared_ptr<tavlo_sheets::SheetContext> sheets_;
  std::unique_ptr<tavlo_app::HostSettingsUpdater> updater_;
  std::unique_ptr<tavlo_app::HelpWindow> help_;
  std::unique_ptr<tavlo_app::SettingsWindow> settings_;
  // The application's hooks hold this weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
