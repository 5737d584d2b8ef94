// PNG in and out of the editor: pictures become shared buffers of 0xRRGGBBAA
// words (rows top first, fully transparent pixels as 0) and go back to PNG bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tvu::pixel {

using Pixels = std::shared_ptr<std::vector<uint32_t>>;

// False, leaving the outputs alone, for anything but a PNG of 1 to 8,192 pixels
// a side that decodes; the size is checked before any pixel memory is taken.
bool decodePng(const uint8_t* bytes, uint64_t length, Pixels* out, int32_t* width, int32_t* height);
// The PNG bytes of width x height words; empty when it cannot encode.
std::vector<uint8_t> encodePng(const uint32_t* words, int32_t width, int32_t height);

}  // namespace tvu::pixel
