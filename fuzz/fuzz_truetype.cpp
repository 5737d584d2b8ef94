// Any bytes as a TrueType or OpenType file: rasterised at 8 and 16 pixels for
// the printable ASCII range, and asked for its full name. A refusal is fine; a
// read outside the bytes is what the sanitizers catch.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/pixel/font_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvu::font::MakeConfig config;
  for (std::uint32_t c = 32; c <= 126; ++c) config.codepoints.push_back(c);
  for (std::int32_t pixels : {8, 16}) {
    config.size = pixels;
    tvu::font::FontState state;
    if (tvu::font::makeFont(data, size, config, &state)) {
      if (!state.pixels || state.pixels->size() != static_cast<std::size_t>(state.imageWidth) * state.imageHeight) {
        std::abort();
      }
    }
  }
  const std::string name = tvu::font::fontFullName(data, size);
  (void)name;
  return 0;
}
