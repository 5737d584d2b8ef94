/*
 * Walks the registry's keyboard, mouse and gamepad names and stores the engine code for each at
 * the name's own index, so later lookups need no text.
 */
#include "script/bridge/input_maps.h"

namespace tavlo_script {

InputMaps build_input_maps(InputCodeLookup key_code, InputCodeLookup gamepad_code) {
  InputMaps maps;
  for (int i = 0; i < NativeRegistry::kKeyboardKeyCount; ++i) {
    std::string_view name = NativeRegistry::keyboard_name(i);
    maps.key_codes[i] = static_cast<std::int16_t>(key_code(name));
    if (maps.key_codes[i] == 0) maps.unmapped_inputs.push_back("keyboard." + std::string(name));
  }
  // The engine numbers mouse buttons left, right, middle; scripts name them left, middle, right.
  for (int i = 0; i < NativeRegistry::kMouseButtonCount; ++i) {
    std::string_view name = NativeRegistry::mouse_button_name(i);
    // Any name but middle and right gives 0, the slot of the left button.
    maps.mouse_buttons[i] = name == "middle" ? 2 : name == "right" ? 1 : 0;
  }
  for (int i = 0; i < NativeRegistry::kGamepadButtonCount; ++i) {
    std::string_view name = NativeRegistry::gamepad_button_name(i);
    maps.gamepad_buttons[i] = static_cast<std::int16_t>(gamepad_code(name));
    // The missing mark differs from the keyboard's: here 0 is an ordinary button code and is not
    // listed.
    if (maps.gamepad_buttons[i] == -1) maps.unmapped_inputs.push_back("gamepad." + std::string(name));
  }
  return maps;
}

}  // namespace tavlo_script
