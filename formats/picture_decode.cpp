// PNG decoding through stb_image; the size is read from the header first, so an
// oversized picture is refused before any pixel memory is taken.
#include "formats/picture_decode.h"

#include <stb/stb_image.h>

#include <climits>
#include <utility>

namespace {
constexpr int kRgbaChannels = 4;
}  // namespace

std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes, PictureRefusal* refusal) {
  const auto refuse = [&](std::string why, bool tooLarge = false) -> std::optional<DecodedPicture> {
    if (refusal) *refusal = {tooLarge, std::move(why)};
    return std::nullopt;
  };
  if (bytes.empty()) return refuse("cannot be decoded: the file is empty");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return refuse("cannot be decoded: the file is too large");
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    return refuse(std::string("cannot be decoded: ") + stbi_failure_reason());
  }
  if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kMaxPictureSide ||
      static_cast<std::uint32_t>(height) > kMaxPictureSide) {
    return refuse("is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; pictures are at most " +
                  std::to_string(kMaxPictureSide) + " pixels a side",
                  true);
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kRgbaChannels);
  if (!pixels) return refuse(std::string("cannot be decoded: ") + stbi_failure_reason());
  DecodedPicture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * kRgbaChannels);
  stbi_image_free(pixels);
  return picture;
}

std::string refusedPictureText(std::string_view fileName, const PictureRefusal& refusal) {
  std::string text(fileName);
  text += ' ';
  text += refusal.words;
  return text;
}
