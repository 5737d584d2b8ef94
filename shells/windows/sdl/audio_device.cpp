// Opening, starting and closing the sound device.

#include "shells/windows/sdl/audio_device.h"

bool audioFormatUsable(const SDL_AudioSpec& obtained) {
  return obtained.freq == static_cast<int>(kAudioSampleRate) && obtained.format == AUDIO_F32SYS &&
         obtained.channels == kAudioChannels;
}

void audioCallback(void* userdata, Uint8* stream, int length) {
  static_cast<AudioTransport*>(userdata)->process(reinterpret_cast<float*>(stream),
                                                   static_cast<std::uint32_t>(length / kAudioFrameBytes));
}

SDL_AudioDeviceID openPlayerAudio(AudioTransport& transport, TvAudioBlocks& blocks, TvAudioQueue& queue) {
  transport = AudioTransport();
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kAudioSampleRate);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kAudioChannels;
  wanted.samples = kAudioDeviceFrames;
  wanted.callback = audioCallback;
  wanted.userdata = &transport;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  // The device starts paused, so the callback cannot run while the transport is wired.
  if (device != 0 && audioFormatUsable(obtained)) transport = AudioTransport(&blocks, &queue);
  return device;
}

void startPlayerAudio(SDL_AudioDeviceID device) {
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

void closePlayerAudio(SDL_AudioDeviceID& device) {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
}
