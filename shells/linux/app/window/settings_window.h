// The settings window: the core's application settings view on its own, one
// for the program. It hands the view what only the program knows (version,
// projects folder, the assistant server, updates), carries out what the view
// queues (commands, web addresses, the section shown, closing) on a 1/30 s
// timer, and keeps the last section and its frame in the user defaults.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/app_windows.h"
#include "shells/linux/app/window/pane_window.h"

namespace tavlo_host {
class MainLoop;
class UserDefaults;
class Updates;
}  // namespace tavlo_host

namespace tavlo_app {

// The user default that keeps the settings window's frame as "x y w h".
inline constexpr const char* kSettingsFrameKey = "TavloSettings";
// The user default that keeps the key of the last section shown.
inline constexpr const char* kSettingsSectionKey = "tavlo.settingsSection";
inline constexpr const char* kFirstSettingsSection = "general";
// How often the view's actions are taken.
inline constexpr double kSettingsActionInterval = 1.0 / 30.0;
// Timer steps between two looks at the update values: about a second.
inline constexpr int kSettingsUpdateSteps = 30;

// The settings window's view of the software updates.
class SettingsUpdater {
 public:
  virtual ~SettingsUpdater() = default;
  virtual bool available() const = 0;
  virtual bool automaticallyChecks() const = 0;
  virtual void setAutomaticallyChecks(bool on) = 0;
  // Seconds since 1970 of the last check; none when there was none.
  virtual std::optional<double> lastCheck() const = 0;
  virtual bool checking() const = 0;
  virtual void checkForUpdates() = 0;
};

// Over the program's one updater.
class HostSettingsUpdater final : public SettingsUpdater {
 public:
  explicit HostSettingsUpdater(tavlo_host::Updates& updates) : updates_(updates) {}
  bool available() const override;
  bool automaticallyChecks() const override;
  void setAutomaticallyChecks(bool on) override;
  std::optional<double> lastCheck() const override;
  bool checking() const override;
  void checkForUpdates() override;

 private:
  tavlo_host::Updates& updates_;
};

// "updates-auto", "updates-checked" and "updates-checking" as the view gets them:
// "on"/"off", whole seconds since 1970 or "0", "1"/"0"; "", "0", "0" when
// updates are not available.
std::array<std::string, 3> updateValues(const SettingsUpdater& updater);

// The assistant server's three values.
struct AssistantValues {
  std::string status;   // "off", "waiting", "failed" or "connected:" and the clients
  std::string address;  // while it listens, else ""
  std::string allowed;  // a client, a tab and seconds since 1970, a line each
};

class SettingsWindow {
 public:
  // What the window asks of the program; a missing one does nothing.
  struct Actions {
    std::function<void(const std::string& link)> openLink;
    std::function<void(SDL_Window* window)> beep;
    // A line for the system log.
    std::function<void(const std::string& line)> log;
    std::function<void()> quit;
    // Shows the help window at a target.
    std::function<void(const std::string& target)> showHelp;
    std::function<void(const std::string& text)> copyText;
    // The assistant server.
    std::function<AssistantValues()> assistant;
    // Adds a listener the server runs on every change; it is never removed.
    std::function<void(std::function<void()> listener)> watchAssistant;
    std::function<void()> newToken;
    std::function<void(const std::string& client)> forgetAllowed;
    std::function<std::optional<std::string>(const std::string& command)> clientSetupText;
    // Where new projects go, and how it is named for the person.
    std::function<std::string()> projectsFolder;
    std::function<std::string()> projectsFolderText;
    // The frontmost project window carries out a command (its own command
    // switch) and comes to the front; false when no project window is open.
    std::function<bool(const std::string& command)> performInProject;
    // The frontmost project window searches its help, comes to the front and
    // draws at once; false when no project window is open.
    std::function<bool(const std::string& query)> searchInProject;
    // The window closed (the application ends when no window of it shows).
    std::function<void()> closed;
    // The account's sign-in sheet over the settings window; unset, the bell.
    std::function<void(PaneWindow& over)> signIn;
  };

  SettingsWindow(tavlo_gpu::WindowSystem& system, AppWindows& windows, tavlo_host::MainLoop& loop,
                 std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_host::UserDefaults* defaults,
                 SettingsUpdater& updater, Actions actions);
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  // Opens the window, or reuses the open one; a section ("about") or a
  // section and a row joined by "." is shown, "" keeps what it shows.
  bool show(const std::string& section = "");
  // Keeps the frame, stops the timer and closes the window; the next `show` makes a new one.
  void close();
  // One timer step: the view's actions, and about once a second the update values.
  void step();
  void performCommand(const std::string& command);
  bool validateCommand(const std::string& command) const;
  // A command the view queued (an action of kind 2).
  void performAction(const std::string& command);
  // The assistant's values again (the server changed).
  void pushAssistantInfo();
  // The projects folder's line again (it moved).
  void pushProjectsFolder(const std::string& placeText);
  // The update values, unless unforced and the same as last handed over.
  void pushUpdateInfo(bool force);
  // The title again, in the interface's language now.
  void retitle();

  PaneWindow* window() { return window_.get(); }
  // What the view was last handed for the updates.
  const std::optional<std::array<std::string, 3>>& lastUpdateValues() const { return lastUpdates_; }

 private:
  void drainActions();
  void searchHelp(const std::string& query);
  void showProjectsFolder();
  SDL_Window* sdlWindow();

  tavlo_gpu::WindowSystem& system_;
  AppWindows& windows_;
  tavlo_host::MainLoop& loop_;
  std::shared_ptr<tavlo_render::FontSet> fonts_;
  tavlo_host::UserDefaults* defaults_;
  SettingsUpdater& updater_;
  Actions actions_;
  std::unique_ptr<PaneWindow> window_;
  std::uint64_t timer_ = 0;
  std::uint64_t ticks_ = 0;
  std::optional<std::array<std::string, 3>> lastUpdates_;  // empty until first handed over
  // The assistant server's listeners hold this weakly: they outlive the window.
  std::shared_ptr<bool> alive_;
};

}  // namespace tavlo_app
