// The key and button names scripts use, in their script order, and the engine
// codes they stand for. The two orders differ, so each is its own table.

#include "script/bridge/input_names.h"

#include <iterator>

#include "script/bridge/native_registry.h"

namespace tavlo_script {
namespace {

// A name's position in this array is the index that keyboard_index returns and keyboard_name
// takes, so inserting or moving an entry renumbers the ones after it. The index is not the engine
// code: "num_0" sits at 26 here but has code 27, and "space" sits at 68 but has code 45.
constexpr std::string_view kKeyboardNames[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "num_0", "num_1", "num_2", "num_3", "num_4", "num_5", "num_6", "num_7", "num_8", "num_9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "keypad_0", "keypad_1", "keypad_2", "keypad_3", "keypad_4", "keypad_5", "keypad_6", "keypad_7", "keypad_8",
    "keypad_9", "keypad_add", "keypad_decimal", "keypad_divide", "keypad_enter", "keypad_multiply",
    "keypad_subtract",
    "up", "down", "left", "right",
    "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end", "page_up", "page_down",
    "left_shift", "right_shift", "left_ctrl", "right_ctrl", "left_alt", "right_alt", "left_meta", "right_meta",
    "caps_lock", "num_lock", "scroll_lock", "pause", "print_screen",
    "apostrophe", "backslash", "comma", "equals", "grave", "left_bracket", "minus", "period", "right_bracket",
    "semicolon", "slash",
};

// "left" is index 0, "middle" 1 and "right" 2. This file has no engine code table for mouse
// buttons.
constexpr std::string_view kMouseButtonNames[] = {"left", "middle", "right"};

// These names happen to stand in the same order as the codes in kGamepadCodes, but lookups in that
// table go by name, so nothing here depends on the match.
constexpr std::string_view kGamepadButtonNames[] = {
    "a", "b", "x", "y", "back", "guide", "start", "left_stick_button", "right_stick_button",
    "lb", "rb", "lt", "rt", "up", "down", "left", "right",
};

// The code is written out in each row instead of being taken from the row's position, so a lookup
// gives the same answer however the rows are ordered.
struct NamedCode {
  std::string_view name;
  int code;
};

// In engine code order.
constexpr NamedCode kKeyCodes[] = {
    {"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}, {"h", 8}, {"i", 9},
    {"j", 10}, {"k", 11}, {"l", 12}, {"m", 13}, {"n", 14}, {"o", 15}, {"p", 16}, {"q", 17}, {"r", 18},
    {"s", 19}, {"t", 20}, {"u", 21}, {"v", 22}, {"w", 23}, {"x", 24}, {"y", 25}, {"z", 26},
    {"num_0", 27}, {"num_1", 28}, {"num_2", 29}, {"num_3", 30}, {"num_4", 31},
    {"num_5", 32}, {"num_6", 33}, {"num_7", 34}, {"num_8", 35}, {"num_9", 36},
    {"left_shift", 37}, {"right_shift", 38}, {"left_ctrl", 39}, {"right_ctrl", 40},
    {"left_alt", 41}, {"right_alt", 42}, {"left_meta", 43}, {"right_meta", 44},
    {"space", 45}, {"enter", 46}, {"escape", 47}, {"tab", 48}, {"backspace", 49},
    {"left", 50}, {"right", 51}, {"up", 52}, {"down", 53},
    {"home", 54}, {"end", 55}, {"page_up", 56}, {"page_down", 57}, {"insert", 58}, {"delete", 59},
    {"f1", 60}, {"f2", 61}, {"f3", 62}, {"f4", 63}, {"f5", 64}, {"f6", 65},
    {"f7", 66}, {"f8", 67}, {"f9", 68}, {"f10", 69}, {"f11", 70}, {"f12", 71},
    {"minus", 72}, {"equals", 73}, {"left_bracket", 74}, {"right_bracket", 75}, {"backslash", 76},
    {"semicolon", 77}, {"apostrophe", 78}, {"grave", 79}, {"comma", 80}, {"period", 81}, {"slash", 82},
    {"keypad_0", 83}, {"keypad_1", 84}, {"keypad_2", 85}, {"keypad_3", 86}, {"keypad_4", 87},
    {"keypad_5", 88}, {"keypad_6", 89}, {"keypad_7", 90}, {"keypad_8", 91}, {"keypad_9", 92},
    {"keypad_add", 93}, {"keypad_subtract", 94}, {"keypad_multiply", 95}, {"keypad_divide", 96},
    {"keypad_enter", 97}, {"keypad_decimal", 98},
    {"caps_lock", 99}, {"num_lock", 100}, {"scroll_lock", 101}, {"print_screen", 102}, {"pause", 103},
};

// Codes begin at 0 here, which makes 0 a real button ("a"). A failed lookup therefore needs a
// value outside the range.
constexpr NamedCode kGamepadCodes[] = {
    {"a", 0}, {"b", 1}, {"x", 2}, {"y", 3}, {"back", 4}, {"guide", 5}, {"start", 6},
    {"left_stick_button", 7}, {"right_stick_button", 8}, {"lb", 9}, {"rb", 10}, {"lt", 11}, {"rt", 12},
    {"up", 13}, {"down", 14}, {"left", 15}, {"right", 16},
};

// These checks stop the build when a table gains or loses a name without the registry's count
// changing too. They compare sizes only: a name spelled differently in two tables of the same
// length still compiles, and its code lookup then gives the missing value.
static_assert(std::size(kKeyboardNames) == NativeRegistry::kKeyboardKeyCount);
static_assert(std::size(kMouseButtonNames) == NativeRegistry::kMouseButtonCount);
static_assert(std::size(kGamepadButtonNames) == NativeRegistry::kGamepadButtonCount);
static_assert(std::size(kKeyCodes) == NativeRegistry::kKeyboardKeyCount);
static_assert(std::size(kGamepadCodes) == NativeRegistry::kGamepadButtonCount);

// N is deduced from the array argument, so the loop bound follows the table. The comparison is
// exact and case-sensitive: "A" gives -1 where "a" gives 0.
template <std::size_t N>
int index_of(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

template <std::size_t N>
std::string_view name_at(const std::string_view (&names)[N], int index) {
  // Every int is accepted: one outside 0 to N - 1 gives an empty view instead of a read past the
  // array. The views handed out for valid indices refer to string literals, so they last for the
  // whole run.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return {};
  return names[index];
}

// The caller supplies the missing value because the two code tables leave different numbers free.
template <std::size_t N>
int code_of(const NamedCode (&codes)[N], std::string_view name, int missing) {
  for (const NamedCode& entry : codes) {
    if (entry.name == name) return entry.code;
  }
  return missing;
}

}  // namespace

// 0 can mean "no such key" because kKeyCodes begins at 1.
int key_code_for_name(std::string_view name) { return code_of(kKeyCodes, name, 0); }

int gamepad_code_for_name(std::string_view name) { return code_of(kGamepadCodes, name, -1); }

// Each of these three undoes the matching name function below: keyboard_index("f1") is 36, and
// keyboard_name(36) is "f1".
int NativeRegistry::keyboard_index(std::string_view name) { return index_of(kKeyboardNames, name); }
int NativeRegistry::mouse_button_index(std::string_view name) { return index_of(kMouseButtonNames, name); }
int NativeRegistry::gamepad_button_index(std::string_view name) { return index_of(kGamepadButtonNames, name); }

std::string_view NativeRegistry::keyboard_name(int index) { return name_at(kKeyboardNames, index); }
std::string_view NativeRegistry::mouse_button_name(int index) { return name_at(kMouseButtonNames, index); }
std::string_view NativeRegistry::gamepad_button_name(int index) { return name_at(kGamepadButtonNames, index); }

}  // namespace tavlo_script
