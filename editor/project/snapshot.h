// One slot of the preview's time line: the World after one tick and what the
// scripts drew in it, kept so the frame can be shown, drawn and picked again.
// The session makes its 300 slots once and assigns over them, so a tick's copy
// reuses the memory of the frame it replaces.
#pragma once

#include <cstdint>

#include "engine/drawn_frame.h"
#include "engine/world.h"

namespace tvu::game {

// Frames the time line keeps: ten seconds at 30 ticks a second. Frame f always
// lives in slot f mod kHistoryFrames.
inline constexpr uint32_t kHistoryFrames = 300;

struct Snapshot {
  uint32_t frame = 0;  // the frame number recorded here
  uint8_t used = 0;    // 1 while the slot holds a kept frame
  World world;         // the engine's World after that frame's tick
  TvDrawnFrame drawn;  // the frame's immediate quads, to draw it again exactly
  uint64_t bytes = 0;  // memory this slot is counted for against the budget
};

// The estimated heap memory a World copy holds: the record itself, every array's
// capacity, a node cost per map entry with what the node holds, and texts too long
// to sit inside their string, each block rounded up to 16 bytes.
uint64_t worldBytes(const World& world);

// The capacity bytes of a drawn record's two lists.
uint64_t drawnListBytes(const TvDrawnFrame& drawn);

}  // namespace tvu::game
