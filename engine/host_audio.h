// An engine host's side of the game sound, the same for the player and the
// editor's game session: the 15 blocks the Engine mixes into, one tick each, the
// 128-entry ring that announces them, and the transport the audio thread drives.
// The game thread writes through the engine's one block writer; the audio thread
// only reads.
#pragma once

#include <memory>

#include "engine/audio_transport.h"

class HostAudio {
 public:
  HostAudio();
  HostAudio(const HostAudio&) = delete;
  HostAudio& operator=(const HostAudio&) = delete;

  // Game thread: the block the coming tick mixes into, then its announcement
  // (false when the tick went to the writer's unannounced scratch block).
  float* nextBlock() { return writer_.nextBlock(); }
  bool publish() { return writer_.publish(); }

  // What the audio thread wires together: the transport it drives and the blocks
  // and ring it reads. All stay in place for the host's life.
  AudioTransport& transport() { return transport_; }
  TvAudioBlocks& blocks() { return *blocks_; }
  TvAudioQueue& queue() { return *queue_; }

 private:
  std::unique_ptr<TvAudioBlocks> blocks_;
  std::unique_ptr<TvAudioQueue> queue_;
  AudioBlockWriter writer_;
  AudioTransport transport_;
};
