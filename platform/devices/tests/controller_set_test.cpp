// The connected controllers on SDL's virtual joysticks: read in SDL's order,
// a plain joystick takes no place, and one that goes away drops out.
#include <gtest/gtest.h>

#include "platform/devices/controller_set.h"

namespace {

class ControllerSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Joystick* joystick : opened) SDL_JoystickClose(joystick);
    SDL_Quit();
  }
  // A virtual joystick, a controller or a plain one, with its A button set as given.
  SDL_Joystick* attach(bool controller, bool pressA) {
    const int index = SDL_JoystickAttachVirtual(
        controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN, SDL_CONTROLLER_AXIS_MAX,
        SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, pressA ? 1 : 0);
    opened.push_back(joystick);
    return joystick;
  }
  std::vector<SDL_Joystick*> opened;
};

TEST_F(ControllerSetTest, ControllersAreReadInOrderAndOneThatGoesAwayDropsOut) {
  tavlo_devices::ControllerSet controllers;
  ASSERT_TRUE(controllers.usable());
  attach(true, true);
  attach(false, true);
  attach(true, false);
  auto pads = controllers.read();
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_EQ(pads[0].buttons[0], 1.0f);
  EXPECT_EQ(pads[1].buttons[0], 0.0f);

  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  pads = controllers.read();
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_EQ(pads[0].buttons[0], 0.0f);
  EXPECT_EQ(controllers.read().size(), 1u);
}

}  // namespace
