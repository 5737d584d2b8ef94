// Shrinking an RGBA picture by area averaging.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavlo_thumbnail {

// Bytes a pixel: red, green, blue, alpha.
inline constexpr int kChannels = 4;

// `rgba` (width x height) shrunk to outWidth x outHeight, neither larger than the
// source: each output pixel is the average of the source area it covers, weighted by
// coverage and taken over premultiplied colours, so transparent pixels lend no colour.
std::vector<std::uint8_t> downscaleArea(std::span<const std::uint8_t> rgba, int width, int height,
                                        int outWidth, int outHeight);

}  // namespace tavlo_thumbnail
