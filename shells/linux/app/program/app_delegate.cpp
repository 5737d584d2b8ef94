#include "shells/linux/app/program/app_delegate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>

#include "editor/capi/tvu.h"
#include "formats/project_limits.h"
#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "shells/linux/app/window/appearance.h"
#include "shells/linux/app/window/panels.h"
#include "shells/linux/host/archive_stamp.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_program {
namespace {

AppDelegate* gCurrent = nullptr;

// The path as one absolute name, without "." or ".." steps or a trailing "/".
std::string standardised(const std::string& path) {
  std::error_code error;
  std::filesystem::path made = std::filesystem::absolute(path, error).lexically_normal();
  if (!made.has_filename() && made.has_parent_path() && made != made.root_path()) made = made.parent_path();
  return made.string();
}

// The file a path names once links are followed; the path itself when it cannot be resolved.
std::string resolved(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  return error ? standardised(path) : file.string();
}

// Why a read of the file failed, as an errno: the outcome says gone or too
// large; for any other failure the file is opened again to learn the system's reason.
int readFailure(const std::string& path, tavlo_files::ReadOutcome outcome) {
  if (outcome == tavlo_files::ReadOutcome::Missing) return ENOENT;
  if (outcome == tavlo_files::ReadOutcome::TooLarge) return EFBIG;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  ::close(fd);
  return EIO;
}

// Why a folder that is no project to the reader may be one it was not let
// into: the errno of the refusal, or 0 when the folder and its settings file
// can be read.
int folderRefusal(const std::string& folder) {
  if (::access(folder.c_str(), R_OK | X_OK) != 0) return errno;
  const std::string settings = (std::filesystem::path(folder) / tavlo_host::HostProjectFolder::settingsName).string();
  if (::access(settings.c_str(), F_OK) == 0 && ::access(settings.c_str(), R_OK) != 0) return errno;
  return 0;
}

}  // namespace

AppDelegate::AppDelegate(tavlo_host::MainLoop& loop, tavlo_gpu::WindowSystem& system, DesktopServices& services,
                         tavlo_host::UserDefaults& defaults, tavlo_host::ShellPlaces& places, std::string dataHome)
    : loop_(loop), system_(system), services_(services), defaults_(defaults), places_(places),
      dataHome_(std::move(dataHome)), windows_(loop) {}

AppDelegate::~AppDelegate() {
  if (gCurrent == this) gCurrent = nullptr;
  for (const auto& controller : projects_) windows_.remove(&controller->window());
}

AppDelegate* AppDelegate::current() { return gCurrent; }

void AppDelegate::launch(const std::optional<std::string>& path) {
  gCurrent = this;
  // The code panes' colour cards offer the desktop's colour chooser ("Custom…").
  tvu_set_colour_panel(1);
  launched = true;
  std::vector<std::string> queued = std::move(given);
  given.clear();
  // The command line's project opens first, then what was handed over meanwhile.
  if (path.has_value()) queued.insert(queued.begin(), *path);
  for (const std::string& file : queued) openProject(file);
  if (opened || (firstRun && firstRun())) return;
  if (showHome) {
    showHome();
  } else if (onNothingOpened) {
    onNothingOpened();
  }
}

void AppDelegate::openFile(const std::string& path) {
  if (launched) {
    openProject(path);
  } else {
    given.push_back(path);
  }
}

