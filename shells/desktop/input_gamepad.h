// One controller's part of the input record, and which controller reads as
// which pad slot.
#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>

#include "engine/input_record.h"
#include "platform/devices/pad_reading.h"

// A trigger counts as down above this amount.
inline constexpr float kTriggerDownThreshold = 0.01f;

// The mapping and scaling are the editor's too, so a game reads a controller
// the same in the player and in the editor's preview.
using tavlo_devices::PadSample;
using tavlo_devices::stickValue;
using tavlo_devices::triggerValue;

// The slot's record for a connected controller in this state.
void fillGamepad(TvGamepadState& pad, const PadSample& sample);

// The controllers in the four pad slots, by joystick instance id. A controller
// takes the lowest free slot and keeps it until it is removed.
class PadSlotTable {
 public:
  static constexpr SDL_JoystickID kFree = -1;

  PadSlotTable() { ids_.fill(kFree); }
  // The slot given to `id`, its own when it has one, or -1 when all are taken.
  int assign(SDL_JoystickID id);
  // The slot `id` held, now free, or -1 when it held none.
  int release(SDL_JoystickID id);
  int slotOf(SDL_JoystickID id) const;
  SDL_JoystickID idIn(int slot) const { return ids_[slot]; }

 private:
  std::array<SDL_JoystickID, kTvGamepads> ids_;
};
