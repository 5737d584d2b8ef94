// Watching one folder with inotify: its own files being written, created,
// deleted, moved or changed in their attributes, and the folder itself being
// deleted or moved. A reader thread waits on the inotify queue and calls
// `onEvents` once for every batch it reads that holds a change; a queue that
// overflowed counts as a change. What the batch held is not passed on: the
// folder's owner looks at the folder itself.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tavlo_files {

class FolderWatch {
 public:
  // Starts watching; `onEvents` runs on the reader thread. `isStarted` tells
  // whether the folder could be watched at all.
  FolderWatch(const std::string& folder, std::function<void()> onEvents);
  // Stops the reader thread and waits for it; no call of `onEvents` is made
  // after it returns.
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool isStarted() const { return reader_.joinable(); }

  // True when every change made before the call has been handed to
  // `onEvents`: the kernel's queue is empty and no batch is in hand. Changes
  // are queued while the writing call runs, so a writer that sees this true
  // knows its changes were delivered.
  bool caughtUp() const;

 private:
  void read();

  int inotify_ = -1;
  int stop_ = -1;  // an eventfd that wakes the reader to end
  std::function<void()> onEvents_;
  std::atomic<bool> inHand_{false};
  std::thread reader_;
};

}  // namespace tavlo_files