void AppDelegate::openProject(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    openFolder(path);
    return;
  }
  // One window per archive, however it is named: links and relative paths
  // resolve to one file. A window whose version is being dropped is none.
  const std::string file = resolved(path);
  for (const auto& controller : projects_) {
    tavlo_host::HostSession& session = controller->session();
    if (!controller->closed() && !controller->discardOnClose && session.folder == nullptr && session.url.has_value() &&
        resolved(*session.url) == file) {
      controller->showInFront();
      return;
    }
  }
  const std::string place = standardised(path);
  if (openKeptVersion(place)) return;
  std::vector<std::uint8_t> bytes;
  std::optional<tavlo_host::ArchiveStamp> stamp;
  const tavlo_files::ReadOutcome read = tavlo_host::ArchiveStamp::readToOpen(place, tvu::kMaxArchiveFileBytes, bytes, stamp);
  std::shared_ptr<tavlo_host::HostSession> session;
  if (read == tavlo_files::ReadOutcome::Read) {
    session = tavlo_host::HostSession::create(bytes, place, std::filesystem::path(place).stem().string(), &defaults_,
                                              loop_);
  }
  if (session != nullptr) {
    // The window's change check starts from the very bytes the project came from.
    session->opened = std::move(stamp);
    // What a save killed halfway left beside it goes, unless another editor is writing it now.
    tavlo_files::removeStaleTemporary(place.c_str());
  }
  if (session == nullptr) {
    std::fprintf(stderr, "tavlo: %s\n",
                 read == tavlo_files::ReadOutcome::Read
                     ? (place + ": not a project archive").c_str()
                     : tavlo_files::readFailureText(place, read, tvu::kMaxArchiveFileBytes).c_str());
    // A file that could not be read is not called damaged: the person is told why.
    alert(read == tavlo_files::ReadOutcome::Read ? unreadableProjectAlert() : readFailureAlert(readFailure(place, read), false));
    return;
  }
  if (addWindow(std::move(session)) != nullptr) places_.sharedRecents().record(place);
}

std::optional<tavlo_host::UnsavedPlaces::Entry> AppDelegate::keptEntry(const std::string& place) const {
  const std::string file = resolved(place);
  for (const tavlo_host::UnsavedPlaces::Entry& entry : places_.unsaved().entries()) {
    if (!entry.place.empty() && (entry.place == place || resolved(entry.place) == file)) return entry;
  }
  return std::nullopt;
}

bool AppDelegate::openKeptVersion(const std::string& place) {
  const auto entry = keptEntry(place);
  if (!entry.has_value()) return false;
  // A folder's changes never come back as an archive at its place.
  if (entry->folder) {
    offerMovedFolder(*entry);
    return true;
  }
  std::vector<std::uint8_t> bytes;
  if (tavlo_files::readFileBounded(entry->file, tvu::kMaxArchiveFileBytes, bytes) != tavlo_files::ReadOutcome::Read) {
    return false;
  }
  auto session = tavlo_host::HostSession::create(bytes, entry->place,
                                                 std::filesystem::path(entry->place).stem().string(), &defaults_, loop_);
  // A kept copy that is no project any more stands aside for the file itself.
  if (session == nullptr) return false;
  AppWindowController* added = addWindow(std::move(session));
  if (added == nullptr) return true;
  added->openedKeptVersion(entry->base);
  places_.sharedRecents().record(entry->place);
  return true;
}

void AppDelegate::offerMovedFolder(const tavlo_host::UnsavedPlaces::Entry& entry) {
  const AlertText text = movedFolderAlert(entry.name);
  const int chosen = services_.alert(nullptr, text.message, text.info, text.buttons);
  if (chosen == kFindFolderButton) {
    tavlo_app::PanelRequest request;
    request.kind = tavlo_app::PanelKind::folder;
    request.message = tvu_words("Choose a project folder: a folder with a settings.tavloproj in it.");
    request.applicationModal = true;
    std::error_code error;
    const std::filesystem::path above = std::filesystem::path(entry.place).parent_path();
    if (std::filesystem::is_directory(above, error)) request.directory = above.string();
    const bool asked = tavlo_app::Panels::shared().ask(
        request, [alive = std::weak_ptr<bool>(alive_), this, entry](const std::vector<std::string>& paths) {
          if (!alive.expired() && !paths.empty()) openFolderKept(paths.front(), entry);
        });
    if (!asked) services_.beep(nullptr);
  } else if (chosen == kSaveCopyButton) {
    openKeptCopy(entry);
  }
}

