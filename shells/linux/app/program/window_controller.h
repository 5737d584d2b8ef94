// One project window's controller: it owns the window and, through it, the
// project's host session; it writes the project through the session's writer,
// ticks autosave and the assistant's activity a quarter-second apart, says when
// a write failed or files changed outside the editor, decides whether the
// window may close, and carries out the commands the window hands the shell.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shells/linux/app/window/project_window.h"
#include "shells/linux/host/archive_stamp.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_program {

class AppDelegate;

// How often a window ticks autosave and the assistant's activity.
inline constexpr double kWindowTickInterval = tavlo_host::kAutosaveTick;

class AppWindowController {
 public:
  // The window for the session, not yet shown; null with the reason.
  static std::unique_ptr<AppWindowController> create(AppDelegate& app,
                                                     std::shared_ptr<tavlo_host::HostSession> session,
                                                     std::string& error);
  ~AppWindowController();
  AppWindowController(const AppWindowController&) = delete;
  AppWindowController& operator=(const AppWindowController&) = delete;

  tavlo_app::ProjectWindow& window() { return *window_; }
  tavlo_host::HostSession& session() { return window_->session(); }
  bool closed() const { return window_->closed(); }

  // Writes what is pending now; false (the failure said through the
  // save-failure alert) when something stays unwritten.
  bool flush();
  // The same for a question that says the failure itself (closing, quitting):
  // the save-failure alert stays away, so the person is not told twice.
  bool flushBeforeAsking();
  // The person or a command asks to close: closes unless the project cannot be
  // written and the person keeps the window.
  void performClose();
  // Whether the window may close: written, thrown away, or the person agrees to lose the changes.
  bool shouldClose();
  // Tears the window's services down and hides it; the delegate frees it later.
  void close();

  // Centres, shows and raises the window and gives it the keyboard.
  void showInFront();
  // Shows the window under the front one, without the keyboard.
  void showBehind();

  // A command the window root hands back: the assistant's undo first, then the
  // pane that sent it, then the shell's own switch.
  void perform(const std::string& command, const std::optional<tavlo_host::HostSession::Pane>& pane = std::nullopt);
  // Writing the project failed: the alert, once for each reason until a write
  // succeeds or the person saves, and only while the window shows; it offers
  // to save a copy elsewhere.
  void writeFailed();
  // Tavlo moved the window's archive to the Trash: the project is not written
  // there again (a copy put back from the Trash would meet it). Its next write
  // says so, as for a project folder that went, offering to save a copy.
  void archiveDeleted();
  // Files changed both on disk and here: the person picks a side.
  void outsideConflict(const std::vector<std::string>& names);
  // Files dropped on the window go into its project.
  void importDropped(const std::vector<std::string>& paths);
  // One quarter-second tick: autosave, then the assistant's activity.
  void tick();

  // The appearance from the preferences: every view of the window follows it.
  void applyAppearance(bool dark);

  // This window shows the version of its archive that was kept while it could
  // not be written there (`base`: the digest of what the archive held then,
  // empty when unknown). The person is told so; it is written there once
  // they save, and the kept copy goes then, or when they close without saving.
  void openedKeptVersion(const std::string& base);
  // The same for a folder project: the folder's files as kept then for
  // `keptPlace` (where the folder was), `base` the digest of what the folder
  // was known to hold. Where the folder has changed since, the person is
  // asked which version to keep.
  void openedKeptFolder(const tavlo_host::FileMap& files, const std::string& base, const std::string& keptPlace);
  // This window, which has no place, shows the changes kept for the project
  // folder that was at `keptPlace`: they stay kept as that folder's until the
  // person gives them a place, which they are asked for now.
  void openedKeptCopy(const std::string& keptPlace, const std::string& base);
  // The person let the window's unwritten changes go: the copy kept aside goes too.
  void forgetKept();
  // The name the project's place goes by, for the questions about it.
  std::string placeName();

