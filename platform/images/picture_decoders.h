// The decoders behind decodeRGBA, one a file kind. Each reads the size first
// and refuses a picture past kMaxDecodedSide before it takes pixel memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/images/decode_rgba.h"

namespace tavlo_images {

bool fitsDecodedSize(std::uint64_t width, std::uint64_t height);

std::optional<RGBAPicture> decodeTIFF(std::span<const std::uint8_t> bytes);
std::optional<RGBAPicture> decodeWebP(std::span<const std::uint8_t> bytes);
std::optional<RGBAPicture> decodeHEIF(std::span<const std::uint8_t> bytes);

}  // namespace tavlo_images
