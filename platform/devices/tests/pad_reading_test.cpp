// The one controller mapping: every SDL button onto its engine button, the
// triggers from their axes, and the scaling of both ends of an axis.
#include <gtest/gtest.h>

#include "platform/devices/pad_reading.h"

namespace {

using tavlo_devices::PadReading;
using tavlo_devices::PadSample;
using tavlo_devices::padReading;

// Passes hand-built samples to `padReading` and compares the floats it returns, so no controller
// has to be attached. Buttons are pressed one at a time, which shows a wrong or doubled mapping;
// axes are tried at their ends, about half way and slightly below rest.
TEST(PadReading, EachSdlButtonLandsOnItsEngineButtonAlone) {
  struct Case {
    SDL_GameControllerButton sdl;
    int engine;  // -1: no engine button
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 0},          {SDL_CONTROLLER_BUTTON_B, 1},
      {SDL_CONTROLLER_BUTTON_X, 2},          {SDL_CONTROLLER_BUTTON_Y, 3},
      {SDL_CONTROLLER_BUTTON_BACK, 4},       {SDL_CONTROLLER_BUTTON_GUIDE, 5},
      {SDL_CONTROLLER_BUTTON_START, 6},      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 7},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 8}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 9},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 10}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 13},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 14}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 15},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 16}, {SDL_CONTROLLER_BUTTON_MISC1, -1},
      {SDL_CONTROLLER_BUTTON_PADDLE1, -1},   {SDL_CONTROLLER_BUTTON_TOUCHPAD, -1},
  };
  for (const Case& c : cases) {
    // A new sample for each case, so a button pressed for an earlier one cannot count here.
    PadSample sample;
    sample.buttons[c.sdl] = true;
    const PadReading pad = padReading(sample);
    for (int b = 0; b < tavlo_devices::kPadButtons; ++b) {
      // With `engine` at -1 no index matches, so every engine button must read 0.
      EXPECT_EQ(pad.buttons[b], b == c.engine ? 1.0f : 0.0f) << "SDL button " << c.sdl << ", engine " << b;
    }
  }
}

TEST(PadReading, TriggersComeFromTheirAxesAndSticksKeepSdlsDirection) {
  PadSample sample;
  sample.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 16384;
  sample.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 32767;
  sample.axes[SDL_CONTROLLER_AXIS_LEFTX] = -32768;
  sample.axes[SDL_CONTROLLER_AXIS_LEFTY] = 32767;  // pushed down
  sample.axes[SDL_CONTROLLER_AXIS_RIGHTX] = -16384;
  sample.axes[SDL_CONTROLLER_AXIS_RIGHTY] = 0;
  const PadReading pad = padReading(sample);
  // 16384 / 32767 is about 0.500015, not exactly one half, hence the tolerance.
  EXPECT_NEAR(pad.buttons[tavlo_devices::kPadLeftTrigger], 0.5f, 1e-4f);
  EXPECT_EQ(pad.buttons[tavlo_devices::kPadRightTrigger], 1.0f);
  EXPECT_EQ(pad.leftX, -1.0f);
  EXPECT_EQ(pad.leftY, 1.0f);
  // Exact, as the negative side is expected to scale by 32768: -16384 / 32768 is -0.5 and -32768
  // gives -1, while the positive end reaches 1 at 32767.
  EXPECT_EQ(pad.rightX, -0.5f);
  EXPECT_EQ(pad.rightY, 0.0f);
  for (int b : {0, 4, 9, 13}) EXPECT_EQ(pad.buttons[b], 0.0f) << b;
}

TEST(PadReading, ATriggerBelowRestReadsAsReleased) {
  PadSample sample;
  // Scaled without a clamp this would come out near -0.006; the reading has to be exactly 0.
  sample.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = -200;
  EXPECT_EQ(padReading(sample).buttons[tavlo_devices::kPadLeftTrigger], 0.0f);
}

}  // namespace
