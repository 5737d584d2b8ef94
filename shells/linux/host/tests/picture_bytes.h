// Pictures written in the test: PNG and JPEG files of one colour.
#pragma once

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo_host_test {

// The stb writers may hand over their output in several pieces, so each one is appended to the
// string behind `context`.
inline void appendTo(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
}

inline std::string pngPicture(int width, int height, std::uint8_t value = 200) {
  // `value` fills all four channels, alpha included, so the default of 200 gives a partly
  // transparent picture.
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, value);
  std::string out;
  stbi_write_png_to_func(appendTo, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

inline std::string jpegPicture(int width, int height, std::uint8_t value = 90) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3, value);
  std::string out;
  // The last argument is the JPEG quality, unrelated to the default pixel value of 90.
  stbi_write_jpg_to_func(appendTo, &out, width, height, 3, pixels.data(), 90);
  return out;
}

}  // namespace tavlo_host_test
