// The microphone over SDL's capture device.
#include "shells/linux/host/host_microphone.h"

#include <SDL2/SDL.h>

#include <string>

#include "editor/capi/tvu_sound.h"
#include "platform/devices/audio_input.h"
#include "platform/devices/audio_output.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

// Shared by the microphone, the opening posted to the loop (weakly) and SDL's
// callback, which runs only while the device is open.
struct HostMicrophone::State {
  bool stopped = false;
  SDL_AudioDeviceID device = 0;
  Deliver deliver;
  int channels = 0;
  double rate = 0;

  // SDL's capture thread.
  static void capture(void* userdata, Uint8* stream, int length) {
    auto* state = static_cast<State*>(userdata);
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(state->channels));
    if (frames == 0 || stream == nullptr) return;
    const auto* samples = reinterpret_cast<const float*>(stream);
    state->deliver(std::vector<float>(samples, samples + frames * static_cast<std::size_t>(state->channels)),
                   state->channels, state->rate);
  }

  bool open() {
    std::string error;
    if (!tavlo_devices::startAudioSubsystem(error)) return false;
    const tavlo_devices::OpenedInput input = tavlo_devices::openAudioInput(0, 0, &State::capture, this);
    if (input.id == 0 || input.rate <= 0 || input.channels <= 0) {
      if (input.id != 0) SDL_CloseAudioDevice(input.id);
      tavlo_devices::stopAudioSubsystem();
      return false;
    }
    device = input.id;
    channels = input.channels;
    rate = input.rate;
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  void close() {
    if (device == 0) return;
    // Returns once the callback has finished its last block.
    SDL_CloseAudioDevice(device);
    device = 0;
    tavlo_devices::stopAudioSubsystem();
  }
};

HostMicrophone::HostMicrophone(MainLoop& loop) : loop_(loop), state_(std::make_shared<State>()) {}

HostMicrophone::~HostMicrophone() { stop(); }

bool HostMicrophone::available() {
  std::string error;
  if (!tavlo_devices::startAudioSubsystem(error)) return false;
  const bool present = tavlo_devices::hasAudioInput();
  tavlo_devices::stopAudioSubsystem();
  return present;
}

void HostMicrophone::announce() { tvu_sound_set_microphone(available() ? 1 : 0); }

void HostMicrophone::start(Deliver deliver, Opened opened) {
  state_->stopped = false;
  state_->deliver = std::move(deliver);
  // No permission to ask for on Linux: access is granted, and the input opens
  // on the main loop as it would after the answer.
  loop_.post([weak = std::weak_ptr<State>(state_), opened = std::move(opened)] {
    const auto state = weak.lock();
    if (state == nullptr || state->stopped || state->device != 0) return;
    const bool open = state->open();
    if (opened) opened(open ? std::nullopt : std::optional<HostMicError>(HostMicError::unavailable));
  });
}

void HostMicrophone::stop() {
  state_->stopped = true;
  state_->close();
}

bool HostMicrophone::isOpen() const { return state_->device != 0; }

}  // namespace tavlo_host
