// The keyboard part of the input record: SDL scancodes to the engine's key codes.
#pragma once

#include <cstdint>

#include "engine/input_record.h"

// Scancodes the keyboard state is read for.
inline constexpr int kScancodesRead = 512;

// The engine key code of an SDL scancode, 0 when the engine has no such key.
int scancodeToKey(int scancode);

// Sets every key whose scancode is down in `state` (SDL's keyboard state array of
// `count` entries) to down with value 1.
void fillKeys(TvInputData& record, const std::uint8_t* state, int count);
