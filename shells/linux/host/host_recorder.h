// The microphone recorder of one host session: binds a capture device to a
// sound bank's take. Chunks arrive on the capture thread and wait in a queue
// under the recorder's lock; once a frame the main thread takes them all and
// feeds them to the bank (`pump`), or reports the device's failure. The queue
// holds at most kMaxQueuedSeconds of sound: while the main loop is stalled (a
// modal alert stops it) the oldest chunks are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "editor/capi/tvu_sound.h"
#include "shells/linux/host/capture_device.h"

namespace tavlo_host {

inline constexpr double kMaxQueuedSeconds = 30;

class HostRecorder {
 public:
  HostRecorder();
  // Stops the device, so that nothing is delivered into a recorder that is gone.
  ~HostRecorder();
  HostRecorder(const HostRecorder&) = delete;
  HostRecorder& operator=(const HostRecorder&) = delete;

  // Ends any earlier recording, then records from `device` into `bank` (not owned).
  void start(std::shared_ptr<HostCaptureDevice> device, TVUSoundBank* bank);
  // Stops the device, unbinds it and the bank, forgets a failure and the queue.
  void stop();
  // Main thread, once a frame: reports a failure, or feeds the queued chunks.
  void pump();

  // From start until stop, a reported failure or the take's end; also while
  // the device has not opened yet, so that frames keep coming.
  bool running() const { return device_ != nullptr; }
  std::int64_t framesFed() const { return framesFed_; }
  // Seconds of sound waiting in the queue (any thread).
  double queuedSeconds() const;

 private:
  struct Chunk {
    std::vector<float> samples;
    int channels = 0;
    double rate = 0;
  };
  // What the device's callbacks reach, held weakly by them.
  struct Shared {
    mutable std::mutex lock;
    std::deque<Chunk> queue;    // under lock
    double queuedSeconds = 0;   // under lock: the sound in `queue`
    std::uint64_t binding = 0;  // written under lock on the main thread: the start chunks belong to
    std::optional<HostMicError> failure;  // main thread
  };
  static void append(Shared& shared, std::uint64_t binding, Chunk chunk);

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<HostCaptureDevice> device_;
  TVUSoundBank* bank_ = nullptr;
  std::int64_t framesFed_ = 0;
  std::deque<Chunk> feeding_;  // main thread: the queue taken out, its storage kept
};

}  // namespace tavlo_host
