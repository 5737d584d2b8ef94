// The application: its open project windows and how a project opens whatever
// asked for it (the command line, a later tavlo handing a file over, the home
// window, the assistant), the launch's last steps, the preferences'
// appearance, flushing every project when the editor loses the focus, and
// quitting, which asks before it leaves unwritten changes behind. Main loop only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/program/services.h"
#include "shells/linux/app/program/window_alerts.h"
#include "shells/linux/app/program/window_controller.h"
#include "shells/linux/app/window/app_windows.h"
#include "shells/linux/host/host_pasteboard.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_program {

class AppDelegate {
 public:
  AppDelegate(tavlo_host::MainLoop& loop, tavlo_gpu::WindowSystem& system, DesktopServices& services,
              tavlo_host::UserDefaults& defaults, tavlo_host::ShellPlaces& places, std::string dataHome);
  ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The running application, for the windows and flows that reach it; null before launch and after it is gone.
  static AppDelegate* current();

  // From opening the given files on: the files queued so far, after the command
  // line's PATH, then the home window when nothing opened.
  void launch(const std::optional<std::string>& path);
  // A file or folder handed over: opened now once launched, else queued.
  void openFile(const std::string& path);
  // An archive, or a folder (which goes to openFolder). An archive whose
  // changes were kept because they could not be written there opens with
  // them; changes kept for a project folder that is gone from `path` are
  // offered for the folder: found where it is now, or saved as a copy.
  void openProject(const std::string& path);
  void openFolder(const std::string& path);
  // What a later start handed over: a project to open, or (empty) the home window to show.
  void takeHandOver(const std::string& line);
  // A window for the session, shown; null when it cannot open (said on standard error).
  AppWindowController* addWindow(std::shared_ptr<tavlo_host::HostSession> session);
  // The project window nearest the front (the one that had the keyboard last),
  // else the last one added; null without windows.
  AppWindowController* frontmostProject();
  // A project window gained the keyboard or was raised: it is now in front of the others.
  void broughtToFront(AppWindowController& controller);
  const std::vector<std::unique_ptr<AppWindowController>>& projects() const { return projects_; }

  // A preference changed: the appearance (0 light, 1 dark, 2 automatic) and whether the language did.
  void preferencesChanged(int appearance, bool localeChanged);
  // The appearance may have changed (a preference, or the desktop's colour scheme under "Automatic"):
  // every project window takes it.
  void appearanceChanged();
  // A window gained or lost the keyboard: the editor is active while one of its windows has it.
  void focusChanged();
  // Flushes every project; failures say so through their windows.
  void resignActive();
  // Writes every project before quitting; false when the person keeps the application running.
  bool quitCheck();
  // Quits when quitCheck agrees.
  void terminate();
  // A controller's window closed: it is forgotten, and the application ends with its last shown window.
  void windowClosed(AppWindowController& controller);
  // Another window of the application was hidden or closed: the application ends when none shows.
  void windowHidden();

  // Whether the project windows draw dark, as last applied.
  bool dark() const { return dark_; }

  tavlo_host::MainLoop& loop() { return loop_; }
  tavlo_gpu::WindowSystem& system() { return system_; }
  tavlo_app::AppWindows& windows() { return windows_; }
  DesktopServices& services() { return services_; }
  tavlo_host::UserDefaults& defaults() { return defaults_; }
  tavlo_host::ShellPlaces& places() { return places_; }
  // "$XDG_DATA_HOME": the Trash, and the staging folders of what goes there.
  const std::string& dataHome() const { return dataHome_; }

  bool opened = false;       // a project window was added at least once
  bool opensBehind = false;  // new windows go under the front one (the assistant opens them)
  bool launched = false;
  std::vector<std::string> given;  // handed over before launch

  // Ends the main loop: the application quits.
  std::function<void()> quitLoop;
  // Hand-overs from later starts stop while quitting is under way (a start
  // then waits for this editor to end, and opens its project itself): the
  // lines taken before and not carried out yet come back. They start again
  // when the person keeps the application running.
  std::function<std::vector<std::string>()> pauseHandOvers;
  std::function<void()> resumeHandOvers;

  // Hooks for the windows and flows built around the application.
  // Whether a first project opened on the very first launch (the home flows).
  std::function<bool()> firstRun;
  // Shows the home window; absent while there is none, when a launch that opened nothing ends.
  std::function<void()> showHome;
  std::function<void()> reloadHome;
  // Puts the home window's handler in front of a new window's commands.
  std::function<void(AppWindowController&)> wrapCommands;
  // Opens an "unsaved:" project through the home flows, or finds its window; null when it cannot.
  std::function<AppWindowController*(const std::string& reference)> openUnsaved;
  // The pasteboard the panes' edit commands use; the process's own until the desktop's replaces it.
  tavlo_host::HostPasteboard* pasteboard = &ownPasteboard_;
  // Offers "edit.undo" to the assistant before the panes; true when it handled it.
  std::function<bool(AppWindowController&)> assistantUndo;
  // Commands of the window switch beyond saving, closing and quitting; true when handled.
  std::function<bool(AppWindowController&, const std::string&)> performMore;
  // The assistant's activity for a window's tick; true when it should draw again.
  std::function<bool(AppWindowController&)> updateActivity;
  // Every window added, after it is shown (the --screenshot picture, the assistant).
  std::vector<std::function<void(AppWindowController&)>> onAdded;
  // A controller goes: before its window and session are freed.
  std::vector<std::function<void(AppWindowController&)>> onClosed;
  // The launch opened nothing and there is no home window to show.
  std::function<void()> onNothingOpened;
  // The interface language changed through the preferences.
  std::vector<std::function<void()>> onLocaleChanged;

 private:
  void alert(const AlertText& text);
  // Opens the version of the archive at `place` that the recovery store kept;
  // false when there is none, or it no longer opens, and the file itself opens instead.
  bool openKeptVersion(const std::string& place);
  // A folder, with the changes `kept` for it (as kept for wherever it was), else with its own kept changes.
  void openFolderKept(const std::string& path, const std::optional<tavlo_host::UnsavedPlaces::Entry>& kept);
  // Changes kept for a project folder no longer where they were kept: the
  // person finds the folder, or saves them as a copy.
  void offerMovedFolder(const tavlo_host::UnsavedPlaces::Entry& entry);
  void openKeptCopy(const tavlo_host::UnsavedPlaces::Entry& entry);
  // Quitting begins: hand-overs stop. False, with the application kept
  // running, when some were taken a moment ago: their starts said they
  // opened, so they do.
  bool beginQuitting();
  // The recovery store's entry for `place`, however it is named; none when it keeps none.
  std::optional<tavlo_host::UnsavedPlaces::Entry> keptEntry(const std::string& place) const;
  bool anyWindowShown() const;

  tavlo_host::MainLoop& loop_;
  tavlo_gpu::WindowSystem& system_;
  DesktopServices& services_;
  tavlo_host::UserDefaults& defaults_;
  tavlo_host::ShellPlaces& places_;
  std::string dataHome_;
  tavlo_app::AppWindows windows_;
  std::vector<std::unique_ptr<AppWindowController>> projects_;  // in the order they were added
  std::vector<const AppWindowController*> frontToBack_;  // project windows in the order they last came to the front
  tavlo_host::ProcessPasteboard ownPasteboard_;
  bool dark_ = false;
  bool active_ = true;
  // Cleared when the application goes: answers of panels still open hold it weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
