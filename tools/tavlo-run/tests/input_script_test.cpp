// The input file: its errors, and the raw records it plays back tick by tick.
#include "tools/tavlo-run/input_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "script/bridge/input_names.h"

namespace tavlo_run {
namespace {

// Feeds input text to parseInputScript and checks either the refusal, by line and reason, or the
// records that InputPlayer then hands out. The play helper parses a text, builds a player for this
// 320 by 180 scene and calls next() once per tick, so index i of its result is the record of tick
// i, counted from 0. The tests read those raw records directly, except the key test, which also
// passes them in order through an Engine to see the press, hold and release it derives.
constexpr TvVector2i kScene = {320, 180};

// The raw records of the first `ticks` ticks.
std::vector<TvInputData> play(std::string_view text, std::uint32_t ticks) {
  const InputParse parse = parseInputScript(text);
  // A fatal ASSERT cannot be used in a function that returns a value, so a text that fails to
  // parse is reported here and playing goes on with whatever script came back.
  EXPECT_TRUE(parse.ok) << parse.line << ": " << parse.reason;
  InputPlayer player(parse.script, kScene);
  std::vector<TvInputData> records;
  for (std::uint32_t i = 0; i < ticks; ++i) records.push_back(player.next());
  return records;
}

TEST(InputScript, ABadLineIsNamedWithItsReason) {
  // One byte over the 31 that a tick can hold.
  const std::string longText(32, 'x');
  const struct {
    std::string text;
    std::size_t line;
    std::string reason;
  } cases[] = {
      {"x key a", 1, "expected a tick or a range of ticks such as 3 or 3-5, not 'x'"},
      {"-1 key a", 1, "expected a tick or a range of ticks such as 3 or 3-5, not '-1'"},
      {"99999999999 key a", 1, "expected a tick or a range of ticks such as 3 or 3-5, not '99999999999'"},
      {"3- key a", 1, "expected a tick or a range of ticks such as 3 or 3-5, not '3-'"},
      {"5-3 key a", 1, "the range 5-3 ends before it starts"},
      {"1", 1, "expected an input after the ticks"},
      {"1 jump", 1, "unknown input 'jump'; expected key, mouse, pointer, wheel, text, touch, pad or stick"},
      {"# a comment\n\n  # another\n1 key a\r\n2 key enterr\n", 5, "unknown key 'enterr'"},
      {"\xEF\xBB\xBF" "1 key a\n2 key zz", 2, "unknown key 'zz'"},
      {"1 key", 1, "unknown key ''"},
      {"1 mouse back", 1, "expected a mouse button left, middle or right, not 'back'"},
      {"1 pointer 3", 1, "expected a y position"},
      {"1 pointer 3 nan", 1, "expected a y position, not 'nan'"},
      {"1 wheel 1,5", 1, "expected a wheel amount, not '1,5'"},
      {"1 touch one 1 2", 1, "expected a touch id, a whole number, not 'one'"},
      {"1 pad 4 a", 1, "expected a gamepad 0 to 3, not '4'"},
      {"1 pad 0 enter", 1, "unknown gamepad button 'enter'"},
      {"1 pad 0 a 1.5", 1, "a button value is 0 to 1, not 1.5"},
      {"1 stick 0 up 0 0", 1, "expected a stick left or right, not 'up'"},
      {"1 stick 0 left 0 -1.25", 1, "a stick position is -1 to 1 on each axis"},
      {"1 text", 1, "expected the text typed"},
      {"1 text " + longText, 1, "the text is 32 bytes; at most 31 are typed in one tick"},
      {"1 text caf\xC3", 1, "the text is not UTF-8"},
      {"1 key a b", 1, "unexpected 'b' at the end of the line"},
      {"0-4 touch 1 0 0\n2-3 touch 1 5 5", 2, "touch 1 is given twice at tick 2"},
  };
  for (const auto& c : cases) {
    const InputParse parse = parseInputScript(c.text);
    // The input text is the failure message, since the cases have no names of their own.
    EXPECT_FALSE(parse.ok) << c.text;
    EXPECT_EQ(parse.line, c.line) << c.text;
    EXPECT_EQ(parse.reason, c.reason) << c.text;
  }
}

TEST(InputScript, AtMostTenTouchesAtOnce) {
  std::string text;
  // Touch 0 lasts over ticks 0 to 9, touch 1 over 1 to 9, and so on up to touch 9 at tick 9 alone.
  // The count grows by one each tick and reaches exactly ten at tick 9, which is still allowed.
  for (int id = 0; id < kTvMaxTouches; ++id) text += std::to_string(id) + "-9 touch " + std::to_string(id) + " 1 1\n";
  EXPECT_TRUE(parseInputScript(text).ok);
  // An eleventh touch after the others ended fits; one while they are down does not.
  EXPECT_TRUE(parseInputScript(text + "10 touch 99 1 1\n").ok);
  const InputParse parse = parseInputScript(text + "10 touch 99 1 1\n9 touch 98 1 1\n");
  EXPECT_FALSE(parse.ok);
  EXPECT_EQ(parse.line, 12u);
  EXPECT_EQ(parse.reason, "more than 10 touches at tick 9");
}

TEST(InputScript, AKeyRangeIsOnePressHeldThroughItsTicks) {
  const std::vector<TvInputData> records = play("3-5 key space\n", 8);
  const int space = tavlo_script::key_code_for_name("space");
  TestDelegate delegate;
  Engine engine(&delegate);
  std::vector<int> pressed, frames, released;
  for (const TvInputData& record : records) {
    // Each record goes in once and in tick order, because the engine derives presses and releases
    // from the change between one record and the next. The key is down in records 3, 4 and 5, so
    // the press shows at tick 3 and the release at tick 6, the first record without it.
    engine.setInputs(record);
    pressed.push_back(engine.input.keys[space].pressed);
    // The held count is 0 on the tick of the press, so -1 stands for a key that is up.
    frames.push_back(engine.input.keys[space].down ? engine.input.keys[space].frames : -1);
    released.push_back(engine.input.keys[space].released);
  }
  EXPECT_EQ(pressed, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(frames, (std::vector<int>{-1, -1, -1, 0, 1, 2, -1, -1}));
  EXPECT_EQ(released, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(records[4].keys[space].value, 1.0f);
}

TEST(InputScript, ThePointerKeepsItsLastPositionAndMovesByTheDifference) {
  // The movement is the new position less the last one, which starts at 0, 0. Tick 5 goes from 10,
  // 20 to 30, 50 and moves by 20, 30; tick 6 repeats the position and moves by nothing. At tick 8
  // x is 400 in a scene 320 wide: the position is not clamped, so the movement is 370, and only
  // the inside flag drops to 0. That flag is also 0 until the first pointer line, although 0, 0
  // lies within the scene.
  const std::vector<TvInputData> records = play("2 pointer 10 20\n5-6 pointer 30 50\n8 pointer 400 50\n", 9);
  struct Pointer {
    float x, y, dx, dy;
    int inside;
    // The defaulted comparison is what lets EXPECT_EQ compare whole vectors of these.
    bool operator==(const Pointer&) const = default;
  };
  std::vector<Pointer> seen;
  for (const TvInputData& r : records) seen.push_back({r.mouseX, r.mouseY, r.mouseDX, r.mouseDY, r.mouseInside});
  EXPECT_EQ(seen, (std::vector<Pointer>{{0, 0, 0, 0, 0},
                                        {0, 0, 0, 0, 0},
                                        {10, 20, 10, 20, 1},
                                        {10, 20, 0, 0, 1},
                                        {10, 20, 0, 0, 1},
                                        {30, 50, 20, 30, 1},
                                        {30, 50, 0, 0, 1},
                                        {30, 50, 0, 0, 1},
                                        {400, 50, 370, 0, 0}}));
}

TEST(InputScript, ATouchStartsAndEndsAtTheEdgesOfItsConsecutiveTicks) {
  // Lines 1 and 2 make one run of touch 7 over ticks 0 to 2; line 4 a new one.
  const std::vector<TvInputData> records =
      play("0-1 touch 7 10 10\n2 touch 7 12 9\n2 touch 3 1 1\n5 touch 7 0 0\n", 6);
  struct Touch {
    std::int32_t id;
    float x, dx, dy;
    int started, ended;
    bool operator==(const Touch&) const = default;
  };
  // One list per tick, so a tick without touches must give an empty list. At tick 2 touch 3 comes
  // before touch 7 although its line comes later. Touch 7 moves from 10, 10 to 12, 9, hence 2 and
  // -1, and its end is marked on its last tick, while it is still listed, where a key's release
  // shows one tick later. Touch 3 lasts a single tick and so starts and ends in one record. At
  // tick 5 touch 7 begins afresh, with no movement carried over from 12, 9.
  std::vector<std::vector<Touch>> seen;
  for (const TvInputData& r : records) {
    std::vector<Touch> touches;
    for (int i = 0; i < r.touchCount; ++i) {
      const TvTouch& t = r.touches[i];
      touches.push_back({t.id, t.x, t.dx, t.dy, t.started, t.ended});
    }
    seen.push_back(touches);
  }
  EXPECT_EQ(seen, (std::vector<std::vector<Touch>>{{{7, 10, 0, 0, 1, 0}},
                                                   {{7, 10, 0, 0, 0, 0}},
                                                   {{3, 1, 0, 0, 1, 1}, {7, 12, 2, -1, 0, 1}},
                                                   {},
                                                   {},
                                                   {{7, 0, 0, 0, 1, 1}}}));
  // The local struct leaves y out, so it is checked here; touch 7 is at index 1, behind touch 3.
  EXPECT_EQ(records[2].touches[1].y, 9.0f);
}

TEST(InputScript, NamedPadsAreConnectedThroughoutAndButtonsGoDownAtHalf) {
  const std::vector<TvInputData> records =
      play("1 pad 1 a 0.4\n2 pad 1 a\n2 pad 1 lt 0.5\n3 stick 2 right 0.5 -1\n", 5);
  const int a = tavlo_script::gamepad_code_for_name("a");
  const int lt = tavlo_script::gamepad_code_for_name("lt");
  // A pad counts as connected in every record once any line names it, so pads 1 and 2 are
  // connected even at tick 0, before their first lines.
  for (const TvInputData& r : records) {
    EXPECT_EQ(r.gamepads[0].connected, 0);
    EXPECT_EQ(r.gamepads[1].connected, 1);
    EXPECT_EQ(r.gamepads[2].connected, 1);
    EXPECT_EQ(r.gamepads[3].connected, 0);
  }
  // The value is kept as written even when it is too small to count as down. At tick 2 the button
  // has no value given, which means 1, and lt at exactly 0.5 is already down.
  EXPECT_EQ(records[1].gamepads[1].buttons[a].value, 0.4f);
  EXPECT_EQ(records[1].gamepads[1].buttons[a].down, 0);
  EXPECT_EQ(records[2].gamepads[1].buttons[a].value, 1.0f);
  EXPECT_EQ(records[2].gamepads[1].buttons[a].down, 1);
  EXPECT_EQ(records[2].gamepads[1].buttons[lt].down, 1);
  EXPECT_EQ(records[3].gamepads[1].buttons[a].down, 0);
  EXPECT_EQ(records[3].gamepads[2].rightX, 0.5f);
  EXPECT_EQ(records[3].gamepads[2].rightY, -1.0f);
  EXPECT_EQ(records[3].gamepads[2].leftX, 0.0f);
  // Unlike the pointer, a stick goes back to rest on a tick that no line gives it.
  EXPECT_EQ(records[4].gamepads[2].rightX, 0.0f);
}

TEST(InputScript, MouseButtonsWheelAndTypedText) {
  // 24 + 6 bytes, then "é" would end at byte 32: the tick's text stops before it.
  const std::vector<TvInputData> records = play(
      "0 mouse right\n0 mouse middle\n1 mouse left\n0 wheel 1.5\n0 wheel -0.5\n"
      "1 text hello \n1 text  world\n2 text abcdefghijklmnopqrstuvwx\n2 text 123456\xC3\xA9\n",
      3);
  EXPECT_EQ(records[0].mouseButtons[kMouseRightSlot].down, 1);
  EXPECT_EQ(records[0].mouseButtons[kMouseMiddleSlot].value, 1.0f);
  EXPECT_EQ(records[0].mouseButtons[kMouseLeftSlot].down, 0);
  EXPECT_EQ(records[1].mouseButtons[kMouseLeftSlot].down, 1);
  EXPECT_EQ(records[1].mouseButtons[kMouseRightSlot].down, 0);
  // Wheel lines of the same tick add up: 1.5 and -0.5 make 1.
  EXPECT_EQ(records[0].wheel, 1.0f);
  EXPECT_EQ(records[1].wheel, 0.0f);
  EXPECT_EQ(std::string(records[0].text, records[0].textLength), "");
  // Texts of one tick are joined in line order. A single space separates the word "text" from what
  // is typed, so the trailing space of the first line and the second space of the next both
  // survive.
  EXPECT_EQ(std::string(records[1].text, records[1].textLength), "hello  world");
  // Each line alone is within 31 bytes, so parsing accepts both; the bound on their sum is applied
  // by leaving out the whole character, never half of one.
  EXPECT_EQ(std::string(records[2].text, records[2].textLength), "abcdefghijklmnopqrstuvwx123456");
}

}  // namespace
}  // namespace tavlo_run
