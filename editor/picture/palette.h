// The built-in palettes of the pixel editors: the rows offered in the palette
// menu, stored by id in picture sidecars and in the project's "defaultPalette".
#pragma once

#include <cstdint>

namespace tvu::pixel {

struct Palette {
  const char* id;          // the text stored in files
  const char* name;        // shown to the person
  const uint32_t* colours;  // 0xRRGGBBAA, all opaque
  uint32_t count;
};

// The table (13 rows) and its row count, through `count` when not null.
// tavlo-texts: listed at run time
const Palette* palettes(uint32_t* count);
// The row whose id equals `id` byte for byte; the "pico8" row for null or an unknown id.
// tavlo-texts: listed at run time
const Palette& paletteNamed(const char* id);

}  // namespace tvu::pixel
