// Keeping the listed controllers open and reading them.
#include "platform/devices/controller_set.h"

#include <algorithm>

namespace tavlo_devices {

ControllerSet::ControllerSet() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) failure_ = SDL_GetError();
}

ControllerSet::~ControllerSet() {
  for (const Open& open : open_) SDL_GameControllerClose(open.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerSet::usable(std::string* why) const {
  if (!started_ && why != nullptr) *why = failure_;
  return started_;
}

std::vector<PadReading> ControllerSet::read() {
  std::vector<PadReading> pads;
  if (!started_) return pads;
  // Also looks for joysticks that came or went, when no event loop does it.
  SDL_GameControllerUpdate();
  std::vector<Open> seen;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0) continue;
    auto known = std::find_if(open_.begin(), open_.end(), [id](const Open& open) { return open.id == id; });
    SDL_GameController* controller = nullptr;
    if (known != open_.end()) {
      controller = known->controller;
      open_.erase(known);
    } else {
      controller = SDL_GameControllerOpen(index);
      if (controller == nullptr) continue;
    }
    seen.push_back({id, controller});
    if (SDL_GameControllerGetAttached(controller)) pads.push_back(padReading(samplePad(controller)));
  }
  // What is left was not listed again: gone.
  for (const Open& gone : open_) SDL_GameControllerClose(gone.controller);
  open_ = std::move(seen);
  return pads;
}

}  // namespace tavlo_devices
