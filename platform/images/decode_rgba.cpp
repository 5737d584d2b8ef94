// The size is read from the header before any pixel memory is taken, so a
// hostile header cannot ask for gigabytes.
#include "platform/images/decode_rgba.h"

#include <stb/stb_image.h>

#include "platform/images/picture_decoders.h"

#include <climits>
#include <cstring>

namespace tavlo_images {
namespace {

constexpr int kChannels = 4;

enum class Kind { unknown, stb, tiff, webp, heif };

// The length is passed because some signatures hold a NUL, where a string compare would stop.
// Bytes too short for the signature do not match, and memcmp never reads past them.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* magic, std::size_t length) {
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, magic, length) == 0;
}

// Only the kinds this decoder promises; stb_image reads more (TGA, PSD, HDR)
// with results a person would not expect from a picture file.
bool stbKind(std::span<const std::uint8_t> bytes) {
  const auto starts = [bytes](const char* magic, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
  };
  return starts("\x89PNG\r\n\x1a\n", 8) || starts("\xFF\xD8\xFF", 3) || starts("GIF87a", 6) ||
         starts("GIF89a", 6) || starts("BM", 2);
}

// RIFF also wraps other formats such as WAV, so the name at byte 8, after the four size bytes,
// decides. An ftyp box at byte 4 also opens MP4 files; those count as heif here and are left for
// decodeHEIF's own file type check.
Kind kindOf(std::span<const std::uint8_t> bytes) {
  if (stbKind(bytes)) return Kind::stb;
  if (startsWith(bytes, 0, "II*\0", 4) || startsWith(bytes, 0, "MM\0*", 4)) return Kind::tiff;
  if (startsWith(bytes, 0, "RIFF", 4) && startsWith(bytes, 8, "WEBP", 4)) return Kind::webp;
  if (startsWith(bytes, 4, "ftyp", 4)) return Kind::heif;
  return Kind::unknown;
}

std::optional<RGBAPicture> decodeWithStb(std::span<const std::uint8_t> bytes) {
  // stb_image takes the length as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) return std::nullopt;
  if (width < 1 || height < 1 || static_cast<std::uint32_t>(width) > kMaxDecodedSide ||
      static_cast<std::uint32_t>(height) > kMaxDecodedSide) {
    return std::nullopt;
  }
  // Asking for kChannels gives four bytes a pixel whatever the file holds, with alpha 255 where it
  // has none; channels still receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kChannels);
  if (pixels == nullptr) return std::nullopt;
  RGBAPicture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  // The pixels are copied so that stb's buffer can be freed at once. Until then both exist, each
  // up to 1 GiB for a 16384 x 16384 picture.
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace

// The 64-bit parameters take the int and 32-bit sizes of the decoders without narrowing. A
// negative int turns into a huge value and fails the upper limit.
bool fitsDecodedSize(std::uint64_t width, std::uint64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxDecodedSide && height <= kMaxDecodedSide;
}

std::optional<RGBAPicture> decodeRGBA(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  switch (kindOf(bytes)) {
    case Kind::stb:
      return decodeWithStb(bytes);
    case Kind::tiff:
      return decodeTIFF(bytes);
    case Kind::webp:
      return decodeWebP(bytes);
    case Kind::heif:
      return decodeHEIF(bytes);
    case Kind::unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace tavlo_images
