// A cover as the home screen and the pack pages show it: a picture cropped
// around its centre to 16:9 and scaled down to at most kCoverWidth wide.
#pragma once

#include <cstdint>
#include <vector>

namespace tvu::home {

inline constexpr int32_t kCoverWidth = 480;

struct Cover {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom
};

// False when the bytes are no picture that decodes, or an empty one.
bool decodeCover(const uint8_t* bytes, uint64_t length, Cover* out);

}  // namespace tvu::home
