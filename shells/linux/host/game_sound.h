// The game's sound output: an SDL device pulling the core game's mixed
// interleaved stereo straight into SDL's buffer on the audio thread.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>

#include "editor/capi/tvu_game.h"

namespace tavlo_host {

// The most frames one callback is served: larger blocks get silence.
inline constexpr std::uint32_t kMaxPullFrames = 8192;

// How the callback asks the core for sound; the core's pull unless a test
// counts the calls.
using SoundPull = void (*)(TVUGame* game, float* buffer, std::uint32_t frames);

// What the callback reads: set before the device starts, unchanged while it runs.
struct SoundFeed {
  TVUGame* game = nullptr;
  SoundPull pull = tvu_game_audio_pull;
};

// SDL's callback over a SoundFeed: `length` bytes of interleaved float stereo.
// A block of more than kMaxPullFrames pulls nothing and is filled with zeros
// (SDL does not clear its buffer); an empty block pulls nothing.
void gameSoundCallback(void* feed, Uint8* stream, int length);

// One open sound output.
struct GameSound {
  SDL_AudioDeviceID device = 0;
  std::unique_ptr<SoundFeed> feed;  // the callback's; kept in place while the device is open
};

}  // namespace tavlo_host
