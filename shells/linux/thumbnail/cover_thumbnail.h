// A project archive's cover picture ("cover.png") decoded and scaled to fit a
// square of the asked size, never enlarged; nothing when there is no usable cover.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/thumbnail/byte_source.h"

namespace tavlo_thumbnail {

inline constexpr const char* kCoverEntryName = "cover.png";
// Pictures larger than this on either side are refused before they are decoded.
inline constexpr int kMaxCoverSide = 8192;

struct Thumbnail {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 8-bit RGBA, rows from the top, not premultiplied
};

struct FittedSize {
  int width = 0;
  int height = 0;
};

// The picture's size scaled by min(size / width, size / height, 1), rounded, each side at least 1.
FittedSize fitWithin(int width, int height, int size);

// The cover of the archive `source` holds, at most `size` pixels a side.
std::optional<Thumbnail> thumbnailOfArchive(const ByteSource& source, int size);

// The cover of the archive at `path`, which must be a regular file.
std::optional<Thumbnail> coverThumbnail(const std::string& path, int size);

}  // namespace tavlo_thumbnail
