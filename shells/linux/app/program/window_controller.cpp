#include "shells/linux/app/program/window_controller.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "editor/capi/tvu.h"
#include "platform/files/folder_listing.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/window_alerts.h"
#include "shells/linux/app/window/appearance.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_import.h"
#include "shells/linux/host/trash_copy.h"

namespace tavlo_program {
namespace {

// The game's state while it is stopped.
constexpr int kGameStopped = 0;

}  // namespace

std::unique_ptr<AppWindowController> AppWindowController::create(AppDelegate& app,
                                                                  std::shared_ptr<tavlo_host::HostSession> session,
                                                                  std::string& error) {
  auto window = tavlo_app::ProjectWindow::open(app.system(), std::move(session), error);
  if (window == nullptr) return nullptr;
  std::unique_ptr<AppWindowController> made(new AppWindowController(app, std::move(window)));
  made->connect();
  return made;
}

AppWindowController::AppWindowController(AppDelegate& app, std::unique_ptr<tavlo_app::ProjectWindow> window)
    : app_(app), window_(std::move(window)) {}

AppWindowController::~AppWindowController() {
  *alive_ = false;
  if (timer_ != 0) app_.loop().cancel(timer_);
  // Something else may keep the session: none of its callbacks may reach this controller.
  tavlo_host::HostSession& held = session();
  held.onCommand = nullptr;
  held.writer = nullptr;
  held.onWriteFailed = nullptr;
  held.onUpdateTavlo = nullptr;
  held.onOpenURL = nullptr;
  held.onOutsideConflict = nullptr;
  held.onOutsideChange = nullptr;
  window_->onClose = nullptr;
  window_->view().onPreviewFrame = nullptr;
  window_->view().onDropFiles = nullptr;
}

void AppWindowController::connect() {
  tavlo_host::HostSession& held = session();
  held.onCommand = [this](const std::string& command, const std::optional<tavlo_host::HostSession::Pane>& pane) {
    perform(command, pane);
  };
  held.writer = [this](std::span<const std::uint8_t> bytes) { return write(bytes); };
  held.onWriteFailed = [this] { writeFailed(); };
  // This build has no update channel to open.
  held.onUpdateTavlo = [] {};
  held.onOpenURL = [this](const std::string& link) { app_.services().openLink(link); };
  held.onOutsideConflict = [this](const std::vector<std::string>& names) { outsideConflict(names); };
  held.onOutsideChange = [this] { window_->view().forceFrame = true; };
  window_->onClose = [this] { performClose(); };
  window_->view().onDropFiles = [this](const std::vector<std::string>& paths) { importDropped(paths); };
  window_->view().onPreviewFrame = [this] {
    if (onPreviewFrame) onPreviewFrame();
  };
  if (held.url.has_value() && held.folder == nullptr) onDisk_ = tavlo_host::ArchiveStamp::read(*held.url);
  held.host().startAudio();
  applyAppearance(tavlo_app::windowsDark());
  // A project that a newer Tavlo wrote says so once, until the person closes the notice.
  held.showNewerNotice();
  timer_ = app_.loop().every(kWindowTickInterval, [this] { tick(); });
}

bool AppWindowController::write(std::span<const std::uint8_t> bytes) {
  if (discardOnClose) return true;
  tavlo_host::HostSession& held = session();
  if (held.url.has_value()) {
    const std::string path = *held.url;
    if (deletedArchive_.has_value()) {
      if (*deletedArchive_ == path && !tavlo_files::pathExists(path)) {
        errno = ENOENT;
        return false;
      }
      // Saved elsewhere since, or put back from the Trash: written as ever.
      deletedArchive_.reset();
    }
    // Saved elsewhere since (Save As, a conversion): what lies there now is this window's own.
    if (onDisk_.has_value() && onDisk_->path != path) onDisk_ = tavlo_host::ArchiveStamp::read(path);
    tavlo_host::Bytes other;
    if (onDisk_.has_value() && onDisk_->changedOnDisk(&other) && !keepMineOver(path, other)) return true;
    if (!tavlo_host::HostSession::write(bytes, path)) return false;
    const int written = errno;
    onDisk_ = tavlo_host::ArchiveStamp::of(path, bytes);
    errno = written;
    return true;
  }
  // A project that has no place yet is kept among the unsaved projects.
  const tavlo_host::Bytes archive(bytes.begin(), bytes.end());
  if (!app_.places().unsaved().write(archive, held.projectId(), held.title)) return false;
  if (app_.reloadHome) app_.reloadHome();
  return true;
}

bool AppWindowController::flush() {
  if (discardOnClose) return true;
  return session().flush();
}

bool AppWindowController::flushBeforeAsking() {
  const bool shown = failureShown_;
  failureShown_ = true;
  const bool written = flush();
  failureShown_ = shown;
  return written;
}

bool AppWindowController::keepMineOver(const std::string& path, const std::vector<std::uint8_t>& other) {
  const AlertText alert = outsideChangeAlert({std::filesystem::path(path).filename().string()});
  askingOutside_ = true;
  const int chosen = app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
  askingOutside_ = false;
  if (chosen == 1) {
    // As the question says: the other version is not lost, it goes to the Trash.
    tavlo_host::trashCopy(app_.dataHome(), tavlo_host::kOtherVersionPrefix, std::filesystem::path(path).filename().string(), other,
                          tavlo_host::homeTrasher(app_.dataHome()));
    return true;
  }
  // This window's version is dropped; the file opens again as it is now, in a window of its own.
  discardOnClose = true;
  app_.loop().post([alive = std::weak_ptr<bool>(alive_), this, path] {
    if (alive.expired() || closed()) return;
    app_.openProject(path);
    close();
  });
  return false;
}

void AppWindowController::archiveDeleted() {
  const tavlo_host::HostSession& held = session();
  if (held.folder == nullptr && held.url.has_value()) deletedArchive_ = *held.url;
}

void AppWindowController::tick() {
  if (session().writeError() == 0) failureSaid_ = 0;
  session().autosaveTick(app_.loop().now());
  if (app_.updateActivity && app_.updateActivity(*this)) window_->view().forceFrame = true;
}

void AppWindowController::writeFailed() {
  const int reason = session().writeError();
  const bool asked = saveAsked_;
  saveAsked_ = false;
  if (failureShown_ || closed() || !window_->port().shown()) return;
  // Said once: a place that refuses a write is not asked about again and again.
  if (reason == failureSaid_ && !asked) return;
  failureSaid_ = reason;
  failureShown_ = true;
  const AlertText alert =
      reason == ENOENT && deletedArchive_.has_value() ? deletedArchiveAlert() : saveFailureAlert(reason);
  const int chosen = app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
  failureShown_ = false;
  if (chosen != kSaveCopyButton) return;
  app_.loop().post([alive = std::weak_ptr<bool>(alive_), this] {
    if (!alive.expired() && !closed()) perform("file.save-as");
  });
}

void AppWindowController::outsideConflict(const std::vector<std::string>& names) {
  if (askingOutside_ || closed()) return;
  askingOutside_ = true;
  tavlo_host::HostSession& held = session();
  // A folder project asks about everything it holds, which includes what arrived since.
  std::vector<std::string> shown = names;
  if (held.folder != nullptr) {
    shown.clear();
    for (const auto& [name, version] : held.folder->held()) shown.push_back(name);
  }
  const AlertText alert = outsideChangeAlert(shown);
  const int chosen = app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
  askingOutside_ = false;
  held.resolveHeld(chosen == 1);
  window_->view().forceFrame = true;
  if (held.folder != nullptr && !held.folder->held().empty()) {
    std::vector<std::string> still;
    for (const auto& [name, version] : held.folder->held()) still.push_back(name);
    outsideConflict(still);
  }
}

bool AppWindowController::shouldClose() {
  if (discardOnClose || flushBeforeAsking()) return true;
  const AlertText alert = closeFailureAlert();
  return app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons) == 2;
}

