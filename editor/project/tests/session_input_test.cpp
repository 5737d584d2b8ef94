// The editor's game input: latches keep presses between ticks, typed text is
// bounded at a whole character, touches and pads follow their phases, keys map
// to the game's numbers, and the game window's events go where they should.
#include <gtest/gtest.h>

#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::game::Session;
using tvu_project_test::setText;

TEST(SessionInput, AKeyPressedAndReleasedBetweenTicksIsDownForOneTick) {
  Session session;
  session.key(44, true);
  session.key(44, false);
  TvInputData input = session.inputs();
  // The key was already up again when the input was read, so only a latch left by the press can
  // report it. inputs() uses that latch up, which is why the next call sees 0.
  EXPECT_EQ(input.keys[44].down, 1);
  EXPECT_EQ(input.keys[44].value, 1.0f);
  EXPECT_EQ(session.inputs().keys[44].down, 0);

  session.key(44, true);
  session.inputs();
  // If a repeated press latched again, the release that follows would leave the key down for one
  // more tick.
  session.key(44, true);  // already held: no new latch
  session.key(44, false);
  EXPECT_EQ(session.inputs().keys[44].down, 0);

  // 0 is what engineKeyOf gives for a key the game does not have, so it must not mark slot 0. For
  // 300 the call only has to return; nothing is read back.
  session.key(0, true);
  session.key(300, true);
  input = session.inputs();
  EXPECT_EQ(input.keys[0].down, 0);
}

TEST(SessionInput, TypedTextIsBoundedAtAWholeCharacter) {
  Session session;
  session.text("0123456789012345678901234567890123456789");  // 40 bytes
  TvInputData input = session.inputs();
  // One tick takes 31 bytes at most. The other nine are dropped, not kept for the next tick, as
  // the empty typed text shows.
  EXPECT_EQ(input.textLength, 31);
  EXPECT_EQ(std::string(input.text, input.textLength), "0123456789012345678901234567890");
  EXPECT_TRUE(session.typed.empty());

  // The limit on waiting text is checked before adding: at 22 bytes "ab" is still taken, at 24
  // "cd" is refused whole, although a tick could carry 31.
  session.text("0123456789012345678901");  // 22 bytes, then more is taken once
  session.text("ab");
  session.text("cd");  // 24 bytes wait: dropped
  input = session.inputs();
  EXPECT_EQ(std::string(input.text, input.textLength), "0123456789012345678901ab");

  // 21 + 15 = 36 bytes wait. Ten of the 31 are left after the digits, and three characters use
  // nine of them; a fourth would end at byte 33, so the text stops at 30 rather than inside a
  // character.
  session.text("012345678901234567890");  // 21 bytes, then five 3-byte characters
  session.text("€€€€€");
  input = session.inputs();
  EXPECT_EQ(std::string(input.text, input.textLength), "012345678901234567890€€€");
  // Null counts as nothing typed.
  session.text(nullptr);
  EXPECT_EQ(session.inputs().textLength, 0);
}

TEST(SessionInput, PointerButtonsLatchAndTheWheelSumsPerTick) {
  Session session;
  // The third argument holds the buttons as bits and the fourth tells whether the pointer is
  // inside. Button 0 thus goes down and up before the tick, and only its latch can report it.
  session.mouse(10, 20, 1, true);
  session.mouse(12, 22, 0, true);
  session.wheel(1.5f);
  session.wheel(-0.5f);
  TvInputData input = session.inputs();
  EXPECT_EQ(input.mouseButtons[0].down, 1);
  EXPECT_EQ(input.mouseX, 12);
  // 1.5 - 0.5 = 1; reading the input also empties the sum, so the later read gives 0.
  EXPECT_EQ(input.wheel, 1.0f);
  EXPECT_EQ(input.mouseInside, 1);
  // Movement is measured from lastInput, so the test stores the first reading there itself: 15 -
  // 12 = 3 and 20 - 22 = -2.
  session.lastInput = input;
  session.mouse(15, 20, 0, false);
  input = session.inputs();
  EXPECT_EQ(input.mouseButtons[0].down, 0);
  EXPECT_EQ(input.mouseDX, 3);
  EXPECT_EQ(input.mouseDY, -2);
  EXPECT_EQ(input.wheel, 0.0f);
}

