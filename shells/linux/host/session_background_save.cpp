// Autosave of a large archive without freezing the window: the archive's
// snapshot is taken on the loop's thread, packed and written on a thread of its
// own, and the result taken in back on the loop's thread.
#include <thread>

#include "shells/linux/host/archive_write.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

struct HostSession::BackgroundSave {
  BackgroundSave(TVUArchiveSnapshot* snapshot, std::string path, std::optional<ArchiveStamp> known)
      : write(snapshot, std::move(path), std::move(known)) {}
  // Whoever lets go of it last waits for the write: it is never cut off halfway.
  ~BackgroundSave() {
    if (thread.joinable()) thread.join();
  }
  BackgroundSave(const BackgroundSave&) = delete;
  BackgroundSave& operator=(const BackgroundSave&) = delete;

  std::uint64_t number = 0;
  std::uint32_t generation = 0;  // the autosave generation it writes
  ArchiveWrite write;            // the thread's alone until it is joined
  std::thread thread;
};

bool HostSession::startBackgroundWrite() {
  if (!backgroundWrite || folder != nullptr || !url || background_ != nullptr) return false;
  const BackgroundGo answer = backgroundWrite(*url);
  if (!answer.go) return false;
  syncAllEdits();
  const std::uint32_t generation = tvu_autosave_begin(autosave_);
  TVUArchiveSnapshot* snapshot = tvu_game_archive_snapshot(game());
  if (snapshot == nullptr) {
    tvu_autosave_failed(autosave_, generation, now());
    return false;
  }
  auto save = std::make_shared<BackgroundSave>(snapshot, *url, answer.known);
  save->number = ++backgroundSaves_;
  save->generation = generation;
  save->thread = std::thread([write = &save->write, &loop = loop_, session = weak_from_this(), number = save->number] {
    write->run();
    loop.post([session, number] {
      const std::shared_ptr<HostSession> held = session.lock();
      // Flush, Save As or closing may have taken the result in already.
      if (held == nullptr || held->background_ == nullptr || held->background_->number != number) return;
      if (!held->finishBackgroundWrite()) held->writeNow(held->now());
    });
  });
  background_ = std::move(save);
  return true;
}

bool HostSession::finishBackgroundWrite() {
  if (background_ == nullptr) return true;
  const std::shared_ptr<BackgroundSave> save = std::move(background_);
  save->thread.join();
  tvu_game_keep_packed(game(), save->write.snapshot());
  if (save->write.outcome() != ArchiveWrite::Outcome::Written) {
    tvu_autosave_failed(autosave_, save->generation, now());
    return false;
  }
  clearWriteFailure();
  tvu_autosave_written(autosave_, save->generation);
  // Edits made while the archive was written stay pending, and the project edited.
  if (!tvu_autosave_pending(autosave_)) setEdited(false);
  if (onWrittenInBackground && save->write.stamp().has_value()) onWrittenInBackground(*save->write.stamp());
  return true;
}

}  // namespace tavlo_host
