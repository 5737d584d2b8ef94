// Controller axes, buttons and triggers, and pad slot assignment.

#include "shells/windows/sdl/input_gamepad.h"

namespace {

// Turns raw controller samples into pad records and keeps controllers in numbered slots.
// fillGamepad rebuilds a whole record from one PadSample, scaling the axes and sending buttons
// through a table, while PadSlotTable separately tracks which slot a joystick id holds. The two
// share no state, so the caller joins a slot to its record.
constexpr float kNegativeAxisRange = 32768.0f;
constexpr float kPositiveAxisRange = 32767.0f;

// SDL reports triggers as axes, so they have no row in kButtons; 11 and 12 fill the gap that table
// leaves between 10 and 13.
constexpr int kEngineLeftTrigger = 11;
constexpr int kEngineRightTrigger = 12;

// Engine button of each SDL controller button that has one; SDL's misc, paddle and
// touchpad buttons have none and are ignored.
struct EngineButton {
  SDL_GameControllerButton sdl;
  int engine;
};
constexpr EngineButton kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 0},          {SDL_CONTROLLER_BUTTON_B, 1},
    {SDL_CONTROLLER_BUTTON_X, 2},          {SDL_CONTROLLER_BUTTON_Y, 3},
    {SDL_CONTROLLER_BUTTON_BACK, 4},       {SDL_CONTROLLER_BUTTON_GUIDE, 5},
    {SDL_CONTROLLER_BUTTON_START, 6},      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 7},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 8}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 9},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 10}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 13},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 14}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 15},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 16},
};

void setTrigger(TvButtonState& button, std::int16_t raw) {
  button.value = triggerValue(raw);
  // A raw 327 gives about 0.00998 and stays up; 328 gives about 0.01001 and counts as down.
  button.down = button.value > kTriggerDownThreshold ? 1 : 0;
}

}  // namespace

float stickValue(std::int16_t raw) {
  // Each side is divided by its own limit because a signed 16-bit axis reaches one step further
  // below zero than above.
  return static_cast<float>(raw) / (raw < 0 ? kNegativeAxisRange : kPositiveAxisRange);
}

float triggerValue(std::int16_t raw) { return static_cast<float>(raw) / kPositiveAxisRange; }

void fillGamepad(TvGamepadState& pad, const PadSample& sample) {
  // Clears the earlier state first, since the loop below writes only pressed buttons.
  pad = {};
  pad.connected = 1;
  pad.leftX = stickValue(sample.axes[SDL_CONTROLLER_AXIS_LEFTX]);
  pad.leftY = stickValue(sample.axes[SDL_CONTROLLER_AXIS_LEFTY]);
  pad.rightX = stickValue(sample.axes[SDL_CONTROLLER_AXIS_RIGHTX]);
  pad.rightY = stickValue(sample.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
  for (const EngineButton& button : kButtons) {
    if (!sample.buttons[button.sdl]) continue;
    pad.buttons[button.engine].down = 1;
    pad.buttons[button.engine].value = 1.0f;
  }
  setTrigger(pad.buttons[kEngineLeftTrigger], sample.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
  setTrigger(pad.buttons[kEngineRightTrigger], sample.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
}

int PadSlotTable::slotOf(SDL_JoystickID id) const {
  for (int slot = 0; slot < kTvGamepads; ++slot) {
    if (ids_[slot] == id) return slot;
  }
  return -1;
}

int PadSlotTable::assign(SDL_JoystickID id) {
  // kFree marks empty entries, so looking it up as an id would match a free slot.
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
