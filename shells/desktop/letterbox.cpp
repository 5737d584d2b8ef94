// Whole-number letterboxing and the window-to-game mapping.

#include "shells/desktop/letterbox.h"

#include <algorithm>

// Places the scene in the window at a whole-number scale, and undoes that shift and scale for
// pointer positions.
LetterboxViewport letterbox(TvVector2i drawable, TvVector2i scene) {
  LetterboxViewport viewport;
  // A 320 by 180 scene in 1000 by 700 gets min(3, 3) = 3, so 960 by 540 at (20, 80).
  if (scene.x > 0 && scene.y > 0) viewport.scale = std::max(1, std::min(drawable.y / scene.y, drawable.x / scene.x));
  viewport.width = scene.x * viewport.scale;
  viewport.height = scene.y * viewport.scale;
  viewport.x = (drawable.x - viewport.width) / 2;
  viewport.y = (drawable.y - viewport.height) / 2;
  return viewport;
}

TvVector2 windowToGame(const LetterboxViewport& viewport, int windowX, int windowY) {
  const float scale = static_cast<float>(viewport.scale);
  return {static_cast<float>(windowX - viewport.x) / scale, static_cast<float>(windowY - viewport.y) / scale};
}
