// The theme: 31 named colour tokens (0xRRGGBBAA) in the stored light and dark
// themes and their process-wide variants (an accent pair, or the host's
// high-contrast system colours), with the colour arithmetic that keeps text
// legible. Main thread only; pointers from themeFor live as long as the process.
#pragma once

#include <cstdint>

namespace tvu {

// X-macro of the tokens in member order: one list for the record and the token table.
#define TVU_THEME_TOKENS(X) \
  X(ground)                 \
  X(surface)                \
  X(raised)                 \
  X(overlay)                \
  X(separator)              \
  X(fill)                   \
  X(fillHover)              \
  X(fillPressed)            \
  X(text)                   \
  X(textSecondary)          \
  X(textTertiary)           \
  X(accent)                 \
  X(accentHover)            \
  X(accentPressed)          \
  X(onAccent)               \
  X(accentTint)             \
  X(accentInk)              \
  X(accentOutline)          \
  X(success)                \
  X(warning)                \
  X(danger)                 \
  X(info)                   \
  X(dangerTint)             \
  X(dangerTintHover)        \
  X(dangerTintPressed)      \
  X(textSelection)          \
  X(segmentSelected)        \
  X(fieldGround)            \
  X(fieldEdge)              \
  X(hairline)               \
  X(shadow)

struct Theme {
#define TVU_THEME_MEMBER(name) uint32_t name;
  TVU_THEME_TOKENS(TVU_THEME_MEMBER)
#undef TVU_THEME_MEMBER
};

inline constexpr uint32_t kThemeTokenCount = 31;
static_assert(sizeof(Theme) == kThemeTokenCount * sizeof(uint32_t));

// Colours handed over by the host for its high-contrast mode (32 bytes across the C interface).
struct SystemColors {
  uint32_t background;
  uint32_t text;
  uint32_t accent;
  uint32_t onAccent;
  uint32_t emphasis;  // read only by the code view's system colour theme
  uint32_t faint;
  uint32_t fill;
  uint32_t reserved;
};
static_assert(sizeof(SystemColors) == 32);

struct ThemeToken {
  const char* name;
  uint32_t Theme::*member;
};

const Theme* themeFor(bool dark);
// Null clears the system colours.
void setSystemColors(const SystemColors* colours);
const SystemColors* systemColors();
bool isHighContrast(const Theme& theme);
// Both 0 clears the accent; one 0 takes the other.
void setAccent(uint32_t light, uint32_t dark);
// Counts effective changes of setSystemColors and setAccent; starts at 0.
uint32_t themeGeneration();
bool themeIsDark(const Theme& theme);
const ThemeToken* themeTokens(uint32_t* count);

// The stored themes, as shipped.
const Theme& storedLightTheme();
const Theme& storedDarkTheme();

// WCAG 2.0 relative luminance and contrast ratio; alpha is ignored.
double relativeLuminance(uint32_t colour);
float contrastRatio(uint32_t a, uint32_t b);
// `top` composited over `bottom`; the result is opaque.
uint32_t over(uint32_t top, uint32_t bottom);
// RGB of c moved towards d by t; the result is opaque.
uint32_t mixColour(uint32_t c, uint32_t d, double t);
// `ink`, or the nearest colour towards white or black that reaches `minimum` contrast on `background`.
uint32_t inkOn(uint32_t ink, uint32_t background, float minimum);

}  // namespace tvu
