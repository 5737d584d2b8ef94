// Controller axes, buttons and triggers, and pad slot assignment.

#include "shells/desktop/input_gamepad.h"

// Turns controller samples into pad records and keeps track of which joystick id holds which slot.
// The table marks free slots with kFree, so one search finds both a controller's slot and the
// lowest free one.
static_assert(kTvGamepadButtons == tavlo_devices::kPadButtons);

void fillGamepad(TvGamepadState& pad, const PadSample& sample) {
  const tavlo_devices::PadReading reading = tavlo_devices::padReading(sample);
  pad = {};
  pad.connected = 1;
  pad.leftX = reading.leftX;
  pad.leftY = reading.leftY;
  pad.rightX = reading.rightX;
  pad.rightY = reading.rightY;
  for (int button = 0; button < tavlo_devices::kPadButtons; ++button) {
    pad.buttons[button].value = reading.buttons[button];
    pad.buttons[button].down = reading.buttons[button] > 0.0f ? 1 : 0;
  }
  // Runs after the loop to override its result: a trigger at 0.005 was marked down there and is
  // set back to up, while its value stays 0.005.
  for (const int trigger : {tavlo_devices::kPadLeftTrigger, tavlo_devices::kPadRightTrigger}) {
    pad.buttons[trigger].down = reading.buttons[trigger] > kTriggerDownThreshold ? 1 : 0;
  }
}

int PadSlotTable::slotOf(SDL_JoystickID id) const {
  for (int slot = 0; slot < kTvGamepads; ++slot) {
    if (ids_[slot] == id) return slot;
  }
  return -1;
}

int PadSlotTable::assign(SDL_JoystickID id) {
  // Without this check kFree would match an empty slot and pass for a controller that owns it.
  if (id == kFree) return -1;
  if (const int own = slotOf(id); own >= 0) return own;
  const int slot = slotOf(kFree);
  if (slot >= 0) ids_[slot] = id;
  return slot;
}

int PadSlotTable::release(SDL_JoystickID id) {
  if (id == kFree) return -1;
  const int slot = slotOf(id);
  if (slot >= 0) ids_[slot] = kFree;
  return slot;
}
