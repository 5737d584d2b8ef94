// Opening, starting and closing the sound device.

#include "shells/desktop/audio_device.h"

bool audioFormatUsable(const SDL_AudioSpec& obtained) {
  return tavlo_devices::outputFormatUsable(obtained, static_cast<int>(kAudioSampleRate));
}

void audioCallback(void* userdata, Uint8* stream, int length) {
  static_cast<AudioTransport*>(userdata)->process(reinterpret_cast<float*>(stream),
                                                   static_cast<std::uint32_t>(length / kAudioFrameBytes));
}

SDL_AudioDeviceID openPlayerAudio(AudioTransport& transport, TvAudioBlocks& blocks, TvAudioQueue& queue) {
  transport = AudioTransport();
  const tavlo_devices::OpenedOutput device =
      tavlo_devices::openAudioOutput(static_cast<int>(kAudioSampleRate), audioCallback, &transport);
  // The device starts paused, so the callback cannot run while the transport is wired.
  if (device.formatUsable) transport = AudioTransport(&blocks, &queue);
  return device.id;
}

void startPlayerAudio(SDL_AudioDeviceID device) {
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

void closePlayerAudio(SDL_AudioDeviceID& device) {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
}
