// PNG decoding through stb_image; the size is read from the header first, so an
// oversized picture is refused before any pixel memory is taken.
#include "formats/picture_decode.h"

#include <stb/stb_image.h>

#include <climits>

namespace {
constexpr int kRgbaChannels = 4;
}  // namespace

std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return std::nullopt;
  if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kMaxPictureSide ||
      static_cast<std::uint32_t>(height) > kMaxPictureSide) {
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kRgbaChannels);
  if (!pixels) return std::nullopt;
  DecodedPicture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * kRgbaChannels);
  stbi_image_free(pixels);
  return picture;
}
