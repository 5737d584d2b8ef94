// An output device for the listening tests: SDL's audio device pulling the game
// session's sound from its own thread, as the host's output device does, and a
// wait for what the device has done so far.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>

#include "editor/project/game_session.h"

namespace tvu::sound::testing {

constexpr int kOutputRate = 44100;
constexpr int kDeviceFrames = 1024;
// Generous: a loaded build machine may run the device thread late, never this late.
constexpr auto kDeviceTimeout = std::chrono::seconds(60);

inline void pullSession(void* session, Uint8* stream, int length) {
  static_cast<game::Session*>(session)->audioPull(reinterpret_cast<float*>(stream),
                                                   static_cast<uint32_t>(length / (2 * sizeof(float))));
}

// Opens the default device as float stereo fed by the session, started; 0 on failure.
inline SDL_AudioDeviceID openSessionDevice(game::Session* session, SDL_AudioSpec* obtained) {
  SDL_AudioSpec wanted{};
  wanted.freq = kOutputRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kDeviceFrames;
  wanted.callback = pullSession;
  wanted.userdata = session;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, obtained, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device;
}

// Polls until `done` answers true or the deadline passes; the device works on its own thread meanwhile.
template <typename Done>
bool waitUntil(std::chrono::steady_clock::time_point deadline, Done done) {
  constexpr Uint32 kPollMs = 10;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    SDL_Delay(kPollMs);
  }
  return true;
}

}  // namespace tvu::sound::testing