void AppWindowController::performClose() {
  if (closed() || !shouldClose()) return;
  close();
}

void AppWindowController::close() {
  if (closed()) return;
  tavlo_host::HostSession& held = session();
  if (held.folder != nullptr) held.folder->stopWatching();
  if (timer_ != 0) app_.loop().cancel(timer_);
  timer_ = 0;
  if (closeGameWindow) closeGameWindow();
  held.media.recorder.stop();
  held.host().stopAudio();
  window_->close();
  app_.windowClosed(*this);
}

void AppWindowController::importDropped(const std::vector<std::string>& paths) {
  const auto result = session().importFiles(tavlo_host::HostImport::read(paths));
  window_->view().forceFrame = true;
  // What was refused is told in one alert.
  if (result.report.empty()) return;
  app_.services().alert(window_->port().window(), tavlo_host::HostImport::Result::title(), result.report,
                        {tvu_words("OK")});
}

void AppWindowController::showInFront() {
  SDL_Window* shown = window_->port().window();
  SDL_SetWindowPosition(shown, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(shown);
  window_->raise();
}

void AppWindowController::showBehind() {
  // X11 has no way to ask for a place under another window: the window shows
  // without being raised or given the keyboard.
  SDL_Window* shown = window_->port().window();
  SDL_SetWindowPosition(shown, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(shown);
}

void AppWindowController::applyAppearance(bool dark) {
  tvu_chrome_set_dark(session().chrome(), dark ? 1 : 0);
  window_->view().forceFrame = true;
}

void AppWindowController::perform(const std::string& command,
                                  const std::optional<tavlo_host::HostSession::Pane>& pane) {
  if (command == "edit.undo" && app_.assistantUndo && app_.assistantUndo(*this)) {
    window_->view().forceFrame = true;
    return;
  }
  if (app_.pasteboard != nullptr && session().paneCommand(command, pane, *app_.pasteboard)) {
    window_->view().forceFrame = true;
    return;
  }
  if (command == "file.save") {
    // A failed write says so itself, through the save-failure alert, even when it was said before.
    saveAsked_ = true;
    flush();
    saveAsked_ = false;
  } else if (command == "window.close") {
    performClose();
    return;
  } else if (command == "app.quit") {
    app_.terminate();
    return;
  } else if (!app_.performMore || !app_.performMore(*this, command)) {
    std::fprintf(stderr, "Tavlo shell: %s is not in this shell yet\n", command.c_str());
    app_.services().beep(window_->port().window());
  }
  if (!closed()) window_->view().forceFrame = true;
}

}  // namespace tavlo_program