TEST(SessionInput, TouchesAreSentOnceWithTheirPhasesAndTenAtMost) {
  Session session;
  // A touch that begins and ends between two ticks is still reported, once, with both flags set
  // and its last position. After that it is gone, while touchScreen stays set.
  session.touch(7, tvu::game::kTouchBegan, 5, 6);
  session.touch(7, tvu::game::kTouchEnded, 8, 9);
  session.touch(8, tvu::game::kTouchMoved, 1, 1);  // no such touch: ignored
  TvInputData input = session.inputs();
  ASSERT_EQ(input.touchCount, 1);
  EXPECT_EQ(input.touches[0].id, 7);
  EXPECT_EQ(input.touches[0].started, 1);
  EXPECT_EQ(input.touches[0].ended, 1);
  EXPECT_EQ(input.touches[0].x, 8);
  EXPECT_EQ(session.inputs().touchCount, 0);
  EXPECT_EQ(session.touchScreen, 1);

  // The session keeps all eleven touches, but one tick is handed only ten. On the second read they
  // are still held, so started is no longer set.
  for (uint32_t id = 1; id <= 11; ++id) session.touch(id, tvu::game::kTouchBegan, 0, 0);
  input = session.inputs();
  EXPECT_EQ(input.touchCount, 10);
  EXPECT_EQ(session.touches.size(), 11u);
  input = session.inputs();
  EXPECT_EQ(input.touches[0].started, 0);
}

TEST(SessionInput, APadButtonPressedBetweenTicksIsDownWithValueOne) {
  Session session;
  TVUGamepad pad{};
  pad.connected = 1;
  pad.left_x = -0.25f;
  // Between 0.6 and 0.4 the button crosses from pressed to released. The other two test the clamp
  // to 0..1: 1.7 becomes 1 and -0.2 becomes 0.
  pad.buttons[0] = 0.6f;
  pad.buttons[1] = 1.7f;
  pad.buttons[2] = -0.2f;
  session.gamepad(0, &pad);
  pad.buttons[0] = 0.4f;
  session.gamepad(0, &pad);
  TvInputData input = session.inputs();
  const TvGamepadState& seen = input.gamepads[0];
  EXPECT_EQ(seen.connected, 1);
  EXPECT_EQ(seen.leftX, -0.25f);
  EXPECT_EQ(seen.buttons[0].down, 1);
  // A latched press counts as a full one: the value is neither the 0.6 that was pressed nor the
  // current 0.4. The next tick reports the plain 0.4 and not down.
  EXPECT_EQ(seen.buttons[0].value, 1.0f);
  EXPECT_EQ(seen.buttons[1].value, 1.0f);
  EXPECT_EQ(seen.buttons[2].value, 0.0f);
  input = session.inputs();
  EXPECT_EQ(input.gamepads[0].buttons[0].down, 0);
  EXPECT_FLOAT_EQ(input.gamepads[0].buttons[0].value, 0.4f);

  // A null pad disconnects the slot. The connected pad sent for index 9 must not end up in slot 0.
  session.gamepad(0, nullptr);
  session.gamepad(9, &pad);
  EXPECT_EQ(session.inputs().gamepads[0].connected, 0);

  TVUGamepadSeen out{};
  EXPECT_FALSE(session.gamepadSeen(0, &out));  // no engine
}

TEST(SessionInput, EditorKeysMapToTheGamesNumbers) {
  // Letters count from 1 whatever their case, and digits from 27 at '0', so '1' is 28. '!' gets 28
  // through its physical key. The last case has no physical key and no number, which gives 0.
  const struct {
    uint32_t key, character, physical, game;
  } cases[] = {
      {TVU_KEY_LEFT, 0, 0, 50},  {TVU_KEY_BACKSPACE, 0, 0, 49}, {TVU_KEY_PAGE_DOWN, 0, 0, 57},
      {TVU_KEY_CHARACTER, 'A', 'a', 1}, {TVU_KEY_CHARACTER, 'z', 0, 26}, {TVU_KEY_CHARACTER, '!', '1', 28},
      {TVU_KEY_CHARACTER, '0', 0, 27}, {TVU_KEY_CHARACTER, '/', 0, 82}, {TVU_KEY_CHARACTER, '`', 0, 79},
      {TVU_KEY_CHARACTER, 0x00E9, 0, 0},
  };
  for (const auto& c : cases) {
    TVUEvent event{};
    event.kind = TVU_EVENT_KEY_DOWN;
    event.key = c.key;
    event.character = c.character;
    event.physical = c.physical;
    EXPECT_EQ(tvu::game::engineKeyOf(event), c.game) << c.key << " " << c.character;
  }
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setText(session, "main.py", "def update():\n  pass\n");
    session.run(0);
    session.inputs();
  }
  // Returns whether the game used the event. A window position maps to the scene as (x - 100) / 2
  // and (y - 50) / 2, so (300, 150) is scene position (100, 50).
  bool send(uint32_t kind, float x, float y, uint32_t modifiers = 0, uint32_t key = 0, uint32_t character = 0,
            uint32_t physical = 0) {
    TVUEvent event{};
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    event.key = key;
    event.character = character;
    event.physical = physical;
    // The picture is drawn at (100, 50), 640 x 360: twice the 320 x 180 scene.
    return session.windowInput(event, 100, 50, 640, 360);
  }

  Session session;
};

