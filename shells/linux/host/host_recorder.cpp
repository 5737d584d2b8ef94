// The recorder: the locked queue the capture thread fills, and the pump.
#include "shells/linux/host/host_recorder.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tavlo_host {
namespace {

// The rate the core is told: the nearest whole number, halves away from zero.
std::uint32_t wholeRate(double rate) {
  const double rounded = std::round(rate);
  if (!(rounded >= 1)) return 1;
  if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(rounded);
}

}  // namespace

HostRecorder::HostRecorder() : shared_(std::make_shared<Shared>()) {}

HostRecorder::~HostRecorder() { stop(); }

void HostRecorder::append(Shared& shared, std::uint64_t binding, Chunk chunk) {
  const double seconds = static_cast<double>(chunk.samples.size() / static_cast<std::size_t>(chunk.channels)) /
                         chunk.rate;
  const std::lock_guard<std::mutex> guard(shared.lock);
  if (binding != shared.binding) return;  // a chunk of an earlier recording
  shared.queue.push_back(std::move(chunk));
  shared.queuedSeconds += seconds;
  while (shared.queuedSeconds > kMaxQueuedSeconds && !shared.queue.empty()) {
    const Chunk& oldest = shared.queue.front();
    shared.queuedSeconds -=
        static_cast<double>(oldest.samples.size() / static_cast<std::size_t>(oldest.channels)) / oldest.rate;
    shared.queue.pop_front();
  }
  if (shared.queue.empty()) shared.queuedSeconds = 0;
}

void HostRecorder::start(std::shared_ptr<HostCaptureDevice> device, TVUSoundBank* bank) {
  stop();
  if (device == nullptr) return;
  std::uint64_t binding = 0;
  {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    binding = ++shared_->binding;
  }
  device_ = device;
  bank_ = bank;
  framesFed_ = 0;
  const std::weak_ptr<Shared> weakShared = shared_;
  const std::weak_ptr<HostCaptureDevice> weakDevice = device;
  auto deliver = [weakShared, binding](std::vector<float> samples, int channels, double rate) {
    // A chunk without a frame or a usable rate is dropped here, before it takes a place in the queue.
    if (channels <= 0 || samples.size() < static_cast<std::size_t>(channels) || !std::isfinite(rate) || rate <= 0) {
      return;
    }
    if (const auto shared = weakShared.lock()) append(*shared, binding, Chunk{std::move(samples), channels, rate});
  };
  auto opened = [weakShared, weakDevice, binding](std::optional<HostMicError> failure) {
    const auto shared = weakShared.lock();
    const auto reporting = weakDevice.lock();
    // Read without the lock: the main thread is the only one that writes it.
    if (shared == nullptr || reporting == nullptr || shared->binding != binding || !failure) return;
    shared->failure = failure;
  };
  device->start(std::move(deliver), std::move(opened));
}

void HostRecorder::stop() {
  if (device_ != nullptr) {
    // The device is unbound first, so a stop that reports back finds nothing running.
    const std::shared_ptr<HostCaptureDevice> device = std::move(device_);
    device_ = nullptr;
    device->stop();
  }
  bank_ = nullptr;
  shared_->failure.reset();
  const std::lock_guard<std::mutex> guard(shared_->lock);
  ++shared_->binding;
  shared_->queue.clear();
  shared_->queuedSeconds = 0;
}

void HostRecorder::pump() {
  if (bank_ == nullptr || device_ == nullptr) return;
  if (shared_->failure) {
    tvu_sound_bank_record_failed(bank_, *shared_->failure == HostMicError::denied);
    stop();
    return;
  }
  {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    feeding_.swap(shared_->queue);
    shared_->queuedSeconds = 0;
  }
  for (const Chunk& chunk : feeding_) {
    if (chunk.channels <= 0 || chunk.samples.size() < static_cast<std::size_t>(chunk.channels)) continue;
    const auto channels = static_cast<std::uint32_t>(chunk.channels);
    const auto frames = static_cast<std::uint32_t>(chunk.samples.size() / channels);
    const bool recording = tvu_sound_bank_record_feed(bank_, chunk.samples.data(), frames, channels, wholeRate(chunk.rate));
    framesFed_ += frames;
    if (!recording) {
      feeding_.clear();
      stop();
      return;
    }
  }
  feeding_.clear();
}

double HostRecorder::queuedSeconds() const {
  const std::lock_guard<std::mutex> guard(shared_->lock);
  return shared_->queuedSeconds;
}

}  // namespace tavlo_host
