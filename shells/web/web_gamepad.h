// One gamepad of the browser's Gamepad API in its standard mapping, as the engine's
// pad: the same 17 buttons in the engine's order, sticks from -1 to 1 (down
// positive, as the browser gives them), triggers as analog buttons from 0 to 1.
#pragma once

#include "engine/input_record.h"

// The browser's "standard" layout has 17 buttons and 4 axes.
inline constexpr int kStandardPadButtons = 17;
inline constexpr int kStandardPadAxes = 4;
// A trigger counts as held from this much on, as on the desktop.
inline constexpr float kWebTriggerDownThreshold = 0.01f;

struct WebPadSample {
  int buttonCount = 0;  // as many of the arrays as the browser filled
  int axisCount = 0;
  double buttonValues[kStandardPadButtons] = {};
  bool buttonPressed[kStandardPadButtons] = {};
  double axes[kStandardPadAxes] = {};
};

// A connected pad's state; a pad not in the standard layout fills only what it has.
void fillWebGamepad(TvGamepadState& pad, const WebPadSample& sample);
