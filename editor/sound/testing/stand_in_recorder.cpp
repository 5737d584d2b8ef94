// The stand-in recorder: requests, the locked queue and the per-frame drain.
#include "editor/sound/testing/stand_in_recorder.h"

#include <cstring>
#include <utility>

namespace tvu::sound::testing {

// Carries captured blocks from any thread to a bank's take. hear binds bank_, push queues copies,
// and drain empties the queue into the bank; a refusal or a failure ends in stop, which unbinds
// the bank and discards waiting blocks. Only queue_ is guarded by lock_, so calls that touch bank_
// or failure_ belong on one thread.
void StandInRecorder::hear(const TVUFrame* frame, TVUSoundBank* bank) {
  if (frame == nullptr || frame->open_serial == 0 || frame->open_serial == heardSerial_) return;
  heardSerial_ = frame->open_serial;
  if (frame->open_kind != kMicrophoneRequest || frame->open_name == nullptr) return;
  if (std::strcmp(frame->open_name, "start") == 0) {
    ++starts;
    // A failure reported before this start must not end the new recording.
    failure_ = -1;
    bank_ = bank;
  } else if (std::strcmp(frame->open_name, "stop") == 0) {
    ++stops;
    stop();
  }
}

void StandInRecorder::push(const float* samples, uint32_t frames, uint32_t channels, uint32_t rate) {
  Block block{std::vector<float>(samples, samples + static_cast<size_t>(frames) * channels), channels, rate};
  const std::lock_guard<std::mutex> guard(lock_);
  queue_.push_back(std::move(block));
}

void StandInRecorder::fail(bool denied) { failure_ = denied ? 1 : 0; }

void StandInRecorder::drain() {
  if (bank_ == nullptr) return;
  if (failure_ >= 0) {
    tvu_sound_bank_record_failed(bank_, failure_);
    failure_ = -1;
    stop();
    return;
  }
  // Swapped out so that the bank is fed without holding the lock, which stop() takes itself.
  std::vector<Block> blocks;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    blocks.swap(queue_);
  }
  for (const Block& block : blocks) {
    const auto frames = static_cast<uint32_t>(block.samples.size() / block.channels);
    if (!tvu_sound_bank_record_feed(bank_, block.samples.data(), frames, block.channels, block.rate)) {
      stop();
      return;
    }
  }
}

void StandInRecorder::stop() {
  bank_ = nullptr;
  const std::lock_guard<std::mutex> guard(lock_);
  queue_.clear();
}

}  // namespace tvu::sound::testing
