// Warnings both script runtimes give for a tile map's cells, worded once so a
// game reads the same line whichever runtime it plays on.
#pragma once

#include <string_view>

// A cell's tile is the (column, row) of a tile in the map's picture; a lone
// number names no tile, so the cell is left as it was.
inline constexpr std::string_view kTvTileTakesAPair = "tile takes a (column, row) pair";
