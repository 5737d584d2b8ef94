// The table from the browser's key codes to the scripts' key names.
#include "shells/web/dom_keys.h"

#include <string>

#include "script/bridge/input_names.h"

namespace {

// Turns a browser key code into an engine key slot by way of the script's name for the key. Codes
// whose name does not follow from their spelling are paired with it in a table, which is searched
// first; for letters, digits, keypad digits and function keys the name is built from the code.
// Both ways end in key_code_for_name, so the names written here must match the spelling that
// function knows. A code that fits neither gives 0.
struct NamedDomKey {
  std::string_view code;
  std::string_view name;
};

// Keys whose code is not a prefix and the script's name of the rest of it.
constexpr NamedDomKey kNamedKeys[] = {
    {"ArrowUp", "up"},          {"ArrowDown", "down"},         {"ArrowLeft", "left"},
    {"ArrowRight", "right"},    {"Space", "space"},            {"Enter", "enter"},
    {"Escape", "escape"},       {"Tab", "tab"},                {"Backspace", "backspace"},
    {"Delete", "delete"},       {"Insert", "insert"},          {"Home", "home"},
    {"End", "end"},             {"PageUp", "page_up"},         {"PageDown", "page_down"},
    {"ShiftLeft", "left_shift"}, {"ShiftRight", "right_shift"}, {"ControlLeft", "left_ctrl"},
    {"ControlRight", "right_ctrl"}, {"AltLeft", "left_alt"},   {"AltRight", "right_alt"},
    {"MetaLeft", "left_meta"},  {"MetaRight", "right_meta"},   {"CapsLock", "caps_lock"},
    {"NumLock", "num_lock"},    {"ScrollLock", "scroll_lock"}, {"Pause", "pause"},
    {"PrintScreen", "print_screen"}, {"Quote", "apostrophe"},  {"Backslash", "backslash"},
    {"Comma", "comma"},         {"Equal", "equals"},           {"Backquote", "grave"},
    {"BracketLeft", "left_bracket"}, {"Minus", "minus"},       {"Period", "period"},
    {"BracketRight", "right_bracket"}, {"Semicolon", "semicolon"}, {"Slash", "slash"},
    {"NumpadAdd", "keypad_add"}, {"NumpadDecimal", "keypad_decimal"}, {"NumpadDivide", "keypad_divide"},
    {"NumpadEnter", "keypad_enter"}, {"NumpadMultiply", "keypad_multiply"},
    {"NumpadSubtract", "keypad_subtract"},
};

// Comparing the range directly means a negative char is simply not a digit, where std::isdigit
// would need a cast first.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int keyOfDomCode(std::string_view code) {
  for (const NamedDomKey& key : kNamedKeys) {
    if (key.code == code) return tavlo_script::key_code_for_name(key.name);
  }
  // "KeyA" to "KeyZ", "Digit0" to "Digit9", "Numpad0" to "Numpad9", "F1" to "F12".
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    // The arithmetic is done in int, hence the cast back: "KeyQ" becomes "q".
    return tavlo_script::key_code_for_name(std::string(1, static_cast<char>(code[3] - 'A' + 'a')));
  }
  if (code.size() == 6 && code.starts_with("Digit") && isDigit(code[5])) {
    // "Digit7" becomes "num_7", which keeps the top row apart from the keypad's "keypad_7".
    return tavlo_script::key_code_for_name("num_" + std::string(1, code[5]));
  }
  if (code.size() == 7 && code.starts_with("Numpad") && isDigit(code[6])) {
    return tavlo_script::key_code_for_name("keypad_" + std::string(1, code[6]));
  }
  // Only the length and the first digit are tested, so "F5" asks for "f5" and "F12" for "f12";
  // whether such a key exists is left to the name lookup.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && isDigit(code[1])) {
    return tavlo_script::key_code_for_name("f" + std::string(code.substr(1)));
  }
  return 0;
}
