// Cursor numbers to shapes; the grabbing hands are drawn here, 16 × 16, as X's
// cursor themes have no open or closed hand that SDL can ask for.
#include "shells/linux/app/window/cursor_shapes.h"

#include <SDL2/SDL_surface.h>

#include <array>

namespace tavlo_app {
namespace {

// Each row of a drawing must also hold exactly this many characters: handCursor reads that many
// from every row, and the array type fixes the number of rows but not their length.
constexpr int kHandSide = 16;
// The point of the hand that is its position: the middle of the palm.
constexpr int kHandHotX = 8;
constexpr int kHandHotY = 8;

// '#' outline, '.' fill, ' ' clear.
constexpr std::array<const char*, kHandSide> kOpenHand = {
    "      ##        ",
    "   ## #.###     ",
    "  #..##..#.#    ",
    "  #..##..#..#   ",
    "   #..#..#..# # ",
    "   #..#..#..##.#",
    " ## #.......#..#",
    "#..##..........#",
    "#...#.........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "     #......#   ",
    "     #......#   ",
};
constexpr std::array<const char*, kHandSide> kClosedHand = {
    "                ",
    "                ",
    "                ",
    "                ",
    "    ## ## ##    ",
    "   #..#..#..##  ",
    "   #........#.# ",
    "    #.........# ",
    "   ##.........# ",
    "  #...........# ",
    "  #...........# ",
    "   #.........#  ",
    "    #........#  ",
    "     #......#   ",
    "     #......#   ",
    "                ",
};

// Paints a drawing into a temporary surface, one cell to a pixel from the top left, and has SDL
// build the cursor from it. Null when SDL cannot make the surface or the cursor; the caller owns
// the result.
SDL_Cursor* handCursor(const std::array<const char*, kHandSide>& rows) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kHandSide, kHandSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return nullptr;
  SDL_LockSurface(surface);
  for (int y = 0; y < kHandSide; ++y) {
    // The pitch is the row's length in bytes and may exceed 16 × 4, so rows are stepped by it
    // through a byte pointer.
    auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < kHandSide; ++x) {
      const char cell = rows[static_cast<std::size_t>(y)][x];
      // A '#' becomes 0, 0, 0, 255 and a '.' 255, 255, 255, 255; a space is also white, but its
      // alpha of 0 hides it.
      const std::uint8_t shade = cell == '#' ? 0 : 255;
      const std::uint8_t alpha = cell == ' ' ? 0 : 255;
      std::uint8_t* pixel = row + x * 4;
      // RGBA32 names the order of the bytes in memory, so these indexes hold on little and big
      // endian machines alike.
      pixel[0] = pixel[1] = pixel[2] = shade;
      pixel[3] = alpha;
    }
  }
  SDL_UnlockSurface(surface);
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, kHandHotX, kHandHotY);
  SDL_FreeSurface(surface);
  return cursor;
}

}  // namespace

PointerShape cursorFor(std::int32_t cursor) {
  // The range is checked before the cast: 7 gives Crosshair, while 0, 8 and negative numbers give
  // Arrow.
  return cursor >= 1 && cursor < kPointerShapes ? static_cast<PointerShape>(cursor) : PointerShape::Arrow;
}

SDL_Cursor* makeCursor(PointerShape shape) {
  switch (shape) {
    case PointerShape::PointingHand: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    case PointerShape::IBeam: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    case PointerShape::ResizeLeftRight: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    case PointerShape::ResizeUpDown: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
    case PointerShape::OpenHand: return handCursor(kOpenHand);
    case PointerShape::ClosedHand: return handCursor(kClosedHand);
    case PointerShape::Crosshair: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    case PointerShape::Arrow: break;
  }
  return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

}  // namespace tavlo_app
