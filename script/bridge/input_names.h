#pragma once
// The engine's numbering of keys and gamepad buttons: the slot numbers of the
// input record. The editor's input tools use these too.

#include <string_view>

namespace tavlo_script {

// The engine key code of a keyboard name (1 to 103); 0 for any other name.
int key_code_for_name(std::string_view name);

// The engine button number of a gamepad button name (0 to 16); -1 for any other name.
int gamepad_code_for_name(std::string_view name);

}  // namespace tavlo_script
