// What the recorder records from: a capture device that delivers chunks of
// interleaved float samples on its own thread and says once, on the main
// thread, whether it opened.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo_host {

// The two ways a capture device fails, in this order.
enum class HostMicError : std::uint8_t {
  denied,       // the person or the system refused access
  unavailable,  // the input could not be opened
};

class HostCaptureDevice {
 public:
  // A chunk of interleaved samples, its channel count and its rate; capture thread.
  using Deliver = std::function<void(std::vector<float> samples, int channels, double rate)>;
  // Once, on the main thread: nothing on success, else the failure.
  using Opened = std::function<void(std::optional<HostMicError> failure)>;

  virtual ~HostCaptureDevice() = default;
  virtual void start(Deliver deliver, Opened opened) = 0;
  virtual void stop() = 0;
};

}  // namespace tavlo_host
