// The player's game controllers: up to four, each read as the pad slot it was
// opened into, opened and closed as SDL reports devices coming and going.
#pragma once

#include <SDL2/SDL.h>

#include "engine/input_record.h"
#include "shells/desktop/input_gamepad.h"

class GamepadSlots {
 public:
  GamepadSlots() = default;
  GamepadSlots(const GamepadSlots&) = delete;
  GamepadSlots& operator=(const GamepadSlots&) = delete;
  ~GamepadSlots() { closeAll(); }

  // Visits joystick device indices from 0 while fewer than four controllers are
  // open, opening each game controller into the lowest free slot.
  void openPresent();
  // Opens an added controller, closes a removed one; other events are ignored.
  void handleEvent(const SDL_Event& event);
  // SDL's controller state into the four pad records; empty slots read as not connected.
  void read(TvGamepadState (&pads)[kTvGamepads]);
  void closeAll();

  SDL_GameController* controllerIn(int slot) const { return controllers_[slot]; }
  int openCount() const;

 private:
  void openDevice(int deviceIndex);

  PadSlotTable table_;
  SDL_GameController* controllers_[kTvGamepads] = {};
};
