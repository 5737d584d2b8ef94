// The audio thread's AudioTransport and the game thread's AudioBlockWriter.
// Ordering: block contents, then blocksWritten, then the entry, then writeIndex
// are released by the game thread and acquired in the opposite order here.

#include "engine/audio_transport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Playback starts, and restarts after running dry, once this many blocks wait.
constexpr std::uint64_t kBlocksToStart = 2;

}  // namespace

// Adding the queue size first keeps the unsigned subtraction from wrapping: write 2 and read 126
// give (2 + 128 - 126) % 128 = 4. Both indexes must be below 128, and equal ones mean empty.
std::uint64_t queuedEntries(std::uint64_t writeIndex, std::uint64_t readIndex) {
  return (writeIndex + kAudioQueueEntries - readIndex) % kAudioQueueEntries;
}

void AudioTransport::silence(float* out, std::uint32_t frames) {
  std::memset(out, 0, std::size_t{frames} * kAudioChannels * sizeof(float));
}

std::int64_t AudioTransport::getAvailableBufferedFrames() const {
  if (rate_ > 0) return static_cast<std::int64_t>((end_ - playhead_) / rate_);
  if (rate_ < 0) return static_cast<std::int64_t>((playhead_ - end_) / rate_);
  return 0;
}

// Does no bounds check; process limits frames to what is available. Frame 23000 is in block 15,
// which is ring slot 0, at offset 950.
void AudioTransport::subprocess(float* out, std::uint32_t frames) {
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint64_t position = static_cast<std::uint64_t>(playhead_);
    const float* frame =
        blocks_->samples[(position / kAudioBlockFrames) % kAudioRingBlocks] + (position % kAudioBlockFrames) * kAudioChannels;
    out[0] = frame[0];
    out[1] = frame[1];
    out += kAudioChannels;
    playhead_ += rate_;
  }
}

void AudioTransport::process(float* out, std::uint32_t frames) {
  if (blocks_ == nullptr || queue_ == nullptr) return silence(out, frames);
  const std::uint64_t readIndex = queue_->readIndex.load(std::memory_order_relaxed);
  // The two-block wait applies only while stopped. Once playing, a single queued entry is enough
  // to carry on.
  if (rate_ == 0 && queuedEntries(queue_->writeIndex.load(std::memory_order_acquire), readIndex) < kBlocksToStart) {
    return silence(out, frames);
  }
  std::uint32_t remaining = frames;
  while (remaining > 0) {
    std::int64_t available = rate_ != 0 ? static_cast<std::int64_t>((end_ - playhead_) / rate_) : 0;
    if (available <= 0) {
      const std::uint64_t read = queue_->readIndex.load(std::memory_order_relaxed);
      if (queuedEntries(queue_->writeIndex.load(std::memory_order_acquire), read) == 0) {
        rate_ = 0;
        return silence(out, remaining);
      }
      // Copied before readIndex moves on, since the release store hands the entry back to the
      // writer.
      const std::uint64_t sequence = queue_->entries[read].sequence;
      queue_->readIndex.store((read + 1) % kAudioQueueEntries, std::memory_order_release);
      const std::uint64_t written = blocks_->blocksWritten.load(std::memory_order_acquire);
      // Capped by the finished blocks, so playback cannot run into one still being mixed. Sequence
      // 3 ends at 4 * 1470 = 5880.
      end_ = static_cast<double>(std::min(sequence + 1, written) * kAudioBlockFrames);
      rate_ = 1.0;
      available = static_cast<std::int64_t>(end_ - playhead_);
      // An entry that ends at or before the playhead is used up without playing, and the loop
      // tries the next.
      if (available <= 0) continue;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::int64_t>(remaining, available));
    subprocess(out, count);
    out += std::size_t{count} * kAudioChannels;
    remaining -= count;
  }
}

float* AudioBlockWriter::nextBlock() {
  const std::uint64_t waiting = queuedEntries(queue_.writeIndex.load(std::memory_order_relaxed),
                                              queue_.readIndex.load(std::memory_order_acquire));
  // Remembered for publish, because the audio thread may free an entry in between and a fresh test
  // could then announce a block that was never filled.
  toScratch_ = waiting >= kMaxWaitingEntries;
  return toScratch_ ? scratch_.data() : blocks_.samples[blocks_.nextBlock];
}

// Call once after each nextBlock, when the samples are complete. The count is raised before the
// entry is announced; otherwise the reader's cap could cut the block off. Scratch ticks advance
// neither the count nor the ring index.
bool AudioBlockWriter::publish() {
  if (toScratch_) return false;
  const std::uint64_t sequence = blocks_.blocksWritten.load(std::memory_order_relaxed);
  blocks_.blocksWritten.store(sequence + 1, std::memory_order_release);
  blocks_.nextBlock = (blocks_.nextBlock + 1) % kAudioRingBlocks;
  const std::uint64_t write = queue_.writeIndex.load(std::memory_order_relaxed);
  queue_.entries[write] = {sequence, 1.0};
  queue_.writeIndex.store((write + 1) % kAudioQueueEntries, std::memory_order_release);
  return true;
}
