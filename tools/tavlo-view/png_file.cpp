// PNG through stb_image_write, into memory, then the atomic replace of the file.
#include "tools/tavlo-view/png_file.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/files/atomic_file.h"

namespace tavlo_view {
namespace {

// Unpacks the canvas into plain bytes, encodes them as PNG in memory, and only then replaces the
// target file. A failed encoding therefore never touches the file.
constexpr int kChannels = 4;

// Appends rather than assigns, so the picture stays whole however many pieces the encoder hands
// over.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool writePngFile(const std::string& path, const Canvas& canvas) {
  std::vector<uint8_t> rgba;
  rgba.reserve(canvas.pixels.size() * kChannels);
  for (const uint32_t p : canvas.pixels) {
    // Shifting gives red, green, blue, alpha on any byte order: 0x112233FF becomes 11, 22, 33, FF.
    rgba.push_back(static_cast<uint8_t>(p >> 24));
    rgba.push_back(static_cast<uint8_t>(p >> 16));
    rgba.push_back(static_cast<uint8_t>(p >> 8));
    rgba.push_back(static_cast<uint8_t>(p));
  }
  std::vector<uint8_t> png;
  const int width = static_cast<int>(canvas.width);
  const int height = static_cast<int>(canvas.height);
  if (!stbi_write_png_to_func(appendBytes, &png, width, height, kChannels, rgba.data(), width * kChannels)) {
    return false;
  }
  return tavlo_files::replaceFileAtomically(path.c_str(), png);
}

}  // namespace tavlo_view
