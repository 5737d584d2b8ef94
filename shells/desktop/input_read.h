// Filling one tick's input record from SDL's current device state.
#pragma once

#include <SDL2/SDL.h>

#include "engine/engine_records.h"
#include "engine/input_record.h"
#include "shells/desktop/gamepad_slots.h"
#include "shells/desktop/input_events.h"

// Keeps what an event says of typing or of the wheel; other events are not its.
void takeInputEvent(EventInput& events, const SDL_Event& event);

// Zeroes `record`, then fills the pointer (and whether it is over the game's
// picture), keys, touches and pads, and hands on the text typed and the wheel
// turned since the last tick; `previous` is the record of the tick before (zero
// on the first).
void readPlayerInput(TvInputData& record, const TvInputData& previous, SDL_Window* window, TvVector2i scene,
                     GamepadSlots& pads, EventInput& events);
