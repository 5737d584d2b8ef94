// Turning premultiplied RGBA back into straight RGBA, for decoders that hand
// their pixels premultiplied.
#pragma once

#include <cstdint>
#include <span>

namespace tavlo_images {

// Each colour of a pixel whose alpha a is 1 to 254 becomes (c × 255 + a / 2) / a,
// at most 255; pixels with alpha 0 or 255 keep what they hold.
void unpremultiply(std::span<std::uint8_t> rgba);

}  // namespace tavlo_images
