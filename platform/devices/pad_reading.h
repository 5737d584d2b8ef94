// One game controller's state as a game reads it, whichever host reads it: the
// engine's 17 buttons in its order, SDL's buttons mapped onto them by one table,
// sticks from -1 to 1 as SDL gives them (down positive) and triggers from 0 to 1.
#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>

namespace tavlo_devices {

inline constexpr int kPadButtons = 17;
inline constexpr int kPadLeftTrigger = 11;
inline constexpr int kPadRightTrigger = 12;

// One controller's raw state as SDL reports it.
struct PadSample {
  std::int16_t axes[SDL_CONTROLLER_AXIS_MAX] = {};
  bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
};

// A controller in the engine's terms: a, b, x, y, back, guide, start, left and
// right stick presses, left and right shoulders, left and right triggers, then
// the direction pad's up, down, left and right; plain buttons are 0 or 1.
struct PadReading {
  float leftX = 0.0f;
  float leftY = 0.0f;
  float rightX = 0.0f;
  float rightY = 0.0f;
  std::array<float, kPadButtons> buttons{};
};

// A stick axis as -1 to 1: full left is -1 exactly, full right 1 exactly.
float stickValue(std::int16_t raw);
// A trigger axis as 0 to 1.
float triggerValue(std::int16_t raw);

PadReading padReading(const PadSample& sample);

// SDL's current state of an open controller.
PadSample samplePad(SDL_GameController* controller);

}  // namespace tavlo_devices
