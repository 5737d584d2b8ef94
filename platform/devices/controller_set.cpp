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
  bool opened = false;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0) continue;
    auto known = std::find_if(open_.begin(), open_.end(), [id](const Open& open) { return open.id == id; });
    if (known != open_.end()) {
      seen.push_back(*known);
      open_.erase(known);
    } else if (SDL_GameControllerOpen(index) != nullptr) {
      seen.push_back({id, SDL_GameControllerFromInstanceID(id)});
      opened = true;
    }
  }
  // What is left was not listed again: gone.
  for (const Open& gone : open_) SDL_GameControllerClose(gone.controller);
  open_ = std::move(seen);
  // A controller just opened holds its state from before the last update.
  if (opened) SDL_GameControllerUpdate();
  for (const Open& open : open_) {
    if (SDL_GameControllerGetAttached(open.controller)) pads.push_back(padReading(samplePad(open.controller)));
  }
  return pads;
}

}  // namespace tavlo_devices
