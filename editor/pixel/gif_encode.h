// The animated GIF writer of the sprite exports: colours quantised to one
// global table (the most frequent ones kept, the rest mapped to the nearest),
// a transparent entry at index 0 when any pixel is see-through, one delay for
// every frame, looping forever, and each frame LZW-coded the GIF way.
#pragma once

#include <cstdint>
#include <vector>

namespace tvu::pixel {

inline constexpr int32_t kGifMaxSide = 65535;

// The delay of every frame in hundredths of a second for a frame rate.
int32_t gifDelay(int32_t fps);

// An animated GIF of the frames (each width x height words 0xRRGGBBAA, rows
// from the top); empty for a side outside 1..65535 or no frames. Pixels past
// the end of a short frame take index 0.
std::vector<uint8_t> gifEncode(const std::vector<std::vector<uint32_t>>& frames, int32_t width, int32_t height,
                               int32_t fps);

}  // namespace tvu::pixel
