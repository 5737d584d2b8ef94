#include "shells/linux/app/program/window_controller.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "editor/base/sha256.h"
#include "editor/capi/tvu.h"
#include "platform/files/folder_listing.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/window_alerts.h"
#include "shells/linux/app/window/appearance.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_import.h"
#include "shells/linux/host/trash_copy.h"
#include "shells/linux/host/unsaved_places.h"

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
  held.backgroundWrite = nullptr;
  held.onWrittenInBackground = nullptr;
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
  held.backgroundWrite = [this](const std::string& path) { return backgroundWrite(path); };
  held.onWrittenInBackground = [this](const tavlo_host::ArchiveStamp& written) { writtenInBackground(written); };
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
  if (held.url.has_value() && held.folder == nullptr) {
    // A second read would take another program's write since the opening for this window's own.
    onDisk_ = held.opened.has_value() ? held.opened : tavlo_host::ArchiveStamp::read(*held.url);
  }
  held.host().startAudio();
  applyAppearance(tavlo_app::windowsDark());
  // A project that a newer Tavlo wrote says so once, until the person closes the notice.
  held.showNewerNotice();
  timer_ = app_.loop().every(kWindowTickInterval, [this] { tick(); });
}

bool AppWindowController::write(std::span<const std::uint8_t> bytes) {
  heldByAnswer_ = false;
  keptThisWrite_ = false;
  if (discardOnClose) return true;
  tavlo_host::HostSession& held = session();
  if (held.url.has_value()) {
    const std::string path = *held.url;
    if (writeToPlace(path, bytes)) {
      forgetKept();
      return true;
    }
    // Until it can be written, this window's version outlives the editor.
    const int failed = errno;
    keepArchive(path, bytes);
    errno = failed;
    return false;
  }
  // A copy of changes kept for a folder stays with them until it has a place of its own.
  if (kept_.has_value()) return keep(kept_->place, bytes, kept_->base, kept_->folder);
  // A project that has no place yet is kept among the unsaved projects.
  const tavlo_host::Bytes archive(bytes.begin(), bytes.end());
  if (!app_.places().unsaved().write(archive, held.projectId(), held.title)) return false;
  if (app_.reloadHome) app_.reloadHome();
  return true;
}

bool AppWindowController::writeToPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (deletedArchive_.has_value()) {
    // Tavlo put it in the Trash at the person's word: nothing to ask about,
    // and nothing to make again there.
    if (*deletedArchive_ == path && !tavlo_files::pathExists(path)) {
      errno = ENOENT;
      return false;
    }
    // Saved elsewhere since, or put back from the Trash: written as ever.
    deletedArchive_.reset();
  }
  // Saved elsewhere since (Save As, a conversion): what lies there now is this window's own.
  if (onDisk_.has_value() && onDisk_->path != path) {
    onDisk_ = tavlo_host::ArchiveStamp::read(path);
    answered_.reset();
  }
  if (onDisk_.has_value() && !mayWriteOver(path, bytes)) return false;
  if (!tavlo_host::HostSession::write(bytes, path)) return false;
  const int written = errno;
  onDisk_ = tavlo_host::ArchiveStamp::of(path, bytes);
  answered_.reset();
  trashedDisk_.clear();
  errno = written;
  return true;
}

bool AppWindowController::mayWriteOver(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string name = std::filesystem::path(path).filename().string();
  SDL_Window* shown = window_->port().window();
  if (onDisk_->goneFromDisk()) {
    if (answerStands("")) return answered_->writeOver || holdWrite();
    // An editor that ends while the question waits (killed, its display gone) loses nothing.
    keepArchive(path, bytes);
    const AlertText alert = goneFileAlert(name);
    askingOutside_ = true;
    const int chosen = app_.services().alert(shown, alert.message, alert.info, alert.buttons);
    askingOutside_ = false;
    answered_ = DiskAnswer{"", chosen == 1};
    if (chosen == 1) return true;
    saveCopyLater();
    return holdWrite();
  }
  tavlo_host::Bytes other;
  if (!onDisk_->changedOnDisk(&other)) return true;
  const std::string disk = tvu::sha256Hex(other.data(), other.size());
  const bool asking = !answerStands(disk);
  if (asking) {
    keepArchive(path, bytes);
    const AlertText alert = outsideChangeAlert({name});
    askingOutside_ = true;
    const int chosen = app_.services().alert(shown, alert.message, alert.info, alert.buttons);
    askingOutside_ = false;
    answered_ = DiskAnswer{disk, chosen == 1};
    if (chosen != 1) {
      app_.loop().post([alive = std::weak_ptr<bool>(alive_), this, path, other = std::move(other)] {
        if (!alive.expired() && !closed()) useOtherVersion(path, other);
      });
      return holdWrite();
    }
  } else if (!answered_->writeOver) {
    return holdWrite();
  }
  // As the question says: the other version is not lost, it goes to the Trash
  // before anything is written over it (once, however often the write fails).
  if (trashedDisk_ == disk) return true;
  if (tavlo_host::trashCopy(app_.dataHome(), tavlo_host::kOtherVersionPrefix, name, other,
                            tavlo_host::homeTrasher(app_.dataHome()), tavlo_host::WhenRefused::removeStaged)) {
    trashedDisk_ = disk;
    return true;
  }
  std::fprintf(stderr, "tavlo: the other version of %s could not be put in the Trash; nothing was written over it\n",
               path.c_str());
  if (asking) {
    const AlertText alert = trashRefusedAlert(name);
    if (app_.services().alert(shown, alert.message, alert.info, alert.buttons) == kSaveCopyButton) saveCopyLater();
  }
  return holdWrite();
}

