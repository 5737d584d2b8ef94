// TrueType and OpenType fonts made into bitmap fonts, their full names, the
// characters a project's scripts use in strings, and text drawn with a bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/pixel/font_state.h"

namespace tvu::font {

// Sizes beyond this overflow the rasteriser's integer glyph boxes.
inline constexpr int32_t kMaxFontSize = 512;
// The atlas grows by doubling one side up to this.
inline constexpr int32_t kMaxAtlasSide = 4096;
// Pictures drawn by drawText are clipped to this a side.
inline constexpr int32_t kMaxTextSide = 4096;

struct MakeConfig {
  int32_t size = 0;                 // pixels per em; 1 to kMaxFontSize
  std::vector<uint32_t> codepoints;  // wanted, in order
  bool antialiasing = false;
  int32_t padding = 1;  // empty pixels around every glyph in the atlas
};

// False, leaving `state` untouched, for bytes that are not a readable font, a
// size out of range, or glyphs that do not fit the largest atlas.
bool makeFont(const uint8_t* data, uint64_t length, const MakeConfig& config, FontState* state);
// The font's full name as UTF-8; empty when there is none or the font is unreadable.
std::string fontFullName(const uint8_t* data, uint64_t length);
// Distinct code points of 127 and above inside string literals, ascending.
std::vector<uint32_t> scriptCharacters(const std::vector<std::string>& texts);
// Draws `text` (UTF-8; null counts as empty) into width x height words; returns the width.
int32_t drawText(const FontState& state, const char* text, std::vector<uint32_t>* out, int32_t* width,
                 int32_t* height);

}  // namespace tvu::font
