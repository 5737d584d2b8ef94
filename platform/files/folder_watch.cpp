// The inotify reader: poll on the queue and a stop eventfd, read whole batches,
// and hand on a batch when any of its events is a change to the folder.
#include "platform/files/folder_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tavlo_files {
namespace {

constexpr std::uint32_t kWatchedEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Room for many events in one read; each is a header and a name of at most NAME_MAX + 1 bytes.
constexpr std::size_t kBatchBytes = 64 * 1024;

}  // namespace

FolderWatch::FolderWatch(const std::string& folder, std::function<void()> onEvents) : onEvents_(std::move(onEvents)) {
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  stop_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (inotify_ < 0 || stop_ < 0 || ::inotify_add_watch(inotify_, folder.c_str(), kWatchedEvents | IN_ONLYDIR) < 0) return;
  reader_ = std::thread([this] { read(); });
}

FolderWatch::~FolderWatch() {
  if (reader_.joinable()) {
    const std::uint64_t one = 1;
    while (::write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    reader_.join();
  }
  if (inotify_ >= 0) ::close(inotify_);
  if (stop_ >= 0) ::close(stop_);
}

bool FolderWatch::caughtUp() const {
  // The queue first: a batch read after this look is in hand until handed on.
  int queued = 0;
  if (::ioctl(inotify_, FIONREAD, &queued) != 0) return true;
  return queued == 0 && !inHand_.load();
}

void FolderWatch::read() {
  alignas(inotify_event) char batch[kBatchBytes];
  for (;;) {
    pollfd waits[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) {
      if (waits[0].revents != 0) return;
      continue;
    }
    inHand_.store(true);
    const ssize_t got = ::read(inotify_, batch, sizeof batch);
    if (got <= 0) {
      inHand_.store(false);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return;
    }
    bool changed = false;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(batch + at);
      if ((event->mask & (kWatchedEvents | IN_Q_OVERFLOW)) != 0) changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    if (changed) onEvents_();
    inHand_.store(false);
  }
}

}  // namespace tavlo_files
