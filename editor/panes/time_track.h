// The time line's track: where it lies in the pane, which kept frame a point on it
// stands for, where its ticks fall, and the words of the value lane under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"

namespace tvu {

// Ticks stand on every multiple of this frame number.
inline constexpr uint32_t kTimeTickFrames = 50;

// The lane under the track: 0 without one, 38 pointer, 60 touch.
float timeLaneHeight(bool hasLane, kit::Density density);
// x0, y0, x1, y1 of the track in a pane of this size whose bar is `barHeight` high.
void timeTrackRect(float width, float height, float barHeight, kit::Density density, float laneHeight,
                   float rect[4]);
// The kept frame under x: `last` when nothing or one frame is kept or the track
// has no length; otherwise the nearest frame of first..last across x0..x1.
uint32_t timeFrameAtX(float x, const float rect[4], uint32_t first, uint32_t last);
// The x of frame f on the track (first < last).
float timeXOfFrame(uint32_t f, const float rect[4], uint32_t first, uint32_t last);
// The multiples of 50 from first (rounded up) to last.
std::vector<uint32_t> timeTicks(uint32_t first, uint32_t last);

// "No change in the frames kept", or "changed on {count} of the {kept} frames kept ·
// last at {frame}" when it fits `room`, else "{count} change(s) kept" when that
// fits, else empty (nothing is drawn).
std::string laneWords(const kit::Painter& p, const std::vector<uint32_t>& changes, uint32_t first, uint32_t last,
                      float room);

}  // namespace tvu