bool AppWindowController::answerStands(const std::string& disk) const {
  return answered_.has_value() && answered_->disk == disk && !saveAsked_;
}

bool AppWindowController::holdWrite() {
  heldByAnswer_ = true;
  errno = ECANCELED;
  return false;
}

void AppWindowController::useOtherVersion(const std::string& path, const std::vector<std::uint8_t>& other) {
  auto opened = tavlo_host::HostSession::create(other, path, std::filesystem::path(path).stem().string(),
                                                &app_.defaults(), app_.loop());
  const bool isProject = opened != nullptr;
  if (!isProject || app_.addWindow(std::move(opened)) == nullptr) {
    const AlertText alert = otherVersionUnopenedAlert(!isProject);
    app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
    return;
  }
  discardOnClose = true;
  forgetKept();
  close();
}

void AppWindowController::saveCopyLater() {
  app_.loop().post([alive = std::weak_ptr<bool>(alive_), this] {
    if (!alive.expired() && !closed()) perform("file.save-as");
  });
}

bool AppWindowController::keep(const std::string& path, std::span<const std::uint8_t> bytes,
                               const std::string& base, bool folder) {
  const tavlo_host::UnsavedPlaces store = app_.places().unsaved();
  // Kept for a place it has left (a folder found elsewhere): one copy, at the new place.
  if (kept_.has_value() && kept_->place != path) forgetKept();
  if (!store.keep(bytes, path, session().title, base, folder)) {
    std::fprintf(stderr, "tavlo: the changes to %s could not be kept in %s either\n", path.c_str(),
                 store.folder().c_str());
    return false;
  }
  const bool first = !kept_.has_value();
  kept_ = KeptAside{path, folder, base};
  if (first && app_.reloadHome) app_.reloadHome();
  return true;
}

void AppWindowController::keepArchive(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (keptThisWrite_) return;
  keptThisWrite_ = true;
  keep(path, bytes, knownDigest(), false);
}

std::string AppWindowController::knownDigest() const {
  return onDisk_.has_value() ? onDisk_->digest : std::string();
}

void AppWindowController::keepAside() {
  tavlo_host::HostSession& held = session();
  const auto bytes = held.archive();
  if (!bytes) return;
  if (const tavlo_host::HostFolderProject* folder = held.folder.get(); folder != nullptr) {
    keep(folder->url(), *bytes, folder->knownDigest(), true);
  } else if (held.url.has_value()) {
    keep(*held.url, *bytes, knownDigest(), false);
  } else if (kept_.has_value()) {
    keep(kept_->place, *bytes, kept_->base, kept_->folder);
  }
}

void AppWindowController::forgetKept() {
  if (!kept_.has_value()) return;
  app_.places().unsaved().remove(tavlo_host::UnsavedPlaces::recoveryId(kept_->place));
  kept_.reset();
  if (app_.reloadHome) app_.reloadHome();
}

std::string AppWindowController::placeName() {
  const tavlo_host::HostSession& held = session();
  return held.url.has_value() ? std::filesystem::path(*held.url).filename().string() : held.title;
}

void AppWindowController::openedKeptVersion(const std::string& base) {
  tavlo_host::HostSession& held = session();
  if (!held.url.has_value()) return;
  kept_ = KeptAside{*held.url, false, base};
  onDisk_.reset();
  if (!base.empty()) onDisk_ = tavlo_host::ArchiveStamp::known(*held.url, base);
  held.markUnwritten();
  held.writesHeld = true;
  const AlertText alert = keptOpenedAlert(placeName());
  app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
}

void AppWindowController::openedKeptFolder(const tavlo_host::FileMap& files, const std::string& base,
                                           const std::string& keptPlace) {
  tavlo_host::HostSession& held = session();
  if (held.folder == nullptr) return;
  kept_ = KeptAside{keptPlace, true, base};
  const std::vector<std::string> asked = held.takeKeptVersion(files, base);
  held.writesHeld = true;
  // Found where it is now: kept for that place from here on.
  if (keptPlace != held.folder->url()) keepAside();
  const AlertText alert = keptOpenedAlert(placeName());
  app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
  if (asked.empty()) return;
  app_.loop().post([alive = std::weak_ptr<bool>(alive_), this, asked] {
    if (!alive.expired() && !closed()) outsideConflict(asked);
  });
}

