// Decoding a picture file a person chose into straight 8-bit RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavlo_images {

inline constexpr std::uint32_t kMaxDecodedSide = 16384;

struct RGBAPicture {
  std::vector<std::uint8_t> rgba;  // width x height x 4 bytes, rows top first, alpha not premultiplied
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The first image of PNG, JPEG, GIF, BMP, TIFF or WebP bytes, or the primary
// image of HEIC/HEIF bytes, 1 to 16384 pixels a side; a stored orientation is
// not applied. Nothing for other bytes, a picture
// past that size or one that does not decode.
std::optional<RGBAPicture> decodeRGBA(std::span<const std::uint8_t> bytes);

}  // namespace tavlo_images
