// Card pictures from PNG bytes: cropped around the centre to an aspect ratio,
// then shrunk (never enlarged) by averaging, alpha-weighted so that transparent
// pixels lend no colour. The pack library's covers use the same reduction.
#pragma once

#include <cstdint>

#include "editor/home/basics/home_model.h"

namespace tvu::home {

// 16:9 at most 480 wide.
bool decodeCover(const uint8_t* png, uint64_t length, Cover* out);
// 1:1 at most 192 wide.
bool decodeAppIcon(const uint8_t* png, uint64_t length, Cover* out);
// False for missing or undecodable bytes (beyond 8,192 a side among them) or a crop under 1 pixel.
bool decodeCoverPixels(const uint8_t* png, uint64_t length, int32_t aspectW, int32_t aspectH, int32_t maxWidth,
                       Cover* out);

}  // namespace tvu::home
