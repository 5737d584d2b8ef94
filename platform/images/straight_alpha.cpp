/*
 * Divides premultiplied colours by their alpha in place, using whole numbers only.
 */
#include "platform/images/straight_alpha.h"

#include <algorithm>

namespace tavlo_images {

void unpremultiply(std::span<std::uint8_t> rgba) {
  std::uint8_t* const pixels = rgba.data();
  const std::size_t size = rgba.size() - rgba.size() % 4;
  for (std::size_t at = 0; at < size; at += 4) {
    const std::uint32_t alpha = pixels[at + 3];
    if (alpha == 0 || alpha == 255) continue;
    for (std::size_t channel = at; channel < at + 3; ++channel) {
      const std::uint32_t value = (pixels[channel] * 255u + alpha / 2) / alpha;
      // A colour above its alpha would wrap in the cast: 200 at alpha 100 gives 510.
      pixels[channel] = static_cast<std::uint8_t>(std::min(value, 255u));
    }
  }
}

}  // namespace tavlo_images
