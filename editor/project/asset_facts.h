// Facts read straight from an asset file's header without decoding it: a WAV's
// length and a PNG's size, and the key word of an asset kind.
#pragma once

#include <cstdint>
#include <string_view>

namespace tvu::assets {

enum class Kind : uint8_t { Image = 0, Sound = 1, Music = 2, Font = 3, Tilemap = 4 };

// Seconds of WAV data; 0 when the bytes are no WAV whose format precedes its data.
float wavSeconds(const uint8_t* bytes, uint64_t length);
// The size in a PNG's header; either out-pointer may be null.
bool pngSize(const uint8_t* bytes, uint64_t length, int32_t* width, int32_t* height);
// "image", "sound", "music", "font", "tilemap"; "" for any other value.
std::string_view kindKey(Kind kind);

}  // namespace tvu::assets
