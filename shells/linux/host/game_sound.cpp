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

SharedSound& SharedSound::process() {
  static SharedSound shared;
  return shared;
}

void SharedSound::mix(void* self, Uint8* stream, int length) {
  auto* shared = static_cast<SharedSound*>(self);
  if (shared->feeds_.empty()) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  gameSoundCallback(shared->feeds_.front(), stream, length);
  auto* out = reinterpret_cast<float*>(stream);
  const std::size_t samples = static_cast<std::size_t>(length) / sizeof(float);
  for (std::size_t i = 1; i < shared->feeds_.size(); ++i) {
    if (shared->scratch_.size() < samples) shared->scratch_.resize(samples);
    gameSoundCallback(shared->feeds_[i], reinterpret_cast<Uint8*>(shared->scratch_.data()), length);
    for (std::size_t s = 0; s < samples; ++s) out[s] += shared->scratch_[s];
  }
}

SDL_AudioDeviceID SharedSound::join(SoundFeed* feed) {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
    feeds_.push_back(feed);
    SDL_UnlockAudioDevice(device_);
    return device_;
  }
  std::string error;
  if (!tavlo_devices::startAudioSubsystem(error)) {
    std::fprintf(stderr, "Tavlo: no sound: %s\n", error.c_str());
    return 0;
  }
  feeds_.assign(1, feed);
  // Room for the largest block a feed is pulled for, made here and not on the audio thread.
  scratch_.assign(std::size_t{kMaxPullFrames} * tavlo_devices::kOutputChannels, 0.0f);
  const int rate = static_cast<int>(tvu_game_audio_rate());
  const tavlo_devices::OpenedOutput output = tavlo_devices::openAudioOutput(rate, mix, this);
  if (!output.formatUsable) {
    // A device that opened in another format plays nothing of ours, and says nothing.
    const std::string reason = SDL_GetError();
    if (output.id != 0) SDL_CloseAudioDevice(output.id);
    tavlo_devices::stopAudioSubsystem();
    feeds_.clear();
    if (output.id == 0) std::fprintf(stderr, "Tavlo: no sound: %s\n", reason.c_str());
    return 0;
  }
  device_ = output.id;
  SDL_PauseAudioDevice(device_, 0);
  return device_;
}

void SharedSound::leave(SoundFeed* feed) {
  if (device_ == 0) return;
  if (feeds_.size() > 1) {
    // The lock waits for a running callback, so none reads the feed afterwards.
    SDL_LockAudioDevice(device_);
    std::erase(feeds_, feed);
    SDL_UnlockAudioDevice(device_);
    return;
  }
  // Closing waits for a running callback, so none reads the feed or the game afterwards.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  feeds_.clear();
  tavlo_devices::stopAudioSubsystem();
}

void HostGame::startAudio() {
  if (audio_.device != 0) return;
  auto feed = std::make_unique<SoundFeed>();
  feed->game = game_;
  const SDL_AudioDeviceID device = SharedSound::process().join(feed.get());
  if (device == 0) return;
  audio_.feed = std::move(feed);
  audio_.device = device;
}

void HostGame::stopAudio() {
  if (audio_.device == 0) return;
  SharedSound::process().leave(audio_.feed.get());
  audio_.device = 0;
  audio_.feed.reset();
}

}  // namespace tavlo_host
