// Any bytes to the editor's PNG decoder; a picture that decodes encodes and
// decodes again to the very same words.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editor/picture/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvu::pixel::Pixels pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!tvu::pixel::decodePng(data, size, &pixels, &width, &height)) {
    if (pixels || width != 0 || height != 0) std::abort();  // a refusal leaves the outputs alone
    return 0;
  }
  if (width < 1 || height < 1 || pixels->size() != std::size_t(width) * std::size_t(height)) std::abort();
  const std::vector<std::uint8_t> png = tvu::pixel::encodePng(pixels->data(), width, height);
  tvu::pixel::Pixels again;
  std::int32_t againWidth = 0;
  std::int32_t againHeight = 0;
  if (!tvu::pixel::decodePng(png.data(), png.size(), &again, &againWidth, &againHeight)) std::abort();
  if (againWidth != width || againHeight != height || *again != *pixels) std::abort();
  return 0;
}
