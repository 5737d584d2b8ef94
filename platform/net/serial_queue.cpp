// The poll loop behind SerialQueue.
#include "platform/net/serial_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlo_net {

struct Watch {
  short events = 0;
  uint64_t serial = 0;  // tells a watch from a later one on a reused fd within one round
  std::function<void(short)> handler;
};

struct SerialQueue::State {
  std::mutex lock;
  std::deque<std::function<void()>> posted;  // under lock
  bool stopping = false;                     // under lock
  int wakeFd = -1;
  std::thread::id threadId;
  std::thread thread;
  // Touched on the queue's thread only.
  std::map<int, Watch> watches;
  uint64_t nextSerial = 1;
  std::function<int()> beforeWait;

  void wake() {
    const uint64_t one = 1;
    // A full counter still wakes the loop, so a failed write loses nothing.
    [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
  }

  void drainWake() {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
  }

  // Runs the work posted so far; false once the queue is stopping.
  bool runPosted() {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> guard(lock);
      if (stopping) return false;
      batch.swap(posted);
    }
    for (auto& work : batch) work();
    return true;
  }

  void loop() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> serials;
    while (runPosted()) {
      const int timeout = beforeWait ? beforeWait() : -1;
      {
        std::lock_guard<std::mutex> guard(lock);
        if (stopping) break;
        if (!posted.empty()) continue;
      }
      fds.clear();
      serials.clear();
      fds.push_back(pollfd{wakeFd, POLLIN, 0});
      serials.push_back(0);
      for (const auto& [fd, w] : watches) {
        fds.push_back(pollfd{fd, w.events, 0});
        serials.push_back(w.serial);
      }
      const int ready = ::poll(fds.data(), fds.size(), timeout);
      if (ready < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[0].revents) drainWake();
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        // An earlier handler of this round may have removed or replaced the watch.
        auto found = watches.find(fds[i].fd);
        if (found == watches.end() || found->second.serial != serials[i]) continue;
        auto handler = found->second.handler;
        handler(fds[i].revents);
      }
    }
    // Work left behind is released here, on the thread, where its owners expect it.
    std::deque<std::function<void()>> left;
    {
      std::lock_guard<std::mutex> guard(lock);
      left.swap(posted);
    }
    left.clear();
    watches.clear();
    beforeWait = nullptr;
  }
};

std::shared_ptr<SerialQueue> SerialQueue::make() {
  std::shared_ptr<SerialQueue> queue(new SerialQueue());
  auto state = std::make_shared<State>();
  state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  queue->state_ = state;
  std::mutex started;
  std::condition_variable startedSignal;
  bool running = false;
  state->thread = std::thread([state, &started, &startedSignal, &running] {
    {
      std::lock_guard<std::mutex> guard(started);
      state->threadId = std::this_thread::get_id();
      running = true;
    }
    startedSignal.notify_one();
    state->loop();
    ::close(state->wakeFd);
  });
  std::unique_lock<std::mutex> guard(started);
  startedSignal.wait(guard, [&] { return running; });
  return queue;
}

SerialQueue::~SerialQueue() { shutdown(); }

bool SerialQueue::post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->stopping) return false;
    state_->posted.push_back(std::move(work));
  }
  state_->wake();
  return true;
}

namespace {

// Signals the waiting caller of sync when the posted work is released, whether
// it ran or was dropped unrun by a shutdown.
struct SyncWait {
  std::mutex lock;
  std::condition_variable signal;
  bool released = false;
  bool ran = false;
};

struct SyncRelease {
  std::shared_ptr<SyncWait> wait;
  ~SyncRelease() {
    std::lock_guard<std::mutex> guard(wait->lock);
    wait->released = true;
    wait->signal.notify_one();
  }
};

}  // namespace

bool SerialQueue::sync(const std::function<void()>& work) {
  if (isCurrent()) {
    work();
    return true;
  }
  auto wait = std::make_shared<SyncWait>();
  auto release = std::make_shared<SyncRelease>();
  release->wait = wait;
  const bool taken = post([&work, release] {
    work();
    std::lock_guard<std::mutex> guard(release->wait->lock);
    release->wait->ran = true;
  });
  release.reset();
  if (!taken) return false;
  std::unique_lock<std::mutex> guard(wait->lock);
  wait->signal.wait(guard, [&] { return wait->released; });
  return wait->ran;
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == state_->threadId; }

void SerialQueue::shutdown() {
  {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->stopping) return;
    state_->stopping = true;
  }
  state_->wake();
  if (isCurrent()) {
    state_->thread.detach();
  } else if (state_->thread.joinable()) {
    state_->thread.join();
  }
}

void SerialQueue::watch(int fd, short events, std::function<void(short)> handler) {
  Watch& w = state_->watches[fd];
  w.events = events;
  w.serial = state_->nextSerial++;
  w.handler = std::move(handler);
}

void SerialQueue::unwatch(int fd) { state_->watches.erase(fd); }

void SerialQueue::setBeforeWait(std::function<int()> beforeWait) { state_->beforeWait = std::move(beforeWait); }

}  // namespace tavlo_net
