// HEIC and HEIF through libheif: the primary image as interleaved RGBA, made
// straight when the file stores premultiplied alpha.
#include <libheif/heif.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/images/picture_decoders.h"
#include "platform/images/straight_alpha.h"

namespace tavlo_images {
namespace {

// The three deleters hand each libheif object to a unique_ptr, so the early returns of decodeHEIF
// release whatever was taken by then.
struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
  void operator()(heif_image* image) const { heif_image_release(image); }
};

}  // namespace

std::optional<RGBAPicture> decodeHEIF(std::span<const std::uint8_t> bytes) {
  // heif_check_filetype takes an int length, so larger input is refused before the cast. Only a
  // definite yes passes; an answer of maybe or unsupported gives nothing.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
      heif_check_filetype(bytes.data(), static_cast<int>(bytes.size())) != heif_filetype_yes_supported) {
    return std::nullopt;
  }
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (context == nullptr) return std::nullopt;
  // Set before the file is read, so that libheif's own limit is in force while it parses. The
  // check of width and height below still holds each side.
  heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxDecodedSide));
  // The context keeps reading the caller's bytes instead of a copy, so they must outlive it; here
  // it ends with this call.
  if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code !=
      heif_error_Ok) {
    return std::nullopt;
  }
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) return std::nullopt;
  std::unique_ptr<heif_image_handle, HandleFree> handle(primary);
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  if (width < 1 || height < 1 || !fitsDecodedSize(width, height)) return std::nullopt;
  heif_image* decoded = nullptr;
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok) {
    return std::nullopt;
  }
  std::unique_ptr<heif_image, ImageFree> image(decoded);
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The copy below trusts the size taken from the handle. A smaller decoded image or a stride
  // shorter than a row would make it read past the plane.
  if (plane == nullptr || heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
      heif_image_get_height(image.get(), heif_channel_interleaved) != height || stride < width * 4) {
    return std::nullopt;
  }
  RGBAPicture picture;
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  const std::size_t row = picture.width * 4u;
  picture.rgba.resize(row * picture.height);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    // Rows go one by one because libheif may pad them. At width 3 a row is 12 bytes; with a stride
    // of 16, row 2 is read at 32 and written at 24.
    std::memcpy(picture.rgba.data() + y * row, plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), row);
  }
  if (heif_image_handle_is_premultiplied_alpha(handle.get()) != 0) unpremultiply(picture.rgba);
  return picture;
}

}  // namespace tavlo_images
