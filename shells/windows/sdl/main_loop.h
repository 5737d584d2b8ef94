// What the player's main loop does around the Player's tick: draining SDL's
// events, pacing, and showing the drawn frame.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "engine/engine_records.h"
#include "shells/windows/sdl/gamepad_slots.h"

// Drains every pending event, handing controller arrivals and departures to the
// pads; true when a quit event was among them (closing the window, SIGINT, SIGTERM).
bool drainEvents(GamepadSlots& pads);

// Sleeps out the rest of the iteration begun at `startTicks` (SDL_GetTicks).
void paceIteration(std::uint32_t startTicks);

// The drawable size of the window's back buffer.
TvVector2i drawableSize(SDL_Window* window);

// Writes the back buffer to `screenshotPath` when it is not empty, then swaps.
// False with the message when the picture could not be written (the swap still happens).
bool presentFrame(SDL_Window* window, const std::string& screenshotPath, std::string& message);
