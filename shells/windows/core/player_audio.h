// The player's side of the game sound: the 15 blocks the Engine mixes into, one
// tick each, the 128-entry ring that announces them, and the transport the audio
// device's callback drives. The game thread writes through the engine's one
// block writer; the audio thread only reads.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio_transport.h"

class PlayerAudio {
 public:
  PlayerAudio();
  PlayerAudio(const PlayerAudio&) = delete;
  PlayerAudio& operator=(const PlayerAudio&) = delete;

  // Game thread: the block the coming tick mixes into, then its announcement
  // (false when the tick went to the writer's unannounced scratch block).
  float* nextBlock() { return writer_.nextBlock(); }
  bool publish() { return writer_.publish(); }

  // Lets the transport read the blocks and the ring; until then every callback
  // writes silence. Called once the audio device has the engine's format.
  void connectTransport() { transport_ = AudioTransport(blocks_.get(), queue_.get()); }
  // Audio thread: fills a device buffer of `bytes` bytes of stereo float frames.
  void fillDeviceBuffer(float* out, std::uint32_t bytes) { transport_.process(out, framesInBytes(bytes)); }
  static std::uint32_t framesInBytes(std::uint32_t bytes) { return bytes / (kAudioChannels * sizeof(float)); }

  const TvAudioBlocks& blocks() const { return *blocks_; }
  TvAudioQueue& queue() { return *queue_; }

 private:
  std::unique_ptr<TvAudioBlocks> blocks_;
  std::unique_ptr<TvAudioQueue> queue_;
  AudioBlockWriter writer_;
  AudioTransport transport_;
};
