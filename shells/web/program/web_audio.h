// The game's sound in the browser: the engine's mixed blocks, read through the
// same transport the desktop's audio thread drives, queued into one OpenAL source
// (emscripten's OpenAL plays through Web Audio). The page opens it on the first key
// or click, as browsers allow sound only then; until it is open the blocks are
// still read, so a silent page keeps the same pace.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio_transport.h"

// What the mixer gave so far, for the page's test runs.
struct WebAudioCount {
  std::uint64_t blocks = 0;     // tick-sized reads
  std::uint64_t audible = 0;    // reads with any sample that is not zero
  std::uint64_t checksum = 0xcbf29ce484222325ull;  // FNV-1a of the samples' bits, in order
};

class WebAudioOutput {
 public:
  WebAudioOutput() = default;
  ~WebAudioOutput();
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  // False when the browser gives no sound device; the game then runs silent.
  bool open();
  // Reads one tick of frames from the transport and queues them for playing.
  void pump(AudioTransport& transport);
  const WebAudioCount& count() const { return count_; }

 private:
  void queue(const float* samples, std::uint32_t frames);

  void* device_ = nullptr;
  void* context_ = nullptr;
  unsigned source_ = 0;
  bool floatFormat_ = false;
  std::vector<unsigned> freeBuffers_;
  std::vector<float> block_;
  std::vector<std::int16_t> shorts_;
  WebAudioCount count_;
};
