// Decoding PNG pictures (a game's, or one the editor reads) to RGBA, with a bound
// on their size so a hostile picture cannot ask for gigabytes of pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::uint32_t kMaxPictureSide = 8192;

struct DecodedPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width x height x 4 bytes, row by row from the top
};

// Nothing when the bytes are no picture stb_image reads or a side exceeds 8192 pixels.
std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes);
