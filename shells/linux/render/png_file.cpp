// PNG through stb_image_write into memory, then the atomic replace of the file; reading
// goes through the one picture decoder and its size bound.
#include "shells/linux/render/png_file.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <vector>

#include "formats/picture_decode.h"
#include "platform/files/atomic_file.h"

namespace tavlo_render::png {
namespace {

// Pictures are saved as RGB PNG files and loaded as opaque RGBA. write() drops the alpha byte and
// encodes the whole file in memory before it touches the path, so a failed encoding leaves an
// existing file as it was. read() limits the bytes while loading, decodes them and blends the
// result over black.
constexpr int kInputChannels = 4;
constexpr int kFileChannels = 3;
constexpr int kOpaque = 255;
// A file larger than the largest picture the decoder accepts could be, uncompressed.
constexpr std::size_t kMaxFileBytes = std::size_t{kMaxPictureSide} * kMaxPictureSide * kInputChannels;

// stb_image_write passes `context` through unchanged; it is the vector write() gave it, and each
// call appends to its end.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool write(std::span<const std::uint8_t> bytes, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0 ||
      bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kInputChannels) {
    return false;
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(bytes.size() / kInputChannels * kFileChannels);
  for (std::size_t i = 0; i < bytes.size(); i += kInputChannels) rgb.insert(rgb.end(), &bytes[i], &bytes[i] + 3);
  std::vector<std::uint8_t> encoded;
  if (!stbi_write_png_to_func(appendBytes, &encoded, width, height, kFileChannels, rgb.data(),
                              width * kFileChannels)) {
    return false;
  }
  return tavlo_files::replaceFileAtomically(path.c_str(), encoded);
}

std::optional<Picture> read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> encoded;
  char chunk[65536];
  // The last, short chunk makes read() fail but still counts its bytes: 70000 bytes arrive as
  // 65536 and then 4464.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    encoded.insert(encoded.end(), chunk, chunk + file.gcount());
    // Checked after each chunk, so memory stays bounded whatever the file's length.
    if (encoded.size() > kMaxFileBytes) return std::nullopt;
  }
  std::optional<DecodedPicture> decoded = decodePicture(encoded);
  if (!decoded) return std::nullopt;
  Picture picture;
  picture.width = static_cast<int>(decoded->width);
  picture.height = static_cast<int>(decoded->height);
  picture.bytes = std::move(decoded->rgba);
  for (std::size_t i = 0; i < picture.bytes.size(); i += kInputChannels) {
    const unsigned alpha = picture.bytes[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
      // division would give 100.
      picture.bytes[i + c] = static_cast<std::uint8_t>((picture.bytes[i + c] * alpha + kOpaque / 2) / kOpaque);
    }
    picture.bytes[i + 3] = kOpaque;
  }
  return picture;
}

}  // namespace tavlo_render::png
