// Opening, starting and closing the sound device.

#include "shells/windows/sdl/audio_device.h"

// Opens a sound device in the engine's format, connects it to the transport that fills its
// buffers, and starts or closes it. The order is open, wire, start, close, and the transport must
// outlive the open device because the callback holds its address.
bool audioFormatUsable(const SDL_AudioSpec& obtained) {
  return obtained.freq == static_cast<int>(kAudioSampleRate) && obtained.format == AUDIO_F32SYS &&
         obtained.channels == kAudioChannels;
}

void audioCallback(void* userdata, Uint8* stream, int length) {
  // SDL gives the length in bytes, while the transport counts whole frames.
  static_cast<AudioTransport*>(userdata)->process(reinterpret_cast<float*>(stream),
                                                   static_cast<std::uint32_t>(length / kAudioFrameBytes));
}

OpenedAudioDevice openAudioDevice(SDL_AudioCallback callback, void* userdata) {
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kAudioSampleRate);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kAudioChannels;
  wanted.samples = kAudioDeviceFrames;
  wanted.callback = callback;
  wanted.userdata = userdata;
  SDL_AudioSpec obtained{};
  OpenedAudioDevice device;
  // Passing 0 as the last argument allows SDL no changes to the wanted format.
  device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  device.formatUsable = device.id != 0 && audioFormatUsable(obtained);
  return device;
}

SDL_AudioDeviceID openPlayerAudio(AudioTransport& transport, TvAudioBlocks& blocks, TvAudioQueue& queue) {
  // Drops any earlier wiring, so a device with an unusable format stays unconnected.
  transport = AudioTransport();
  const OpenedAudioDevice device = openAudioDevice(audioCallback, &transport);
  // The device starts paused, so the callback cannot run while the transport is wired.
  if (device.formatUsable) transport = AudioTransport(&blocks, &queue);
  return device.id;
}

void startPlayerAudio(SDL_AudioDeviceID device) {
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

void closePlayerAudio(SDL_AudioDeviceID& device) {
  if (device != 0) SDL_CloseAudioDevice(device);
  // Zeroing the caller's id makes a second close do nothing.
  device = 0;
}
