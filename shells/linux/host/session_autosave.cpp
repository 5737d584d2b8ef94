// The project reaches the disk by itself: the window's timer ticks the
// autosave, which writes an archive project whole (in the background, or
// through the window's writer), or a folder project's changed files, once the
// core's timer says a save is due. After a failure the place is tried again by itself, each pause
// twice the one before, as a place that refuses a write mostly refuses the
// next one too; edits made meanwhile go through the writer on the usual
// schedule, which keeps them safe when it cannot write them. Flush writes
// whatever is pending at once. A version kept aside and opened again waits,
// held, for the person's own save.
#include <algorithm>
#include <cerrno>

#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
void HostSession::autosaveTick(double at) {
  // The timer is no frame: panes closed since the last frame would leave their views dangling.
  readPanes();
  bool busy = false;
  for (const Pane& pane : panes) {
    const std::int32_t kind = pane.info.view_kind;
    if (kind >= kSpriteView && kind <= kFontView && tvu_view_pixel_busy(pane.view)) {
      busy = true;
      break;
    }
  }
  tvu_autosave_set_busy(autosave_, busy ? 1 : 0);
  // Half a stroke is no document: it is copied out once the gesture ends.
  if (busy) return;
  syncEdits();
  // The write under way settles itself; what changed meanwhile is for the next.
  if (background_ != nullptr) return;
  if (writeError_ == 0) {
    if (tvu_autosave_due(autosave_, at) && !startBackgroundWrite()) writeNow(at);
    return;
  }
  // Writes are failing. With nothing pending there is nothing to try for.
  if (!tvu_autosave_pending(autosave_)) {
    clearWriteFailure();
    return;
  }
  // Edits made since are written (or kept safe by the writer) as they would
  // be anyway; without them the place is tried again after a growing pause.
  if ((editedSinceFailure_ && tvu_autosave_due(autosave_, at)) || at >= retryAt_) writeNow(at);
}

void HostSession::clearWriteFailure() {
  writeError_ = 0;
  retryPause_ = 0;
  retryAt_ = 0;
  editedSinceFailure_ = false;
}

void HostSession::noteWriteFailure(double at) {
  writeError_ = errno != 0 ? errno : EIO;
  retryPause_ = retryPause_ == 0 ? kFirstRetryPause : std::min(retryPause_ * 2, kLongestRetryPause);
  retryAt_ = at + retryPause_;
  editedSinceFailure_ = false;
}

bool HostSession::writeFailed(std::uint32_t generation, double at) {
  noteWriteFailure(at);
  tvu_autosave_failed(autosave_, generation, at);
  if (onWriteFailed) onWriteFailed();
  return false;
}

bool HostSession::writeNow(double at) {
  if (writesHeld) {
    const std::uint32_t generation = tvu_autosave_begin(autosave_);
    errno = ECANCELED;
    return writeFailed(generation, at);
  }
  if (folder != nullptr) return writeFolder(at);
  if (!writer) return false;
  const std::uint32_t generation = tvu_autosave_begin(autosave_);
  const auto bytes = archive();
  errno = 0;
  if (bytes && writer(*bytes)) {
    clearWriteFailure();
    tvu_autosave_written(autosave_, generation);
    // Edits made while the bytes were written stay pending, and the project edited.
    if (!tvu_autosave_pending(autosave_)) setEdited(false);
    return true;
  }
  return writeFailed(generation, at);
}

bool HostSession::writeFolder(double at) {
  syncAllEdits();
  // What other programs changed is settled before anything could overwrite it.
  takeOutsideChanges();
  // A callback of the take-in may have made the project an archive again.
  if (folder == nullptr) return writeNow(at);
  const std::uint32_t generation = tvu_autosave_begin(autosave_);
  std::map<std::string, std::vector<std::uint8_t>> files = contentFiles();
  // A file deleted outside and kept for its tab is written back only once the person edits it.
  std::erase_if(keptDeleted_, [&files, this](const auto& entry) {
    const auto current = host_->file(entry.first);
    if (current && *current == entry.second) {
      files.erase(entry.first);
      return false;
    }
    return true;
  });
  followKeptDeleted();
  std::vector<std::string> held;
  errno = 0;
  bool written = folder->write(files, &held);
  int failure = errno;
  // What the folder has no place for was not written: the save does not say it was.
  if (written && !filesNoFolderHolds().empty()) {
    written = false;
    failure = EINVAL;
  }
  // Changed outside after the scan above: held like the scan's own finds.
  if (!held.empty() && onOutsideConflict) onOutsideConflict(held);
  errno = failure;
  if (written) {
    clearWriteFailure();
    tvu_autosave_written(autosave_, generation);
    if (!tvu_autosave_pending(autosave_)) setEdited(false);
    return true;
  }
  return writeFailed(generation, at);
}

bool HostSession::flush() {
  // A write that failed in the background is tried again below, through the writer.
  finishBackgroundWrite();
  if (tvu_game_save_storage(game()) != 0) noteEdit();
  syncAllEdits();
  if (!tvu_autosave_pending(autosave_)) return true;
  return writeNow(now());
}

}  // namespace tavlo_host
