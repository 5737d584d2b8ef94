// Controllers: axes, triggers and buttons of a pad record, and which controller
// each pad slot reads, with SDL's virtual joysticks standing in for devices.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "shells/desktop/gamepad_slots.h"
#include "shells/desktop/input_gamepad.h"
#include "shells/desktop/main_loop.h"

namespace {

// Feeds raw values to the pad conversion, controller ids to the slot table, and SDL's virtual
// joysticks to GamepadSlots. The conversion and table tests need no SDL start-up, while the device
// tests start and quit SDL around each test. There, devices are attached first, then seated by
// openPresent or by draining SDL's events, and read last into one record per slot. The two
// constants here are the engine's button indices for the triggers.
constexpr int kEngineLeftTrigger = 11;
constexpr int kEngineRightTrigger = 12;

TEST(InputGamepad, SticksReachMinusOneAndOneExactly) {
  struct Case {
    std::int16_t raw;
    float value;
  };
  // The two halves scale differently: -16384 / 32768 is exactly -0.5, while 32767 must be divided
  // by 32767 to reach 1.
  for (const Case& c : {Case{-32768, -1.0f}, Case{32767, 1.0f}, Case{0, 0.0f}, Case{-16384, -0.5f}}) {
    EXPECT_EQ(stickValue(c.raw), c.value) << c.raw;
  }
}

TEST(InputGamepad, TriggersAreDownAboveOneHundredth) {
  PadSample sample;
  // 300 / 32767 is about 0.0092, just under the threshold, and 400 / 32767 about 0.0122, just over
  // it. The value is passed on even while the trigger counts as up.
  sample.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 300;
  sample.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 400;
  TvGamepadState pad{};
  fillGamepad(pad, sample);
  EXPECT_EQ(pad.buttons[kEngineLeftTrigger].down, 0);
  EXPECT_EQ(pad.buttons[kEngineLeftTrigger].value, 300.0f / 32767.0f);
  EXPECT_EQ(pad.buttons[kEngineRightTrigger].down, 1);
  EXPECT_EQ(pad.buttons[kEngineRightTrigger].value, 400.0f / 32767.0f);
}

TEST(InputGamepad, ButtonsMapToEngineButtonsAndExtraButtonsAreIgnored) {
  struct Case {
    SDL_GameControllerButton sdl;
    int engine;  // -1: no engine button
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 0},           {SDL_CONTROLLER_BUTTON_Y, 3},
      {SDL_CONTROLLER_BUTTON_GUIDE, 5},       {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 8},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 9}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 13},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 16}, {SDL_CONTROLLER_BUTTON_MISC1, -1},
      {SDL_CONTROLLER_BUTTON_PADDLE1, -1},    {SDL_CONTROLLER_BUTTON_TOUCHPAD, -1},
  };
  for (const Case& c : cases) {
    PadSample sample;
    sample.buttons[c.sdl] = true;
    TvGamepadState pad{};
    fillGamepad(pad, sample);
    EXPECT_EQ(pad.connected, 1);
    // Every engine button is checked, so a press that also set a second one would fail. For -1 no
    // index matches, and all must stay up.
    for (int b = 0; b < kTvGamepadButtons; ++b) {
      EXPECT_EQ(pad.buttons[b].down, b == c.engine ? 1 : 0) << "SDL button " << c.sdl << ", engine " << b;
    }
  }
}

TEST(PadSlotTable, ControllersTakeTheLowestFreeSlot) {
  PadSlotTable table;
  EXPECT_EQ(table.assign(40), 0);
  EXPECT_EQ(table.assign(41), 1);
  EXPECT_EQ(table.assign(40), 0);  // already seated
  EXPECT_EQ(table.assign(42), 2);
  EXPECT_EQ(table.release(40), 0);
  EXPECT_EQ(table.release(40), -1);
  // Slot 3 is still untouched, but the freed slot 0 is lower and goes first.
  EXPECT_EQ(table.assign(43), 0);
  EXPECT_EQ(table.assign(44), 3);
  // Ids 43, 41, 42 and 44 now hold slots 0 to 3, so a fifth controller gets none.
  EXPECT_EQ(table.assign(45), -1);
  EXPECT_EQ(table.release(PadSlotTable::kFree), -1);
}

