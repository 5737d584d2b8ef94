// PNG fixtures: stb_image_write's encoder writing into memory.
#include "test-support/png_writer.h"

#include <stb/stb_image_write.h>

namespace tavlo_test {
namespace {

constexpr int kChannels = 4;

// The encoder's write callback: context is the output vector, and appending keeps the result right
// however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> writePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> png;
  // The size must match exactly, or the encoder could read past the pixels: 2 by 3 needs 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * kChannels) return png;
  // The last argument is the row stride in bytes, with no padding between rows. Clearing on
  // failure makes empty the one sign of an error.
  if (!stbi_write_png_to_func(appendBytes, &png, width, height, kChannels, rgba.data(), width * kChannels)) png.clear();
  return png;
}

// The color is 0xRRGGBBAA: 0xFF800040 becomes the bytes FF, 80, 00, 40, whatever the machine's
// byte order.
std::vector<std::uint8_t> solidPng(int width, int height, std::uint32_t rgba) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * kChannels);
  for (int i = 0; i < width * height; ++i) {
    pixels.push_back(static_cast<std::uint8_t>(rgba >> 24));
    pixels.push_back(static_cast<std::uint8_t>(rgba >> 16));
    pixels.push_back(static_cast<std::uint8_t>(rgba >> 8));
    pixels.push_back(static_cast<std::uint8_t>(rgba));
  }
  return writePng(width, height, pixels);
}

}  // namespace tavlo_test
