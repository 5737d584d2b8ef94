// The drawers that turn a role into palette roles: flat, pixel, 1-bit and
// placeholder, with the tiny pixel font that labels placeholders.
#pragma once

#include <cstdint>
#include <string>

#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

void drawFlat(const Role& role, Indexed* out);
// Both need a house picture; callers check.
void drawPixel(const Role& role, Indexed* out);
void drawOneBit(const Role& role, Indexed* out);
void drawPlaceholder(const Role& role, Indexed* out);

// ΔR² + ΔG² + ΔB² of two 0xRRGGBB colours.
uint32_t distance2(uint32_t a, uint32_t b);

inline constexpr int32_t kGlyphW = 3;
inline constexpr int32_t kGlyphH = 5;
inline constexpr int32_t kGlyphAdvance = kGlyphW + 1;

// One 3×5 glyph a byte, A..Z folded to lower case; unknown bytes draw a box.
void drawText(Indexed* out, int x, int y, const std::string& text, uint8_t role);
int textWidth(const std::string& text);
std::string fitLabel(const std::string& text, int width);
void appendNumber(std::string& text, int n);

}  // namespace art
}  // namespace tvu
