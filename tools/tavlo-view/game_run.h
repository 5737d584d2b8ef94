// tavlo-view's running game: a project's game started and ticked a number of
// times at the game's own rate before the frames are built, as a host's frame
// clock would have ticked it, and its picture handed to the editor's renderer.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"

namespace tavlo_render {
class Renderer;
}

namespace tavlo_view {

// Starts the game and ticks it `ticks` times, 1/30 s apart; returns the time of
// the last tick, at which the frames are then built (0 for no ticks).
double runAndTick(TVUGame* game, uint32_t ticks);

// Builds the view's frames from `now` on, `ticks` of them 1/30 s apart, as a
// host's frame clock would, so a mechanic demo on the page plays that many
// frames; returns the time of the last.
double tickDemo(TVUViewHandle* view, double now, uint32_t ticks);

// The renderer draws the game's picture where a frame places it; nothing without a game.
void showGame(tavlo_render::Renderer& renderer, TVUGame* game);

}  // namespace tavlo_view
