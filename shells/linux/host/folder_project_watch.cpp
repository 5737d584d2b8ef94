// Watching an open folder project. The inotify reader thread only posts to the
// loop; the loop's thread gathers the posts into deliveries: the first after
// a quiet spell at once, later ones at most every kWatchLatency. Posts and
// timers reach the delivery state only weakly, so none of them runs a
// callback once watching stopped.
#include <atomic>
#include <limits>

#include "platform/files/folder_watch.h"
#include "shells/linux/host/folder_project.h"

namespace tavlo_host {

// Outside the anonymous namespace: HostFolderProject::Watcher, declared in the header, holds it.
struct FolderWatchDelivery {
  MainLoop* loop = nullptr;
  std::function<void()> onChange;
  double lastDelivered = -std::numeric_limits<double>::infinity();
  MainLoop::TimerId pending = 0;  // the timer of a delivery gathered for later, or 0
  // Set by the reader thread while a post of it waits in the loop's queue, so
  // batches read before the loop gets to it make one post between them.
  std::atomic<bool> posted{false};

  void deliver() {
    pending = 0;
    lastDelivered = loop->now();
    // The callback may stop the watch and so free this state; it is held by the caller.
    if (onChange) onChange();
  }
};

namespace {

void changed(const std::weak_ptr<FolderWatchDelivery>& weak) {
  const std::shared_ptr<FolderWatchDelivery> delivery = weak.lock();
  if (!delivery) return;
  delivery->posted.store(false);
  if (delivery->pending != 0) return;
  const double wait = delivery->lastDelivered + kWatchLatency - delivery->loop->now();
  if (wait <= 0) {
    delivery->deliver();
    return;
  }
  delivery->pending = delivery->loop->after(wait, [weak] {
    if (const std::shared_ptr<FolderWatchDelivery> held = weak.lock()) held->deliver();
  });
}

}  // namespace

struct HostFolderProject::Watcher {
  std::shared_ptr<FolderWatchDelivery> delivery;
  std::unique_ptr<tavlo_files::FolderWatch> watch;

  ~Watcher() {
    // The reader thread ends first, so nothing is posted after the timer is cancelled.
    watch.reset();
    if (delivery->pending != 0) delivery->loop->cancel(delivery->pending);
  }
};

// Here, where the watcher is complete, so that its pointer can be destroyed.
HostFolderProject::HostFolderProject(std::string url, std::string dataHome)
    : trash(homeTrasher(dataHome)), url_(std::move(url)), dataHome_(std::move(dataHome)) {}

void HostFolderProject::watch(MainLoop& loop, std::function<void()> onChange) {
  stopWatching();
  auto watcher = std::make_unique<Watcher>();
  watcher->delivery = std::make_shared<FolderWatchDelivery>();
  watcher->delivery->loop = &loop;
  watcher->delivery->onChange = std::move(onChange);
  const std::weak_ptr<FolderWatchDelivery> weak = watcher->delivery;
  watcher->watch = std::make_unique<tavlo_files::FolderWatch>(url_, [&loop, weak] {
    const std::shared_ptr<FolderWatchDelivery> delivery = weak.lock();
    if (delivery && !delivery->posted.exchange(true)) loop.post([weak] { changed(weak); });
  });
  watcher_ = std::move(watcher);
}

bool HostFolderProject::isWatching() const { return watcher_ && watcher_->watch->isStarted(); }

bool HostFolderProject::caughtUp() const { return !isWatching() || watcher_->watch->caughtUp(); }

void HostFolderProject::stopWatching() { watcher_.reset(); }

HostFolderProject::~HostFolderProject() { stopWatching(); }

}  // namespace tavlo_host
