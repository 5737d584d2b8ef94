// Controllers into the game's four slots: a slot that loses its pad is told
// once, a fifth pad is never reported, and SDL's own controllers read through
// the one mapping the player uses.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "shells/linux/host/host_gamepads.h"

namespace {

using tavlo_host::HostGamepads;

// What the game was told, slot by slot: "0:pad 7" or "1:null".
std::vector<std::string> reports;
void recordReport(TVUGame*, std::uint32_t slot, const TVUGamepad* pad) {
  reports.push_back(std::to_string(slot) + ":" +
                    (pad == nullptr ? std::string("null") : "pad " + std::to_string(static_cast<int>(pad->left_x))));
}

TVUGamepad padNumbered(int number) {
  TVUGamepad pad{};
  pad.connected = 1;
  pad.left_x = static_cast<float>(number);
  return pad;
}

class HostGamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    gamepads.report = recordReport;
    gamepads.source = [this] {
      ++asked;
      return pads;
    };
  }
  // One poll's reports.
  std::vector<std::string> poll(bool active) {
    reports.clear();
    gamepads.poll(nullptr, active);
    return reports;
  }

  HostGamepads gamepads;
  std::vector<TVUGamepad> pads;
  int asked = 0;
};

using Reports = std::vector<std::string>;

TEST_F(HostGamepadsTest, APadThatGoesAwayMovesTheRestUpAndTheLastSlotIsToldOnce) {
  pads = {padNumbered(1), padNumbered(2)};
  EXPECT_EQ(poll(true), (Reports{"0:pad 1", "1:pad 2"}));
  pads = {padNumbered(2)};
  EXPECT_EQ(poll(true), (Reports{"0:pad 2", "1:null"}));
  EXPECT_EQ(poll(true), (Reports{"0:pad 2"}));
}

TEST_F(HostGamepadsTest, FivePadsFillFourSlots) {
  pads = {padNumbered(1), padNumbered(2), padNumbered(3), padNumbered(4), padNumbered(5)};
  EXPECT_EQ(poll(true), (Reports{"0:pad 1", "1:pad 2", "2:pad 3", "3:pad 4"}));
}

TEST_F(HostGamepadsTest, WhileInactiveEachReportingSlotIsEmptiedOnceAndTheSourceIsNotAsked) {
  pads = {padNumbered(1), padNumbered(2)};
  poll(true);
  asked = 0;
  EXPECT_EQ(poll(false), (Reports{"0:null", "1:null"}));
  EXPECT_EQ(poll(false), Reports{});
  EXPECT_EQ(asked, 0);
}

// SDL with its controller support on a virtual controller of its own.
TEST(HostGamepadsDefault, AVirtualControllerReadsThroughTheSharedMapping) {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc description{};
  description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  description.naxes = SDL_CONTROLLER_AXIS_MAX;
  description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // A pad without stick presses.
  description.button_mask = ~((1u << SDL_CONTROLLER_BUTTON_LEFTSTICK) | (1u << SDL_CONTROLLER_BUTTON_RIGHTSTICK));
  description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  const int index = SDL_JoystickAttachVirtualEx(&description);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  // The virtual trigger spans the whole axis: its middle is half pressed.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);

  std::vector<TVUGamepad> read;
  {
    HostGamepads::Source source = HostGamepads::defaultSource();
    read = source();
  }
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  SDL_Quit();

  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].connected, 1);
  EXPECT_NEAR(read[0].buttons[11], 0.5f, 0.001f);
  EXPECT_EQ(read[0].buttons[7], 0.0f);
  EXPECT_EQ(read[0].buttons[6], 1.0f);
  EXPECT_EQ(read[0].left_y, 1.0f);  // down, as SDL gives it
}

}  // namespace
