// Opening the sound input.
#include "platform/devices/audio_input.h"

namespace tavlo_devices {

// Opens the default capture device, filling in a missing rate or channel count from the device's
// own values, and reports what SDL granted.
bool hasAudioInput() { return SDL_GetNumAudioDevices(1) > 0; }

OpenedInput openAudioInput(int rate, int channels, SDL_AudioCallback callback, void* userdata) {
  if (rate <= 0 || channels <= 0) {
    char* name = nullptr;
    SDL_AudioSpec own{};
    // SDL allocates the name, so it is freed here. If the query fails, the missing values go on as
    // 0.
    if (SDL_GetDefaultAudioInfo(&name, &own, 1) == 0) {
      SDL_free(name);
      if (rate <= 0) rate = own.freq;
      if (channels <= 0) channels = own.channels;
    }
  }
  SDL_AudioSpec wanted{};
  wanted.freq = rate > 0 ? rate : 0;
  wanted.format = AUDIO_F32SYS;
  // The field has 8 bits: 300 would wrap to 44, so a count outside 1 to 255 becomes 0.
  wanted.channels = static_cast<Uint8>(channels > 0 && channels <= 255 ? channels : 0);
  wanted.samples = kInputFrames;
  wanted.callback = callback;
  wanted.userdata = userdata;
  SDL_AudioSpec obtained{};
  OpenedInput device;
  device.id = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device.id == 0) return device;
  device.rate = obtained.freq;
  device.channels = obtained.channels;
  return device;
}

}  // namespace tavlo_devices
