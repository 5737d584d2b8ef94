// Filling one tick's input record from SDL's current device state.
#pragma once

#include <SDL2/SDL.h>

#include "engine/engine_records.h"
#include "engine/input_record.h"
#include "shells/desktop/gamepad_slots.h"

// Zeroes `record`, then fills the pointer, keys, touches and pads; `previous` is
// the record of the tick before (zero on the first). Wheel, pointer-inside and
// typed text stay 0.
void readPlayerInput(TvInputData& record, const TvInputData& previous, SDL_Window* window, TvVector2i scene,
                     GamepadSlots& pads);