void AppDelegate::openKeptCopy(const tavlo_host::UnsavedPlaces::Entry& entry) {
  std::vector<std::uint8_t> bytes;
  const tavlo_files::ReadOutcome read = tavlo_files::readFileBounded(entry.file, tvu::kMaxArchiveFileBytes, bytes);
  if (read != tavlo_files::ReadOutcome::Read) {
    alert(readFailureAlert(readFailure(entry.file, read), false));
    return;
  }
  auto session = tavlo_host::HostSession::create(bytes, std::nullopt, entry.name, &defaults_, loop_);
  if (session == nullptr) {
    alert(unreadableProjectAlert());
    return;
  }
  if (AppWindowController* added = addWindow(std::move(session))) added->openedKeptCopy(entry.place, entry.base);
}

void AppDelegate::openFolder(const std::string& path) { openFolderKept(path, std::nullopt); }

void AppDelegate::openFolderKept(const std::string& path,
                                 const std::optional<tavlo_host::UnsavedPlaces::Entry>& given) {
  const std::string folder = standardised(path);
  for (const auto& controller : projects_) {
    tavlo_host::HostSession& session = controller->session();
    // Compared as archives are: a link or a detour to the folder is the same project.
    if (!controller->closed() && session.folder != nullptr && resolved(session.folder->url()) == resolved(folder)) {
      controller->showInFront();
      return;
    }
  }
  std::shared_ptr<tavlo_host::HostSession> session;
  if (tavlo_host::HostProjectFolder::isProject(folder)) {
    session = tavlo_host::HostSession::open(folder, &defaults_, loop_, true, dataHome_);
  }
  if (session == nullptr) {
    const int refused = folderRefusal(folder);
    // No project is where changes were kept for one: they are offered as for a folder that moved.
    if (const auto kept = refused == 0 && !given.has_value() ? keptEntry(folder) : std::nullopt; kept && kept->folder) {
      offerMovedFolder(*kept);
      return;
    }
    alert(refused != 0 ? readFailureAlert(refused, true) : notAProjectAlert());
    return;
  }
  const std::set<std::string> leftAlone = session->folder->leftAlone();
  AppWindowController* added = addWindow(std::move(session));
  if (added == nullptr) return;
  places_.sharedRecents().record(folder);
  // What could not be written to the folder last time comes back as edits not yet written.
  if (const auto kept = given.has_value() ? given : keptEntry(folder)) {
    std::vector<std::uint8_t> bytes;
    std::optional<tavlo_host::HostProjectFolder::ArchiveContent> content;
    if (tavlo_files::readFileBounded(kept->file, tvu::kMaxArchiveFileBytes, bytes) == tavlo_files::ReadOutcome::Read) {
      content = tavlo_host::HostProjectFolder::contentOfArchive(bytes);
    }
    if (content.has_value()) added->openedKeptFolder(content->files, kept->base, kept->place);
  }
  // Said once, as the folder opens: the files stay as they are whatever the editor does.
  if (!leftAlone.empty()) {
    // A name that is not UTF-8 is shown with its odd bytes as replacement characters.
    std::vector<std::string> names;
    for (const std::string& name : leftAlone) names.push_back(tavlo_host::CoreBytes::text(name));
    const AlertText text = leftAloneAlert(names);
    services_.alert(added->window().port().window(), text.message, text.info, text.buttons);
  }
}

AppWindowController* AppDelegate::addWindow(std::shared_ptr<tavlo_host::HostSession> session) {
  std::string reason;
  auto controller = AppWindowController::create(*this, std::move(session), reason);
  if (controller == nullptr) {
    std::fprintf(stderr, "tavlo: cannot open a window: %s\n", reason.c_str());
    return nullptr;
  }
  AppWindowController* added = controller.get();
  windows_.add(&added->window());
  if (wrapCommands) wrapCommands(*added);
  projects_.push_back(std::move(controller));
  if (opensBehind) {
    added->showBehind();
  } else {
    added->showInFront();
  }
  opened = true;
  for (const auto& tell : onAdded) tell(*added);
  return added;
}

AppWindowController* AppDelegate::frontmostProject() {
  for (const auto& controller : projects_) {
    if (!controller->closed() && controller->window().port().focused()) return controller.get();
  }
  for (const AppWindowController* front : frontToBack_) {
    for (const auto& controller : projects_) {
      if (controller.get() == front && !controller->closed()) return controller.get();
    }
  }
  AppWindowController* last = nullptr;
  for (const auto& controller : projects_) {
    if (!controller->closed()) last = controller.get();
  }
  return last;
}

