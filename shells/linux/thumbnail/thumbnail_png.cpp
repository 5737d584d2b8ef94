// PNG encoding into memory by stb_image_write, then the atomic file replace.
#include "shells/linux/thumbnail/thumbnail_png.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/atomic_file.h"
#include "shells/linux/thumbnail/downscale.h"

namespace tavlo_thumbnail {
namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

WriteResult writeThumbnailPng(const Thumbnail& thumbnail, const std::string& path) {
  std::vector<std::uint8_t> encoded;
  if (!stbi_write_png_to_func(appendBytes, &encoded, thumbnail.width, thumbnail.height, kChannels,
                              thumbnail.rgba.data(), thumbnail.width * kChannels)) {
    return {false, "the picture could not be encoded"};
  }
  // The file browser's cache folder is shared: a link planted at the temporary
  // name must never be written through, which the one replace helper promises.
  if (!tavlo_files::replaceFileAtomically(path.c_str(), encoded)) return {false, std::strerror(errno)};
  return {true, {}};
}

}  // namespace tavlo_thumbnail
