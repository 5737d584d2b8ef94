// The player's sound output: one SDL device whose callback lets the engine's
// AudioTransport copy the announced blocks out, or silence.
#pragma once

#include <SDL2/SDL.h>

#include "engine/audio_transport.h"
#include "platform/devices/audio_output.h"

// Sample frames SDL asks for per callback.
inline constexpr Uint16 kAudioDeviceFrames = tavlo_devices::kOutputFrames;
// Bytes of one stereo frame of 32-bit floats.
inline constexpr int kAudioFrameBytes = static_cast<int>(kAudioChannels * sizeof(float));
static_assert(kAudioChannels == tavlo_devices::kOutputChannels);

// The format the blocks are mixed in: 44100 Hz, native 32-bit float, stereo.
bool audioFormatUsable(const SDL_AudioSpec& obtained);

// SDL's callback; `userdata` is the AudioTransport.
void audioCallback(void* userdata, Uint8* stream, int length);

// Opens the device with `transport` as the callback's reader.
// Only when the device opened in the blocks' format is the transport wired to
// `blocks` and `queue`; otherwise it plays silence. The id, or 0 when no device
// opened (the game then runs without sound). `transport` must stay in place
// until the device is closed.
SDL_AudioDeviceID openPlayerAudio(AudioTransport& transport, TvAudioBlocks& blocks, TvAudioQueue& queue);
// Unpauses a device; nothing for 0.
void startPlayerAudio(SDL_AudioDeviceID device);
// Closes a device (the callback has returned for good afterwards) and sets the id to 0.
void closePlayerAudio(SDL_AudioDeviceID& device);
