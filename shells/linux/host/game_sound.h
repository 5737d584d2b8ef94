// The game's sound output: an SDL device pulling the core game's mixed
// interleaved stereo straight into SDL's buffer on the audio thread.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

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

// One game's part in the process's sound output.
struct GameSound {
  SDL_AudioDeviceID device = 0;     // the shared device while this game plays into it
  std::unique_ptr<SoundFeed> feed;  // the callback's; kept in place while it is joined
};

// The one sound output of the process: every project window's game that plays
// joins it, and SDL's callback mixes what they pull. Some drivers open only one
// output device at a time, and one device is all any of them needs. Main thread.
class SharedSound {
 public:
  static SharedSound& process();
  // Adds the feed, opening the device (and SDL's audio) for the first; 0 when
  // no device could be had, having said why when the reason is worth saying.
  SDL_AudioDeviceID join(SoundFeed* feed);
  // Takes the feed out once no callback reads it, closing the device for the last.
  void leave(SoundFeed* feed);

 private:
  static void mix(void* self, Uint8* stream, int length);
  SDL_AudioDeviceID device_ = 0;
  std::vector<SoundFeed*> feeds_;  // changed under SDL's device lock
  std::vector<float> scratch_;     // the audio thread's, for every feed after the first
};

}  // namespace tavlo_host
