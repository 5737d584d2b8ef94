// The pointer shapes a core cursor number selects, and the SDL cursors that show
// them: the system's where X has one, two small hands of our own for grabbing.
#pragma once

#include <SDL2/SDL_mouse.h>

#include <cstdint>

namespace tavlo_app {

enum class PointerShape : std::uint8_t {
  Arrow = 0,
  PointingHand,
  IBeam,
  ResizeLeftRight,
  ResizeUpDown,
  OpenHand,
  ClosedHand,
  Crosshair,
};
inline constexpr int kPointerShapes = 8;

// 1 pointing hand, 2 I-beam, 3 and 4 resizing, 5 and 6 the open and closed hand,
// 7 crosshair; any other number the arrow.
PointerShape cursorFor(std::int32_t cursor);

// The SDL cursor of a shape, or null when SDL cannot make it. The caller frees it.
SDL_Cursor* makeCursor(PointerShape shape);

}  // namespace tavlo_app
