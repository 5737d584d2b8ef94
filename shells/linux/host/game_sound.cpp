// The game's sound device: opened on the main thread, fed on SDL's audio thread.
#include "shells/linux/host/game_sound.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/devices/audio_output.h"
#include "shells/linux/host/host_game.h"

namespace tavlo_host {

void gameSoundCallback(void* userdata, Uint8* stream, int length) {
  const auto* feed = static_cast<const SoundFeed*>(userdata);
  const auto frames = static_cast<std::uint32_t>(length / tavlo_devices::kOutputFrameBytes);
  if (frames > kMaxPullFrames) {
    // SDL hands its buffer over as it was; left alone it would play stale memory.
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  if (frames == 0) return;
  feed->pull(feed->game, reinterpret_cast<float*>(stream), frames);
}

void HostGame::startAudio() {
  if (audio_.device != 0) return;
  std::string error;
  if (!tavlo_devices::startAudioSubsystem(error)) {
    std::fprintf(stderr, "Tavlo: no sound: %s\n", error.c_str());
    return;
  }
  auto feed = std::make_unique<SoundFeed>();
  feed->game = game_;
  const int rate = static_cast<int>(tvu_game_audio_rate());
  const tavlo_devices::OpenedOutput output = tavlo_devices::openAudioOutput(rate, gameSoundCallback, feed.get());
  if (!output.formatUsable) {
    // A device that opened in another format plays nothing of ours, and says nothing.
    const std::string reason = SDL_GetError();
    if (output.id != 0) SDL_CloseAudioDevice(output.id);
    tavlo_devices::stopAudioSubsystem();
    if (output.id == 0) std::fprintf(stderr, "Tavlo: no sound: %s\n", reason.c_str());
    return;
  }
  audio_.feed = std::move(feed);
  audio_.device = output.id;
  SDL_PauseAudioDevice(audio_.device, 0);
}

void HostGame::stopAudio() {
  if (audio_.device == 0) return;
  // Closing waits for a running callback, so none reads the feed or the game afterwards.
  SDL_CloseAudioDevice(audio_.device);
  audio_.device = 0;
  audio_.feed.reset();
  tavlo_devices::stopAudioSubsystem();
}

}  // namespace tavlo_host
