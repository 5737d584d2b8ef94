// The connected game controllers, read in the order SDL lists them: each
// joystick SDL knows a controller mapping for is opened on first sight and
// closed once SDL no longer lists it. Joysticks without a mapping take no place.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/devices/pad_reading.h"

namespace tavlo_devices {

class ControllerSet {
 public:
  // Starts SDL's controller support for as long as the set lives.
  ControllerSet();
  ~ControllerSet();
  ControllerSet(const ControllerSet&) = delete;
  ControllerSet& operator=(const ControllerSet&) = delete;

  // False with SDL's reason when controllers cannot be read here at all.
  bool usable(std::string* why = nullptr) const;
  // Every connected controller's state now, in SDL's order.
  std::vector<PadReading> read();

 private:
  struct Open {
    SDL_JoystickID id;
    SDL_GameController* controller;
  };
  bool started_ = false;
  std::string failure_;
  std::vector<Open> open_;
};

}  // namespace tavlo_devices
