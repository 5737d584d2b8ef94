// One controller's part of the input record, and which controller reads as
// which pad slot.
#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>

#include "engine/input_record.h"

// A trigger counts as down above this amount.
inline constexpr float kTriggerDownThreshold = 0.01f;

// One controller's raw state as SDL reports it.
struct PadSample {
  std::int16_t axes[SDL_CONTROLLER_AXIS_MAX] = {};
  bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
};

// A stick axis as -1 to 1: full left is -1 exactly, full right 1 exactly.
float stickValue(std::int16_t raw);
// A trigger axis as 0 to 1.
float triggerValue(std::int16_t raw);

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
