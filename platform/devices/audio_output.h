// The sound output device: SDL's default output in interleaved 32-bit float
// stereo at the caller's rate, fed by a callback on SDL's audio thread.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace tavlo_devices {

// Sample frames SDL asks for per callback.
inline constexpr Uint16 kOutputFrames = 2048;
inline constexpr int kOutputChannels = 2;
// Bytes of one stereo frame of 32-bit floats.
inline constexpr int kOutputFrameBytes = static_cast<int>(kOutputChannels * sizeof(float));

// Whether the device took exactly the asked format: `rate`, native float, stereo.
bool outputFormatUsable(const SDL_AudioSpec& obtained, int rate);

struct OpenedOutput {
  SDL_AudioDeviceID id = 0;   // 0 when no device opened
  bool formatUsable = false;  // the device took the asked format
};

// Opens the default output, paused, asking for `rate`, float stereo and 2048
// frames per callback with no changes allowed. SDL's audio must be started.
OpenedOutput openAudioOutput(int rate, SDL_AudioCallback callback, void* userdata);

// SDL's audio, started for one user (SDL counts them): false with SDL's reason
// when no driver can be had, for example an unknown SDL_AUDIODRIVER.
bool startAudioSubsystem(std::string& error);
// Undoes one successful start.
void stopAudioSubsystem();

}  // namespace tavlo_devices
