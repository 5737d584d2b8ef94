// Opening the sound output and starting SDL's audio.
#include "platform/devices/audio_output.h"

#include "platform/devices/sound_library_quiet.h"

namespace tavlo_devices {

// Opens the default output and checks the granted format against the asked one, and starts and
// stops the SDL audio this depends on.
bool outputFormatUsable(const SDL_AudioSpec& obtained, int rate) {
  return obtained.freq == rate && obtained.format == AUDIO_F32SYS && obtained.channels == kOutputChannels;
}

OpenedOutput openAudioOutput(int rate, SDL_AudioCallback callback, void* userdata) {
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kOutputChannels;
  wanted.samples = kOutputFrames;
  wanted.callback = callback;
  wanted.userdata = userdata;
  SDL_AudioSpec obtained{};
  OpenedOutput device;
  device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  // A failed open leaves nothing to judge, so the id is tested first.
  device.formatUsable = device.id != 0 && outputFormatUsable(obtained, rate);
  return device;
}

bool startAudioSubsystem(std::string& error) {
  quietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  // Copied at once, because a later SDL call may replace the message.
  error = SDL_GetError();
  return false;
}

void stopAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

}  // namespace tavlo_devices
