// Reading the back buffer and writing it as a PNG file.

#include "shells/desktop/frame_readback.h"

#include <stb/stb_image_write.h>

#include <cstring>

#include "platform/files/atomic_file.h"

namespace {

// Receives the encoder's output, with the vector given by writeRgbPng as its context. It appends,
// so the picture comes out whole however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// A size that is not positive gives an empty vector, which writeRgbPng refuses, so writeScreenshot
// reports it as a failed write.
std::vector<std::uint8_t> readBackBuffer(TvVector2i size) {
  if (size.x <= 0 || size.y <= 0) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(size.x) * kScreenshotChannels;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(size.y));
  glReadBuffer(GL_BACK);
  // With OpenGL's default alignment of 4, a row 5 pixels wide would take 16 bytes instead of 15
  // and the read would run past the tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  for (int row = 0; row < size.y; ++row) {
    // OpenGL returns the bottom row first. With a height of 3, rows 0, 1 and 2 are copied from
    // rows 2, 1 and 0.
    std::memcpy(topDown.data() + static_cast<std::size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<std::size_t>(size.y - 1 - row) * rowBytes, rowBytes);
  }
  return topDown;
}

// The length check comes before encoding because the encoder reads width x height x 3 bytes: a 2 x
// 2 picture must bring 12. The message is touched only on failure.
bool writeRgbPng(const std::string& path, TvVector2i size, const std::vector<std::uint8_t>& rgb, std::string& message) {
  std::vector<std::uint8_t> png;
  // Encoded in memory and replaced whole, so a failed write keeps an earlier picture.
  if (rgb.empty() || size.x <= 0 || size.y <= 0 ||
      rgb.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * kScreenshotChannels ||
      stbi_write_png_to_func(appendBytes, &png, size.x, size.y, kScreenshotChannels, rgb.data(),
                             size.x * kScreenshotChannels) == 0 ||
      !tavlo_files::replaceFileAtomically(path.c_str(), png)) {
    message = "Cannot write screenshot: " + path;
    return false;
  }
  return true;
}

bool writeScreenshot(const std::string& path, TvVector2i size, std::string& message) {
  return writeRgbPng(path, size, readBackBuffer(size), message);
}
