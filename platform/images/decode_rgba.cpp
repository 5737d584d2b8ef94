// The size is read from the header before any pixel memory is taken, so a
// hostile header cannot ask for gigabytes.
#include "platform/images/decode_rgba.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace tavlo_images {
namespace {

constexpr int kChannels = 4;

// Only the kinds this decoder promises; stb_image reads more (TGA, PSD, HDR)
// with results a person would not expect from a picture file.
bool knownKind(std::span<const std::uint8_t> bytes) {
  const auto starts = [bytes](const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
  };
  return starts("\x89PNG\r\n\x1a\n", 8) || starts("\xFF\xD8\xFF", 3) || starts("GIF87a", 6) ||
         starts("GIF89a", 6) || starts("BM", 2);
}

}  // namespace

std::optional<RGBAPicture> decodeRGBA(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) || !knownKind(bytes)) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) return std::nullopt;
  if (width < 1 || height < 1 || static_cast<std::uint32_t>(width) > kMaxDecodedSide ||
      static_cast<std::uint32_t>(height) > kMaxDecodedSide) {
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kChannels);
  if (pixels == nullptr) return std::nullopt;
  RGBAPicture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace tavlo_images
