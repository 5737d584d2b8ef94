// WebP through libwebp, which gives straight alpha.
#include <webp/decode.h>

#include "platform/images/picture_decoders.h"

namespace tavlo_images {

std::optional<RGBAPicture> decodeWebP(std::span<const std::uint8_t> bytes) {
  int width = 0;
  int height = 0;
  if (WebPGetInfo(bytes.data(), bytes.size(), &width, &height) == 0) return std::nullopt;
  if (width < 1 || height < 1 || !fitsDecodedSize(width, height)) return std::nullopt;
  RGBAPicture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  const std::size_t stride = picture.width * 4u;
  picture.rgba.resize(stride * picture.height);
  // libwebp writes straight into the picture's own rows, which have no padding: 16 bytes each at
  // width 4. A null return, as for a file cut off after its header, drops the picture with
  // whatever was already written.
  if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), picture.rgba.data(), picture.rgba.size(), static_cast<int>(stride)) ==
      nullptr) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace tavlo_images
