// Pictures of the renderer as PNG files: written opaque, read back as opaque pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "shells/linux/render/renderer.h"

namespace tavlo_render::png {

// Writes width x height pixels of R, G, B, A bytes (rows top first) as an opaque
// 8-bit RGB PNG; the fourth byte of each pixel is left out. The file is written
// beside the path and renamed over it, so a failure keeps the earlier file.
bool write(std::span<const std::uint8_t> bytes, int width, int height, const std::string& path);

// The picture of a PNG file as R, G, B, A bytes with alpha 255: a translucent pixel
// is laid over black. Absent for files that are unreadable, not a picture stb_image
// reads, or larger than the readers' picture bound.
std::optional<Picture> read(const std::string& path);

}  // namespace tavlo_render::png
