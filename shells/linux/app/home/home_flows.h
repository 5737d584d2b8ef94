// The flows behind the home screen's actions: opening, creating, renaming,
// duplicating, deleting, converting and locating projects, removing recents,
// discarding unsaved projects, showing them in the file browser and opening
// web pages; the first-run flow; the home window's part of every project
// window's commands; and saving a project that has no place yet into the
// projects folder. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "shells/linux/app/home/home_actions.h"
#include "shells/linux/app/home/home_projects.h"
#include "shells/linux/app/home/home_services.h"
#include "shells/linux/host/download_wait.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/trash_copy.h"

namespace tavlo_app {

inline constexpr const char* kFirstRunDoneKey = "TavloShell.firstRunDone";
inline constexpr const char* kSaveAsFolderKey = "TavloShell.saveAsFolder";
inline constexpr const char* kWriteFailedText = "The file couldn't be saved.";
// The most a project file read by the flows may hold.
inline constexpr std::uint64_t kLargestProject = std::uint64_t{1} << 31;

// Whether anything, even a dangling link, is at the path.
inline bool somethingAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// How a save of a never-saved project ended: empty `failure` when it was
// written (`place` is then where), else the alert's words.
struct SaveOutcome {
  std::string place;
  std::string failure;
};

class HomeFlows {
 public:
  // Installs every flow into `actions`. `dataHome` holds the home Trash and
  // the Trash folder of folder projects' kept conflicts.
  HomeFlows(HomeActions& actions, HomeProjects& projects, HomeServices& services, tavlo_host::MainLoop& loop,
            std::string dataHome);
  ~HomeFlows();

  // A new project from a catalogue entry, shown unsaved in a new window.
  bool createProject(std::uint32_t route, const std::string& id, const std::optional<std::string>& setup);
  // The first launch's new game; true when it opened one.
  bool firstRun();
  // The session of an "unsaved:" reference in a window; null (after a beep) when none.
  std::shared_ptr<tavlo_host::HostSession> openUnsavedProject(const std::string& reference);
  // The converted project's place, or none, goes to `done`: at once, or when
  // the panel that offers a second place has answered.
  using ConvertDone = std::function<void(const std::optional<std::string>& made)>;
  void convertFromHome(const std::string& path, ConvertDone done = nullptr);
  // Where a conversion of the project at `path` goes by default.
  static std::string convertTarget(const std::string& path);

  // The home window's part of a project window's commands: true when it took
  // the command ("app.home", "file.new-project", and "file.save" and
  // "file.convert" of a project without a place, which open the save sheet).
  bool wrappedCommand(tavlo_host::HostSession& session, const std::string& command);
  // Shows the home window (set by the home window).
  std::function<void()> showHome;
  // Opens the save sheet over the session's window (set by the home window).
  std::function<void(tavlo_host::HostSession& session, bool folderForced)> beginSaveAs;

  // Writes a never-saved (or any) project into the projects folder as NAME.tavlo
  // or as the folder NAME, under the first free name; the session then lives
  // there, its unsaved copy is gone and it is a recent project.
  SaveOutcome saveNewProject(tavlo_host::HostSession& session, const std::string& name, bool asFolder);

 private:
  void open(const HomeAction& action);
  void create(const HomeAction& action);
  void locate(const HomeAction& action);
  void rename(const HomeAction& action);
  void duplicate(const HomeAction& action);
  void duplicateUnsaved(const HomeAction& action);
  void trash(const HomeAction& action);
  // Before an open archive at `path` is moved: its window's write under way
  // (on a thread of its own) ends, and what it holds is written, so that
  // nothing lands at the old name once the file has gone from it.
  void writeOpenArchive(const std::string& path);
  void removeRecent(const HomeAction& action);
  void discard(const HomeAction& action);
  void saveUnsaved(const HomeAction& action);
  // The window of the archive at `place`, opened with the version kept for it; null when none opened.
  std::shared_ptr<tavlo_host::HostSession> openKept(const std::string& place);
  void convert(const HomeAction& action);
  void reveal(const HomeAction& action);
  // Whether the conversion goes on: it leaves nothing behind, or the person
  // agreed when told what it leaves.
  bool convertsWhole(const std::string& source, bool fromFolder);
  void convertEnded(const std::string& path, const std::string& source, const std::string& url, bool fromFolder,
                    const std::optional<std::string>& made, const ConvertDone& done);
  void beep();
  void copyArchive(const tavlo_host::Bytes& bytes, const std::string& name);
  // Opens what a download wait found, then reloads the list.
  void openWhenDownloaded(const std::string& path);

  HomeActions& actions_;
  HomeProjects& projects_;
  HomeServices& services_;
  tavlo_host::MainLoop& loop_;
  std::string dataHome_;
  tavlo_host::Trasher trash_;
  tavlo_host::HostDownloadWait waits_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // loop tasks hold this weakly
};

}  // namespace tavlo_app
