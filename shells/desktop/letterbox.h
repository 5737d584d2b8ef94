// Where the game's scene sits in the window: scaled by a whole number, centred,
// cropped rather than shrunk when the window is smaller. The renderer draws into
// this viewport and the input maps window pixels back through it.
#pragma once

#include "engine/engine_records.h"

struct LetterboxViewport {
  int x = 0;  // may be negative when the scene is larger than the window
  int y = 0;
  int width = 0;
  int height = 0;
  int scale = 1;
  friend bool operator==(const LetterboxViewport&, const LetterboxViewport&) = default;
};

// The viewport of a scene of `scene` pixels in a drawable of `drawable` pixels.
LetterboxViewport letterbox(TvVector2i drawable, TvVector2i scene);

// A window pixel as a position in game pixels.
TvVector2 windowToGame(const LetterboxViewport& viewport, int windowX, int windowY);
