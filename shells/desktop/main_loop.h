// The player's main loop around the Player's tick: draining SDL's events, one
// update and one drawn frame per iteration, showing the frame, and pacing.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine_records.h"
#include "engine/render_records.h"
#include "shells/desktop/gamepad_slots.h"
#include "shells/desktop/input_events.h"
#include "shells/desktop/player_arguments.h"
#include "shells/desktop/renderer.h"

// Drains every pending event, handing controller arrivals and departures to the
// pads and typing and the wheel to `events`; true when a quit event was among
// them (closing the window, SIGINT, SIGTERM).
bool drainEvents(GamepadSlots& pads, EventInput& events);

// Sleeps out the rest of the iteration begun at `startTicks` (SDL_GetTicks).
void paceIteration(std::uint32_t startTicks);

// The drawable size of the window's back buffer.
TvVector2i drawableSize(SDL_Window* window);

// Writes the back buffer to `screenshotPath` when it is not empty, then swaps.
// False with the message when the picture could not be written (the swap still happens).
bool presentFrame(SDL_Window* window, const std::string& screenshotPath, std::string& message);

// What the loop needs of the game.
struct PlayerLoop {
  SDL_Window* window = nullptr;
  Renderer* renderer = nullptr;
  GamepadSlots* pads = nullptr;
  EventInput* events = nullptr;  // what the events between ticks typed and turned
  GlTextureLookup textures;
  // One tick: input, engine update, error report, sound block (Player::updateFrame).
  std::function<void()> update;
  // After a tick: whether the game can go on no more, which ends the loop as a
  // closed window does; none: only a quit or the tick count ends it.
  std::function<bool()> ended;
  // The frame record of the last tick, or null when there is nothing to draw.
  std::function<const TvRenderFrame*()> frame;
};

// Runs iterations until a quit event, the game's end or, with `arguments.ticks`,
// that many iterations; the iteration that sees the quit is completed. The last iteration's
// frame goes to `arguments.screenshotPath` when one is given. False with the
// message when that picture could not be written.
bool runMainLoop(const PlayerLoop& loop, const PlayerArguments& arguments, std::string& message);