void AppDelegate::broughtToFront(AppWindowController& controller) {
  std::erase(frontToBack_, &controller);
  frontToBack_.insert(frontToBack_.begin(), &controller);
}

void AppDelegate::preferencesChanged(int /*appearance: the core's preference, which the windows read*/,
                                     bool localeChanged) {
  if (localeChanged) {
    for (const auto& retitle : onLocaleChanged) retitle();
  }
  appearanceChanged();
}

void AppDelegate::appearanceChanged() {
  dark_ = tavlo_app::windowsDark();
  for (const auto& controller : projects_) {
    if (!controller->closed()) controller->applyAppearance(dark_);
  }
}

void AppDelegate::focusChanged() {
  bool active = false;
  for (const auto& controller : projects_) {
    if (controller->closed() || !controller->window().port().focused()) continue;
    active = true;
    broughtToFront(*controller);
  }
  if (active == active_) return;
  active_ = active;
  tvu_set_app_active(active ? 1 : 0);
  if (!active) resignActive();
}

void AppDelegate::resignActive() {
  for (std::size_t at = 0; at < projects_.size(); ++at) {
    // A window writing in the background is not made to wait for it: autosave
    // writes what changed meanwhile right after, focused or not.
    if (!projects_[at]->closed() && !projects_[at]->session().writingInBackground()) projects_[at]->flush();
  }
}

bool AppDelegate::quitCheck() {
  std::vector<AppWindowController*> letGo;
  for (std::size_t at = 0; at < projects_.size(); ++at) {
    AppWindowController& controller = *projects_[at];
    if (controller.closed() || controller.discardOnClose || controller.flushBeforeAsking()) continue;
    const AlertText text = controller.session().writesHeld ? keptUnwrittenAlert(controller.placeName(), true)
                                                           : quitFailureAlert();
    // "Quit Without Saving" leaves this project's changes behind and goes on with the next.
    if (services_.alert(controller.window().port().window(), text.message, text.info, text.buttons) != 2) {
      return false;
    }
    letGo.push_back(&controller);
  }
  // Each file stays as it is on disk, and nothing of the changes left behind is kept for it.
  for (AppWindowController* controller : letGo) controller->forgetKept();
  return true;
}

bool AppDelegate::beginQuitting() {
  if (!pauseHandOvers) return true;
  const std::vector<std::string> taken = pauseHandOvers();
  if (taken.empty()) return true;
  if (resumeHandOvers) resumeHandOvers();
  for (const std::string& line : taken) takeHandOver(line);
  return false;
}

void AppDelegate::terminate() {
  if (!beginQuitting()) return;
  if (!quitCheck()) {
    if (resumeHandOvers) resumeHandOvers();
    return;
  }
  if (quitLoop) quitLoop();
}

void AppDelegate::takeHandOver(const std::string& line) {
  if (!line.empty()) {
    openFile(line);
  } else if (showHome) {
    showHome();
  }
}

void AppDelegate::windowClosed(AppWindowController& controller) {
  windows_.remove(&controller.window());
  std::erase(frontToBack_, &controller);
  for (const auto& closed : onClosed) closed(controller);
  // Freed once the call that closed it has returned.
  loop_.post([this, gone = &controller] {
    std::erase_if(projects_, [gone](const auto& kept) { return kept.get() == gone; });
  });
  windowHidden();
}

void AppDelegate::windowHidden() {
  // The application ends with its last shown window.
  if (!anyWindowShown() && beginQuitting() && quitLoop) quitLoop();
}

bool AppDelegate::anyWindowShown() const {
  for (tavlo_app::ShellWindow* window : windows_.windows()) {
    if (window->ticking()) return true;
  }
  return false;
}

void AppDelegate::alert(const AlertText& text) {
  services_.alert(nullptr, text.message, text.info, text.buttons);
}

}  // namespace tavlo_program
