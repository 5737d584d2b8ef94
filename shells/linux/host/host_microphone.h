// The built-in audio input as a capture device: SDL's default capture device
// in 32-bit float, 2048 frames a block, at its own channel count and rate.
// Linux asks no permission, so access counts as granted; an input that
// cannot be opened reports `unavailable`. The opening happens on the main
// loop after `start`, so a `stop` before it opens nothing.
#pragma once

#include <memory>

#include "shells/linux/host/capture_device.h"

namespace tavlo_host {

class MainLoop;

class HostMicrophone final : public HostCaptureDevice {
 public:
  explicit HostMicrophone(MainLoop& loop);
  ~HostMicrophone() override;
  HostMicrophone(const HostMicrophone&) = delete;
  HostMicrophone& operator=(const HostMicrophone&) = delete;

  // Whether the system lists a capture device.
  static bool available();
  // Tells the sound panes whether to offer recording.
  static void announce();

  void start(Deliver deliver, Opened opened) override;
  void stop() override;
  // Whether SDL's capture device is open.
  bool isOpen() const;

  struct State;

 private:
  MainLoop& loop_;
  std::shared_ptr<State> state_;
};

}  // namespace tavlo_host
