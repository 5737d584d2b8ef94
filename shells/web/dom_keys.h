// The browser's physical key names (KeyboardEvent.code) as the engine's key slots,
// through the names scripts use for the keys.
#pragma once

#include <string_view>

// The engine key code of a KeyboardEvent.code ("KeyA", "ArrowLeft", "Numpad5");
// 0 for a key the engine has no slot for.
int keyOfDomCode(std::string_view code);
