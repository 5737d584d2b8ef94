// tavlo_net::SerialQueue: one thread running a poll loop. Work posted from any
// thread runs there in order, woken through an eventfd; file descriptors
// watched from the queue have their handlers called there too. Everything a
// listener and its connections do happens on one such queue.
#pragma once

#include <functional>
#include <memory>

namespace tavlo_net {

class SerialQueue {
 public:
  // Starts the thread.
  static std::shared_ptr<SerialQueue> make();
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  // Runs the work on the queue after what was posted before it. False when the
  // queue has shut down: the work was not taken and will never run.
  bool post(std::function<void()> work);
  // Runs the work on the queue and returns when it is done; on the queue's own
  // thread it runs at once. False (nothing run) when the queue has shut down.
  bool sync(const std::function<void()>& work);
  bool isCurrent() const;

  // Ends the loop after the work in hand; later posts are refused. The thread
  // is joined, or left to finish by itself when shutdown runs on it.
  void shutdown();

  // On the queue only. Calls the handler with poll's revents whenever the fd
  // is ready for the events (POLLERR and POLLHUP are always reported); a second
  // watch of the same fd replaces the first.
  void watch(int fd, short events, std::function<void(short revents)> handler);
  void unwatch(int fd);
  // On the queue only. Runs before every wait; returns the longest the wait may
  // last in milliseconds, or -1 for no bound. Lets an owner keep deadlines.
  void setBeforeWait(std::function<int()> beforeWait);

  struct State;

 private:
  SerialQueue() = default;
  std::shared_ptr<State> state_;
};

}  // namespace tavlo_net