TEST_F(GameWindow, CommandRRestartsAndCommandPeriodStopsEvenOutsideThePicture) {
  const uint32_t runs = session.runCounter;
  EXPECT_TRUE(send(TVU_EVENT_KEY_DOWN, 0, 0, TVU_MOD_COMMAND, TVU_KEY_CHARACTER, 'r'));
  EXPECT_EQ(session.runCounter, runs + 1);
  EXPECT_EQ(session.state, tvu::game::kRunning);
  EXPECT_TRUE(send(TVU_EVENT_KEY_DOWN, 0, 0, TVU_MOD_COMMAND, TVU_KEY_CHARACTER, '.'));
  EXPECT_EQ(session.state, tvu::game::kStopped);
  // Command-Return starts a stopped game.
  EXPECT_TRUE(send(TVU_EVENT_KEY_DOWN, 0, 0, TVU_MOD_COMMAND, TVU_KEY_RETURN));
  EXPECT_EQ(session.state, tvu::game::kRunning);
  session.setPaused(true);
  // Both events lie inside the picture, so the pause alone is what makes them unused.
  EXPECT_FALSE(send(TVU_EVENT_KEY_DOWN, 200, 100, 0, TVU_KEY_CHARACTER, 'a'));
  EXPECT_FALSE(send(TVU_EVENT_PRESS, 200, 100));
}

TEST_F(GameWindow, APressOutsideThePictureAndItsReleaseAreUnused) {
  EXPECT_FALSE(send(TVU_EVENT_PRESS, 50, 60));
  // The press was not taken, so no button is held and its release is not taken either.
  EXPECT_FALSE(send(TVU_EVENT_RELEASE, 50, 60));
  EXPECT_TRUE(send(TVU_EVENT_PRESS, 300, 150));
  EXPECT_EQ(session.pointerX, 100);
  EXPECT_EQ(session.pointerY, 50);
  EXPECT_EQ(session.buttons, 1u);
  // The release is taken outside the picture too, at its scene position.
  EXPECT_TRUE(send(TVU_EVENT_RELEASE, 80, 40));
  EXPECT_EQ(session.buttons, 0u);
  EXPECT_EQ(session.pointerInside, 0);
  EXPECT_EQ(session.inputs().mouseButtons[0].down, 1);  // the click is not lost
  EXPECT_FALSE(send(TVU_EVENT_SCROLL, 0, 0));
  // The scroll outside is unused, but leaving is reported as used although its position is outside
  // too.
  EXPECT_TRUE(send(TVU_EVENT_EXIT, 0, 0));
}

TEST_F(GameWindow, ShiftIsLeftShiftAndAShiftedDigitIsTheDigitKey) {
  // Key 37 comes from the modifier bits, as no event for shift itself is sent; key 28 comes from
  // the physical '1', while the typed text takes the character.
  EXPECT_TRUE(send(TVU_EVENT_KEY_DOWN, 0, 0, TVU_MOD_SHIFT, TVU_KEY_CHARACTER, '!', '1'));
  EXPECT_EQ(session.keyDown[37], 1);
  EXPECT_EQ(session.keyDown[28], 1);
  EXPECT_EQ(session.typed, "!");
  // The modifiers are now 0, which releases shift along with the digit.
  EXPECT_TRUE(send(TVU_EVENT_KEY_UP, 0, 0, 0, TVU_KEY_CHARACTER, '!', '1'));
  EXPECT_EQ(session.keyDown[37], 0);
  EXPECT_EQ(session.keyDown[28], 0);
  // A chord with control types nothing; a key with no game number is unused.
  EXPECT_TRUE(send(TVU_EVENT_KEY_DOWN, 0, 0, TVU_MOD_CONTROL, TVU_KEY_CHARACTER, 'k'));
  // The "!" is still the one from before, since no inputs() call has taken it.
  EXPECT_EQ(session.typed, "!");
  EXPECT_FALSE(send(TVU_EVENT_KEY_DOWN, 0, 0, 0, TVU_KEY_CHARACTER, 0x00E9));
}

TEST_F(GameWindow, MovingBetweenWindowsReleasesWhatIsHeld) {
  session.key(5, true);
  session.mouse(1, 1, 1, true);
  const uint32_t generation = session.generation;
  session.setWindowed(true);
  EXPECT_EQ(session.windowed, 1);
  EXPECT_EQ(session.keyDown[5], 0);
  EXPECT_EQ(session.buttons, 0u);
  EXPECT_GT(session.generation, generation);
  // Setting the same value again is no change, so the generation must stay.
  const uint32_t after = session.generation;
  session.setWindowed(true);
  EXPECT_EQ(session.generation, after);
}

}  // namespace
