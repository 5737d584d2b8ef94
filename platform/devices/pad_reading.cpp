// The one mapping of SDL's controller onto the engine's pad.
#include "platform/devices/pad_reading.h"

namespace tavlo_devices {
namespace {

// SDL reports -32768..32767; each side is scaled by its own extent so both ends are exact.
constexpr float kNegativeAxisRange = 32768.0f;
constexpr float kPositiveAxisRange = 32767.0f;

// Engine button of each SDL controller button that has one; SDL's misc, paddle and
// touchpad buttons have none and are ignored. The triggers are axes in SDL.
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

}  // namespace

float stickValue(std::int16_t raw) {
  return static_cast<float>(raw) / (raw < 0 ? kNegativeAxisRange : kPositiveAxisRange);
}

float triggerValue(std::int16_t raw) { return raw <= 0 ? 0.0f : static_cast<float>(raw) / kPositiveAxisRange; }

PadReading padReading(const PadSample& sample) {
  PadReading pad;
  pad.leftX = stickValue(sample.axes[SDL_CONTROLLER_AXIS_LEFTX]);
  pad.leftY = stickValue(sample.axes[SDL_CONTROLLER_AXIS_LEFTY]);
  pad.rightX = stickValue(sample.axes[SDL_CONTROLLER_AXIS_RIGHTX]);
  pad.rightY = stickValue(sample.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
  for (const EngineButton& button : kButtons) {
    pad.buttons[button.engine] = sample.buttons[button.sdl] ? 1.0f : 0.0f;
  }
  pad.buttons[kPadLeftTrigger] = triggerValue(sample.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
  pad.buttons[kPadRightTrigger] = triggerValue(sample.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
  return pad;
}

PadSample samplePad(SDL_GameController* controller) {
  PadSample sample;
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    sample.axes[axis] = SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
  }
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    sample.buttons[button] = SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0;
  }
  return sample;
}

}  // namespace tavlo_devices
