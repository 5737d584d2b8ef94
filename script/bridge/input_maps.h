#pragma once
// Script key and button name indexes translated into the engine's slots of the
// input record, built once when the engine binding is made.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/bridge/input_names.h"
#include "script/bridge/native_registry.h"

namespace tavlo_script {

struct InputMaps {
  // Entry i for keyboard name i; 0 where the engine has no key.
  std::array<std::int16_t, NativeRegistry::kKeyboardKeyCount> key_codes{};
  // Entry i for mouse button name i.
  std::array<std::uint8_t, NativeRegistry::kMouseButtonCount> mouse_buttons{};
  // Entry i for gamepad button name i; -1 where the engine has no button.
  std::array<std::int16_t, NativeRegistry::kGamepadButtonCount> gamepad_buttons{};
  // "keyboard.<name>" and "gamepad.<name>" for every name without an engine code,
  // keyboard names first, each in name order; the editor shows them.
  std::vector<std::string> unmapped_inputs;
};

using InputCodeLookup = int (*)(std::string_view name);

// The lookups are the engine's own tables; a host whose engine lacks some
// inputs passes its own, and the names it cannot map are listed.
InputMaps build_input_maps(InputCodeLookup key_code = key_code_for_name,
                           InputCodeLookup gamepad_code = gamepad_code_for_name);

}  // namespace tavlo_script