// SDL with only its controller subsystem and virtual joysticks.
class GamepadDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before SDL_Init, because SDL reads this hint while it starts its joystick support.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    // Controllers are closed while SDL still runs; SDL_Quit ends the subsystem their handles
    // belong to.
    pads.closeAll();
    SDL_Quit();
  }

  // A virtual joystick, a game controller or a plain one; its device index.
  int attach(bool controller) {
    const int index = SDL_JoystickAttachVirtual(
        controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN, SDL_CONTROLLER_AXIS_MAX,
        SDL_CONTROLLER_BUTTON_MAX, 0);
    // An ASSERT cannot be used here, since it returns no value from a function that must return
    // one.
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  }

  TvGamepadState padsRead[kTvGamepads] = {};
  GamepadSlots pads;
  EventInput events;
};

TEST_F(GamepadDevices, SlotsHoldTheControllersInTheOrderTheyWereOpened) {
  // Devices 0, 2 and 5 are controllers; 1, 3 and 4 are plain joysticks, which must take no slot.
  for (int device = 0; device < 6; ++device) attach(device == 0 || device == 2 || device == 5);
  pads.openPresent();
  const int controllerDevices[] = {0, 2, 5};
  for (int slot = 0; slot < 3; ++slot) {
    ASSERT_NE(pads.controllerIn(slot), nullptr) << slot;
    // Instance ids are compared because they stay with a device, while a device index is only its
    // present place in SDL's list.
    EXPECT_EQ(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads.controllerIn(slot))),
              SDL_JoystickGetDeviceInstanceID(controllerDevices[slot]))
        << slot;
  }
  EXPECT_EQ(pads.controllerIn(3), nullptr);

  // Axes of the controller in slot 1 (device 2).
  SDL_Joystick* second = SDL_GameControllerGetJoystick(pads.controllerIn(1));
  // SDL applies values set on a virtual joystick at its next joystick update. The test asks for
  // none itself, so the read below has to bring them in.
  SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  pads.read(padsRead);
  EXPECT_EQ(padsRead[0].connected, 1);
  EXPECT_EQ(padsRead[1].connected, 1);
  EXPECT_EQ(padsRead[1].leftX, -1.0f);
  EXPECT_EQ(padsRead[1].rightY, 1.0f);
  EXPECT_EQ(padsRead[1].buttons[1].down, 1);
  // Slot 0 stays up, so the press on slot 1's controller did not leak into another record.
  EXPECT_EQ(padsRead[0].buttons[1].down, 0);
  EXPECT_EQ(padsRead[2].connected, 1);
  EXPECT_EQ(padsRead[3].connected, 0);
}

TEST_F(GamepadDevices, ARemovedControllerFreesItsSlotForTheNextOne) {
  attach(true);
  attach(true);
  // SDL announces the devices it found; reading its events opens them once each.
  EXPECT_FALSE(drainEvents(pads, events));
  // Both controllers already have slots from their events, so this second way of opening them must
  // leave the count at 2.
  pads.openPresent();
  ASSERT_EQ(pads.openCount(), 2);
  // Taken before the detach, after which index 0 means the other controller.
  const SDL_JoystickID first = SDL_JoystickGetDeviceInstanceID(0);

  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  drainEvents(pads, events);
  EXPECT_EQ(pads.controllerIn(0), nullptr);
  // The remaining controller keeps slot 1 and does not move down into the gap.
  EXPECT_NE(pads.controllerIn(1), nullptr);
  pads.read(padsRead);
  EXPECT_EQ(padsRead[0].connected, 0);
  EXPECT_EQ(padsRead[1].connected, 1);

  attach(true);
  drainEvents(pads, events);
  ASSERT_NE(pads.controllerIn(0), nullptr);
  // A different instance id shows that the slot holds the new controller and not the handle of the
  // removed one.
  EXPECT_NE(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads.controllerIn(0))), first);
  EXPECT_EQ(pads.openCount(), 2);
}

}  // namespace
