// The bitmap font every game can use as "_default" without shipping it: its
// description text (the font editor's ".font.json" format) and its atlas pixels.
// The player serves it from here, and so does the editor's game session.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu {

inline constexpr std::string_view kDefaultFontDescriptionFile = "_default.font.json";
inline constexpr std::string_view kDefaultFontAtlasFile = "_default.font.png";
// The atlas as asked for by texture name (without ".png").
inline constexpr std::string_view kDefaultFontAtlasTexture = "_default.font";

inline constexpr int kDefaultFontAtlasSize = 128;  // pixels a side
inline constexpr int kDefaultFontLineHeight = 10;
inline constexpr int kDefaultFontBaseline = 8;
inline constexpr int kDefaultFontAdvance = 5;
inline constexpr std::uint32_t kDefaultFontFirstChar = 32;
inline constexpr std::uint32_t kDefaultFontLastChar = 126;

// The whole ".font.json" text.
std::string defaultFontDescription();

// The atlas: 128 x 128 RGBA pixels row by row from the top, white glyphs on
// transparent.
std::vector<std::uint8_t> defaultFontAtlasRgba();

}  // namespace tvu
