// The input objects of Python games, headless: one tick's input record read through
// the keyboard, mouse, touches and game controllers, their names, and their refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "shells/player/python/tests/python_show.h"

namespace python_test {
namespace {

// NAMES: the key table's 150 names, as the game spells them.
constexpr const char* kInputSetup =
    "from tavlo import *\n"
    "keyboard = input.keyboard\n"
    "touches = input.touches\n"
    "def put_item(target, key, value):\n"
    "    target[key] = value\n"
    "def del_item(target, key):\n"
    "    del target[key]\n"
    "letters = 'abcdefghijklmnopqrstuvwxyz'\n"
    "NAMES = (list(letters) + list(letters.upper()) + ['num_' + str(d) for d in range(10)] +\n"
    "         [str(d) for d in range(10)] + ['f' + str(n) for n in range(1, 13)] +\n"
    "         ['keypad_' + str(d) for d in range(10)] +\n"
    "         ['left_shift', 'right_shift', 'left_ctrl', 'right_ctrl', 'left_alt', 'right_alt', 'left_meta',\n"
    "          'right_meta', 'space', 'enter', 'escape', 'tab', 'backspace', 'left', 'right', 'up', 'down', 'home',\n"
    "          'end', 'page_up', 'page_down', 'insert', 'delete', 'minus', 'equals', 'left_bracket',\n"
    "          'right_bracket', 'backslash', 'semicolon', 'apostrophe', 'grave', 'comma', 'period', 'slash',\n"
    "          'keypad_add', 'keypad_subtract', 'keypad_multiply', 'keypad_divide', 'keypad_enter',\n"
    "          'keypad_decimal', 'caps_lock', 'num_lock', 'scroll_lock', 'print_screen', 'pause'] +\n"
    "         list('-=[]\\\\;\\'`,./'))\n"
    "def update():\n";

// The 150 names reach 103 key objects: 26 capitals, 10 bare digits and 11 punctuation marks are
// second names of other keys, and 150 - 47 = 103. Item writes go through put_item and del_item
// because an assignment or a del can't stand in the lambda that each expression becomes. The
// expected values belong to the record filled in the test below, so the two change together.
const std::vector<ShowCase> kInputCases = {
    {"(keyboard['A'] is keyboard.a, keyboard['-'] is keyboard.minus, keyboard['\\\\'] is keyboard.backslash)",
     "(True, True, True)"},
    {"keyboard['nope']", "None"},
    {"keyboard[5]", "TypeError: keyboard names are str, not 'int'"},
    {"(len(NAMES), len(set(NAMES)), all(keyboard[n] is not None for n in NAMES))", "(150, 150, True)"},
    {"len(set(id(keyboard[n]) for n in NAMES))", "103"},
    {"(keyboard.a.down, keyboard.a.pressed, keyboard.a.value, keyboard.a.frames, keyboard.b.down)",
     "(True, True, 1.0, 0, False)"},
    {"(touches.count, [type(t).__name__ for t in touches], touches[1].id, touches[1].pos)",
     "(2, ['Touch', 'Touch'], 7, Vector2(30.000000, 40.000000))"},
    {"touches[2]", "TypeError: touch index out of range"},
    {"len(touches)", "TypeError: object of type 'tavlo.Touches' has no len()"},
    {"touches.__len__()", "2"},
    {"input.gamepads[-1]", "ValueError: gamepad index"},
    {"input.gamepads[4]", "ValueError: gamepad index"},
    {"(input.mouse.pos is input.mouse.pos, input.mouse.pos == input.mouse.pos, input.mouse.pos)",
     "(False, True, Vector2(120.000000, 40.000000))"},
    {"(input.mouse.left.pressed, input.mouse.left.start_pos, input.mouse.right.down)",
     "(True, Vector2(120.000000, 40.000000), False)"},
    {"setattr(input.mouse, 'left', 1)", "ValueError: read-only"},
    {"setattr(keyboard, 'a', 1)", "ValueError: read-only"},
    {"put_item(keyboard, 'a', 1)", "ValueError: read-only"},
    {"del_item(touches, 0)", "ValueError: read-only"},
    {"setattr(keyboard.a, 'down', 1)", "ValueError: read-only"},
    {"setattr(input, 'foo', 1)", "AttributeError: 'tavlo.Input' object has no attribute 'foo'"},
    {"Button()", "TypeError: cannot create 'tavlo.Button' instances"},
    {"(input.mouse.present, touches.present)", "(False, True)"},
    {"(input.gamepads[0].lt.value, input.gamepads[0].a.down, input.gamepads[0].left_stick, "
     "input.gamepads[0].connected, input.gamepads[1].a.down)",
     "(0.5, True, Vector2(0.250000, -0.500000), True, False)"},
    {"(len(keyboard.text), keyboard.text[:3], keyboard.text[-1] == '\\ufffd')", "(31, 'aaa', True)"},
};

TEST_F(PythonPlayerTest, InputObjectsReadTheTicksRecordByNameAndRefuseWrites) {
  std::string game = kInputSetup;
  // The setup ends with the open `def update():`, so each show line is indented by four spaces to
  // join its body. show itself is defined after update in the module, which works because the name
  // is looked up when update is called.
  for (const ShowCase& c : kInputCases) game += std::string("    show(lambda: ") + c.expression + ")\n";
  writeGame({{"main.py", game + kShowFunction}});
  std::unique_ptr<Player> player = makePythonPlayer();
  // One touch device: the game is told touch, not keyboard and mouse.
  player->setTouchDeviceCount([] { return 1; });
  load(*player);
  // The first tick runs the module body but not update(), so the show lines wait for the record
  // passed to updateFrame below.
  tick(*player);

  TvInputData input{};
  input.mouseX = 120;
  input.mouseY = 40;
  // Slot 0 is read as mouse.left; mouse.right.down stays False because the record started out
  // zeroed.
  input.mouseButtons[0].down = 1;
  // Key 1 is read as keyboard.a. This is its first tick down, hence pressed True and frames 0.
  input.keys[1].down = 1;
  input.keys[1].value = 1;
  input.touchCount = 2;
  // Touch 0 counts towards touchCount but keeps its zeros. The cases read index 1, and touches[2]
  // is one past the end.
  input.touches[1].id = 7;
  input.touches[1].x = 30;
  input.touches[1].y = 40;
  input.gamepads[0].connected = 1;
  input.gamepads[0].leftX = 0.25f;
  input.gamepads[0].leftY = -0.5f;
  input.gamepads[0].buttons[0].down = 1;
  // An analog value without `down`: slot 11 is read as lt, slot 0 above as the a button.
  input.gamepads[0].buttons[11].value = 0.5f;
  // The length byte claims 200 bytes (the engine keeps 31); they end in the cut first
  // byte of "é".
  std::memset(input.text, 'a', sizeof input.text);
  // Overwrites the last of the 31 kept bytes, leaving 30 letters and a lead byte with no
  // continuation. That byte decodes to U+FFFD, so the text is still 31 characters long.
  input.text[kTvMaxTextLength - 1] = '\xC3';
  input.textLength = 200;
  // Capture starts just before the tick under test, so loading lines and the first tick's output
  // stay out of it.
  testing::internal::CaptureStdout();
  player->updateFrame(input);
  expectShown(testing::internal::GetCapturedStdout(), kInputCases);
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

}  // namespace
}  // namespace python_test
