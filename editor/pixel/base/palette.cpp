// The built-in palette table. Only the project default's row is here so far;
// every id answers with it.
#include "editor/pixel/base/palette.h"

#include <cstring>
#include <iterator>

namespace tvu::pixel {
namespace {

constexpr uint32_t kPico8[] = {0x000000FF, 0x1D2B53FF, 0x7E2553FF, 0x008751FF, 0xAB5236FF, 0x5F574FFF,
                               0xC2C3C7FF, 0xFFF1E8FF, 0xFF004DFF, 0xFFA300FF, 0xFFEC27FF, 0x00E436FF,
                               0x29ADFFFF, 0x83769CFF, 0xFF77A8FF, 0xFFCCAAFF};

constexpr Palette kPalettes[] = {
    {"pico8", "PICO-8", kPico8, static_cast<uint32_t>(std::size(kPico8))},
};

constexpr const Palette& kFallback = kPalettes[0];

}  // namespace

const Palette& paletteNamed(const char* id) {
  if (id == nullptr) return kFallback;
  for (const Palette& row : kPalettes) {
    if (std::strcmp(row.id, id) == 0) return row;
  }
  return kFallback;
}

}  // namespace tvu::pixel
