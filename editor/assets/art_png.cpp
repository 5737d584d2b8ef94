// Sheets as PNG bytes and content hashes. The bytes must never change for a
// given picture: stored art is recognised by hash, so the encoder runs with its
// own defaults and nothing here touches its process-wide settings.
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <limits>

#include "editor/assets/art_generate.h"
#include "editor/base/sha256.h"

// The library exports its in-memory PNG writer without declaring it in the header.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                int* out_len);

namespace tvu {
namespace art {

namespace {

constexpr int kChannels = 4;
constexpr const char* kHashPrefix = "sha256:";

}  // namespace

std::vector<uint8_t> pngRgba(const std::vector<uint32_t>& rgba, int w, int h) {
  // Sizes come from role geometry; a row the encoder cannot address is refused.
  if (w < 0 || h < 0 || w > std::numeric_limits<int>::max() / kChannels) return {};
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> bytes(count * kChannels, 0);
  for (size_t i = 0; i < count && i < rgba.size(); ++i) {
    const uint32_t word = rgba[i];
    bytes[i * kChannels + 0] = static_cast<uint8_t>(word >> 24);
    bytes[i * kChannels + 1] = static_cast<uint8_t>(word >> 16);
    bytes[i * kChannels + 2] = static_cast<uint8_t>(word >> 8);
    bytes[i * kChannels + 3] = static_cast<uint8_t>(word);
  }
  int length = 0;
  unsigned char* encoded = stbi_write_png_to_mem(bytes.data(), w * kChannels, w, h, kChannels, &length);
  if (encoded == nullptr) return {};
  std::vector<uint8_t> out(encoded, encoded + (length > 0 ? length : 0));
  std::free(encoded);  // stb_image_write allocates with the C heap
  return out;
}

std::vector<uint8_t> png(const Image& image) { return pngRgba(image.rgba, image.w, image.h); }

std::string hashOf(const std::vector<uint8_t>& bytes) { return kHashPrefix + sha256Hex(bytes.data(), bytes.size()); }

}  // namespace art
}  // namespace tvu