  // A deleted project's windows close without writing anything.
  bool discardOnClose = false;
  // After the preview pane drew a frame (the game window and the picture of --screenshot follow the game).
  std::function<void()> onPreviewFrame;
  // Closes the window's game window, when one is open.
  std::function<void()> closeGameWindow;
  bool failureShown() const { return failureShown_; }
  bool askingOutside() const { return askingOutside_; }

 private:
  AppWindowController(AppDelegate& app, std::unique_ptr<tavlo_app::ProjectWindow> window);
  void connect();
  bool write(std::span<const std::uint8_t> bytes);
  // Whether autosave may write the archive in the background, and what it is
  // known to hold; what a background write left on disk.
  tavlo_host::HostSession::BackgroundGo backgroundWrite(const std::string& path);
  void writtenInBackground(const tavlo_host::ArchiveStamp& written);
  // Writes the archive at its place, once the person agreed where the file
  // there is not the one this window read or wrote last; false (errno set)
  // when nothing was written.
  bool writeToPlace(const std::string& path, std::span<const std::uint8_t> bytes);
  // Whether this window's version (`bytes`) may go to `path` now: when the
  // file there is gone or another program changed it, the person is asked
  // (once for what the disk holds, again when they save), the version kept
  // aside first; keeping theirs sends the other version to the Trash first.
  bool mayWriteOver(const std::string& path, std::span<const std::uint8_t> bytes);
  // Whether the person's last answer still stands for the disk as it is: it
  // was about the same thing, and the person is not saving by hand.
  bool answerStands(const std::string& disk) const;
  // A write held back by the person's answer: false, said by the question itself.
  bool holdWrite();
  // The other version opens in a window of its own; only then does this one
  // let its version go. When it cannot open, this window stays as it was.
  void useOtherVersion(const std::string& path, const std::vector<std::uint8_t>& other);
  // Saves a copy elsewhere, once the question that offered it has gone.
  void saveCopyLater();
  // The version that could not be written to `path` (a project folder when
  // `folder`) goes to the recovery store; forgetKept takes it out once it is
  // written or let go.
  bool keep(const std::string& path, std::span<const std::uint8_t> bytes, const std::string& base, bool folder);
  // The archive's version, kept before the write to `path` fails or the person is asked about it.
  void keepArchive(const std::string& path, std::span<const std::uint8_t> bytes);
  // What the window holds now, kept for its place.
  void keepAside();
  // The digest of the archive as this window last read or wrote it; empty when unknown.
  std::string knownDigest() const;


  AppDelegate& app_;
  std::unique_ptr<tavlo_app::ProjectWindow> window_;
  tavlo_host::MainLoop::TimerId timer_ = 0;
  bool failureShown_ = false;
  bool askingOutside_ = false;
  int failureSaid_ = 0;          // the reason of the failure last said; 0 since a write succeeded
  bool saveAsked_ = false;       // the person asked to save: a failure is said even when said before
  std::optional<tavlo_host::ArchiveStamp> onDisk_;  // the archive as this window last read or wrote it
  // The person's last answer about the archive on disk: about what (the other
  // version's digest, or empty for a file gone), and whether it was to write
  // this window's version there (Keep Mine, Save It Here Again).
  struct DiskAnswer {
    std::string disk;
    bool writeOver = false;
  };
  std::optional<DiskAnswer> answered_;
  std::string trashedDisk_;          // the digest of the other version already put in the Trash
  bool heldByAnswer_ = false;        // the last write was held back by an answer, which said so itself
  // What the recovery store holds of this window: the place its unwritten
  // version belongs to, whether that is a project folder, and what the place
  // was known to hold (for a copy that has no place of its own yet).
  struct KeptAside {
    std::string place;
    bool folder = false;
    std::string base;
  };
  std::optional<KeptAside> kept_;
  bool keptThisWrite_ = false;  // the write under way has kept its version already
  std::optional<std::string> deletedArchive_;       // where the archive was that Tavlo moved to the Trash
  // Cleared when the controller goes: callbacks queued on the loop hold it weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
