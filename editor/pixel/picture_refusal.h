// Why the bytes of a ".png" file do not open in the sprite editor, in words
// a person can act on: an empty file, another kind of picture under a PNG
// name, a picture larger than the editor takes, or a damaged PNG.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::pixel {

// The band over a picture the PNG reader refused: the reason, localised, and
// the warning that editing replaces the file.
std::string pictureRefusalWords(const uint8_t* bytes, uint64_t length);

}  // namespace tvu::pixel
