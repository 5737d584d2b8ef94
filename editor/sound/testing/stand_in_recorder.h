// tvu::sound::testing::StandInRecorder: the host's microphone recorder for
// tests. It starts on a pane's open request 8 "start" and stops on "stop";
// blocks pushed from any thread wait in its queue under a lock, and drain(),
// run once a frame on the main thread, hands them to the bank's take until the
// bank refuses one, or reports a capture failure it was told of.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "editor/capi/tvu.h"

namespace tvu::sound::testing {

class StandInRecorder {
 public:
  // The open request kind a bank pane uses for the microphone.
  static constexpr uint32_t kMicrophoneRequest = 8;

  // Reads a frame's open request (each serial once): "start" binds `bank` and
  // starts, "stop" stops. Main thread.
  void hear(const TVUFrame* frame, TVUSoundBank* bank);
  // One captured block of interleaved frames. Any thread.
  void push(const float* samples, uint32_t frames, uint32_t channels, uint32_t rate);
  // The next drain reports that the device failed: access denied or no device.
  void fail(bool denied);
  // Once a frame on the main thread.
  void drain();

  bool running() const { return bank_ != nullptr; }
  uint32_t starts = 0;
  uint32_t stops = 0;

 private:
  struct Block {
    std::vector<float> samples;
    uint32_t channels;
    uint32_t rate;
  };
  void stop();

  std::mutex lock_;
  std::vector<Block> queue_;  // under lock_
  TVUSoundBank* bank_ = nullptr;
  uint32_t heardSerial_ = 0;
  int failure_ = -1;  // -1 none, else the `denied` to report
};

}  // namespace tvu::sound::testing
