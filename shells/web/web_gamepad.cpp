// The browser's standard gamepad layout onto the engine's buttons.
#include "shells/web/web_gamepad.h"

#include <algorithm>

namespace {

// The engine button of each standard-layout button: A, B, X, Y, the shoulders,
// the triggers, back, start, the stick presses, the direction pad, then the guide.
constexpr int kEngineButtonOfStandard[kStandardPadButtons] = {0, 1, 2, 3, 9, 10, 11, 12, 4, 6, 7, 8, 13, 14, 15, 16, 5};
constexpr int kLeftTrigger = 11;
constexpr int kRightTrigger = 12;

float clamped(double value, float low, float high) {
  return std::clamp(static_cast<float>(value), low, high);
}

}  // namespace

void fillWebGamepad(TvGamepadState& pad, const WebPadSample& sample) {
  pad = {};
  pad.connected = 1;
  const int axes = std::min(sample.axisCount, kStandardPadAxes);
  float* sticks[kStandardPadAxes] = {&pad.leftX, &pad.leftY, &pad.rightX, &pad.rightY};
  for (int axis = 0; axis < axes; ++axis) *sticks[axis] = clamped(sample.axes[axis], -1.0f, 1.0f);
  const int buttons = std::min(sample.buttonCount, kStandardPadButtons);
  for (int button = 0; button < buttons; ++button) {
    const int engine = kEngineButtonOfStandard[button];
    TvButtonState& state = pad.buttons[engine];
    const bool trigger = engine == kLeftTrigger || engine == kRightTrigger;
    if (trigger) {
      state.value = clamped(sample.buttonValues[button], 0.0f, 1.0f);
      state.down = state.value > kWebTriggerDownThreshold ? 1 : 0;
    } else {
      state.down = sample.buttonPressed[button] ? 1 : 0;
      state.value = state.down != 0 ? 1.0f : 0.0f;
    }
  }
}
