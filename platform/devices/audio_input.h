// The sound input device: SDL's default capture device in 32-bit float at the
// caller's rate and channel count, its blocks handed to a callback on SDL's
// audio thread.
#pragma once

#include <SDL2/SDL.h>

namespace tavlo_devices {

// Sample frames per captured block.
inline constexpr Uint16 kInputFrames = 2048;

struct OpenedInput {
  SDL_AudioDeviceID id = 0;  // 0 when no capture device opened
  int rate = 0;              // what the device records at
  int channels = 0;
};

// Whether the system lists any capture device. SDL's audio must be started.
bool hasAudioInput();

// Opens the default capture device, paused, asking for float samples at `rate`
// in `channels`; SDL may give another rate or channel count, which the answer
// says, but never another sample format. A rate or channel count of 0 asks for
// the device's own (SDL's defaults when the driver cannot say). SDL's audio
// must be started.
OpenedInput openAudioInput(int rate, int channels, SDL_AudioCallback callback, void* userdata);

}  // namespace tavlo_devices