void AppWindowController::openedKeptCopy(const std::string& keptPlace, const std::string& base) {
  if (session().url.has_value()) return;
  kept_ = KeptAside{keptPlace, true, base};
  // Asked through the window's commands, where the home window gives a project without a place its own.
  if (session().onCommand) session().onCommand("file.convert", std::nullopt);
}

tavlo_host::HostSession::BackgroundGo AppWindowController::backgroundWrite(const std::string& path) {
  // Only the plain case: a version being dropped or kept aside, a file gone,
  // another program's write or a file this window knows nothing of yet are
  // settled by `write`, at once, with the person where it asks.
  if (discardOnClose || kept_.has_value() || !onDisk_.has_value() || onDisk_->path != path ||
      onDisk_->goneFromDisk() || onDisk_->changedOnDisk()) {
    return {};
  }
  return {true, onDisk_};
}

void AppWindowController::writtenInBackground(const tavlo_host::ArchiveStamp& written) {
  // As after a write through `write`: the file is this window's own again.
  onDisk_ = written;
  answered_.reset();
  trashedDisk_.clear();
  heldByAnswer_ = false;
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

void AppWindowController::archiveDeleted() {
  const tavlo_host::HostSession& held = session();
  if (held.folder == nullptr && held.url.has_value()) deletedArchive_ = *held.url;
}

void AppWindowController::tick() {
  if (session().writeError() == 0) {
    failureSaid_ = 0;
    // Written wherever it lives now (Save As, a conversion): the kept copy has
    // done its work. A copy without a place is written only into the store.
    if (!session().edited() && session().url.has_value()) forgetKept();
  }
  session().autosaveTick(app_.loop().now());
  if (app_.updateActivity && app_.updateActivity(*this)) window_->view().forceFrame = true;
}

void AppWindowController::writeFailed() {
  const int reason = session().writeError();
  // A kept version waiting for the person's save keeps what changed meanwhile, and says nothing more.
  if (session().writesHeld) {
    keepAside();
    return;
  }
  // Until its files can be written, a folder project's version outlives the editor, as an archive's does.
  if (session().folder != nullptr) keepAside();
  const bool asked = saveAsked_;
  saveAsked_ = false;
  // The person has just answered about it, or answered before and is not asking now.
  if (std::exchange(heldByAnswer_, false)) return;
  if (failureShown_ || closed() || !window_->port().shown()) return;
  // Said once: a place that refuses a write is not asked about again and again.
  if (reason == failureSaid_ && !asked) return;
  failureSaid_ = reason;
  failureShown_ = true;
  // A kept version whose other version the Trash refused holds the write back.
  const tavlo_host::HostFolderProject* folder = session().folder.get();
  std::string refused;
  if (folder != nullptr && reason == ECANCELED) {
    for (const std::string& name : folder->refusedByTrash()) refused += (refused.empty() ? "" : ", ") + name;
  }
  // Edits a folder has no place for hold the write back too, and only a copy elsewhere keeps them.
  const std::vector<std::string> unheld =
      folder != nullptr && reason == EINVAL ? session().filesNoFolderHolds() : std::vector<std::string>{};
  const AlertText alert = !refused.empty()                                 ? trashRefusedAlert(refused)
                          : !unheld.empty()                                 ? folderCannotHoldAlert(unheld)
                          : reason == ENOENT && deletedArchive_.has_value() ? deletedArchiveAlert()
                                                                            : saveFailureAlert(reason);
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
  const std::vector<std::string> shown = held.folder != nullptr ? held.folder->unanswered() : names;
  if (shown.empty()) {
    askingOutside_ = false;
    return;
  }
  // An editor that ends while the question waits (killed, its display gone) loses nothing.
  if (held.edited()) keepAside();
  const AlertText alert = outsideChangeAlert(shown);
  const int chosen = app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons);
  askingOutside_ = false;
  held.resolveHeld(chosen == 1);
  window_->view().forceFrame = true;
  if (held.folder != nullptr && !held.folder->unanswered().empty()) outsideConflict(held.folder->unanswered());
}

bool AppWindowController::shouldClose() {
  if (discardOnClose || flushBeforeAsking()) return true;
  const AlertText alert = session().writesHeld ? keptUnwrittenAlert(placeName(), false) : closeFailureAlert();
  if (app_.services().alert(window_->port().window(), alert.message, alert.info, alert.buttons) != 2) return false;
  // Closed without saving: the file stays as it is, and nothing of the changes is kept for it.
  forgetKept();
  return true;
}

void AppWindowController::performClose() {
  if (closed() || !shouldClose()) return;
  close();
}

void AppWindowController::close() {
  if (closed()) return;
  tavlo_host::HostSession& held = session();
  // A project the person deleted, or whose other version they took, keeps no copy.
  if (discardOnClose) forgetKept();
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
    // A kept version waited for this.
    session().writesHeld = false;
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
