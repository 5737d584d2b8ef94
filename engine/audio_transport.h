// Handing mixed blocks from the game thread to the audio thread without a lock.
// The host owns the block storage and the queue; the game thread writes them
// through AudioBlockWriter, the audio thread reads them through AudioTransport.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio_format.h"

inline constexpr std::uint32_t kAudioRingBlocks = 15;
inline constexpr std::uint32_t kAudioQueueEntries = 128;

// The host's block storage: the ring of blocks, the count of blocks completed
// since the start, and the ring index of the block the next tick writes. The
// block made by tick k is block k mod 15.
struct TvAudioBlocks {
  float samples[kAudioRingBlocks][kAudioBlockSamples];
  std::atomic<std::uint64_t> blocksWritten;
  std::uint64_t nextBlock;  // written and read by the game thread only
};

// One announced block. The second member is the host's own; the transport never reads it.
struct TvAudioQueueEntry {
  std::uint64_t sequence;  // the block's number k since the start
  double rate;
};

// Single-producer, single-consumer queue of announced blocks. The game thread
// writes entries and writeIndex, the audio thread readIndex.
struct TvAudioQueue {
  TvAudioQueueEntry entries[kAudioQueueEntries];
  std::atomic<std::uint64_t> writeIndex;
  std::atomic<std::uint64_t> readIndex;
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(sizeof(TvAudioQueueEntry) == 16);
static_assert(sizeof(std::atomic<std::uint64_t>) == sizeof(std::uint64_t));

// Number of queued entries as the given side sees it.
std::uint64_t queuedEntries(std::uint64_t writeIndex, std::uint64_t readIndex);

// The audio thread's reader: plays each announced block at rate 1 once two are
// queued, and silence when there is nothing to play.
class AudioTransport {
 public:
  AudioTransport() = default;
  AudioTransport(TvAudioBlocks* blocks, TvAudioQueue* queue) : blocks_(blocks), queue_(queue) {}

  // Fills `frames` stereo frames of `out` from the blocks, or with silence.
  void process(float* out, std::uint32_t frames);
  // Copies `frames` frames from the blocks at the playhead and advances it.
  void subprocess(float* out, std::uint32_t frames);
  // Frames left before the current block's end at the current rate.
  std::int64_t getAvailableBufferedFrames() const;
  static void silence(float* out, std::uint32_t frames);

  double playhead() const { return playhead_; }
  double end() const { return end_; }
  double rate() const { return rate_; }

 private:
  TvAudioBlocks* blocks_ = nullptr;
  TvAudioQueue* queue_ = nullptr;
  double playhead_ = 0.0;  // absolute frame position of the next frame to play
  double end_ = 0.0;       // absolute frame position where the current block's data ends
  double rate_ = 0.0;      // 0 while stopped, 1 while playing
};

// The game thread's writer: one block per tick into the ring, announced after
// it is complete. While 13 entries wait (15 blocks less the one playing and a
// spare) a tick is mixed into a scratch block that is never announced, so no
// block is written while it is read and sequence numbers stay contiguous.
class AudioBlockWriter {
 public:
  static constexpr std::uint64_t kMaxWaitingEntries = kAudioRingBlocks - 2;

  AudioBlockWriter(TvAudioBlocks& blocks, TvAudioQueue& queue) : blocks_(blocks), queue_(queue) {}

  // The block the coming tick mixes into.
  float* nextBlock();
  // Announces the block nextBlock() gave; false when it was the scratch block.
  bool publish();

 private:
  TvAudioBlocks& blocks_;
  TvAudioQueue& queue_;
  bool toScratch_ = false;
  std::array<float, kAudioBlockSamples> scratch_{};
};
