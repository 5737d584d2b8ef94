// Colour arithmetic of the theme: luminance, contrast, mixing and compositing.
#include <algorithm>
#include <cmath>

#include "editor/kit/theme.h"

namespace tvu {
namespace {

constexpr double kLinearThreshold = 0.03928;
// Close to the luminance at which white and black contrast equally, about 0.179.
constexpr double kDarkLuminance = 0.18;
constexpr uint32_t kInkOnDark = 0xFFFFFFFF;
constexpr uint32_t kInkOnLight = 0x000000FF;
constexpr int kInkSteps = 20;

double channel(uint32_t colour, int shift) { return static_cast<double>((colour >> shift) & 0xFF); }

double linear(double byte) {
  const double v = byte / 255.0;
  return v <= kLinearThreshold ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The casts truncate, so callers round first. Components must lie in 0 to 255, or they would spill
// into the neighbouring channel.
uint32_t opaque(double r, double g, double b) {
  return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) | 0xFF;
}

}  // namespace

double relativeLuminance(uint32_t colour) {
  return 0.2126 * linear(channel(colour, 24)) + 0.7152 * linear(channel(colour, 16)) +
         0.0722 * linear(channel(colour, 8));
}

float contrastRatio(uint32_t a, uint32_t b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return static_cast<float>((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
}

// Halves round up through the added 0.5: a channel going from 0 towards 255 by 0.5 gives 127.5 and
// ends as 128.
uint32_t mixColour(uint32_t c, uint32_t d, double t) {
  auto mix = [&](int shift) {
    const double from = channel(c, shift);
    return std::floor(from + (channel(d, shift) - from) * t + 0.5);
  };
  return opaque(mix(24), mix(16), mix(8));
}

// The alpha of `bottom` is ignored. For example 0x0000000F over white leaves 255 * (1 - 15 / 255)
// = 240 in each channel, 0xF0F0F0FF.
uint32_t over(uint32_t top, uint32_t bottom) {
  const double a = static_cast<double>(top & 0xFF) / 255.0;
  auto blend = [&](int shift) { return std::floor(channel(top, shift) * a + channel(bottom, shift) * (1 - a) + 0.5); };
  return opaque(blend(24), blend(16), blend(8));
}

uint32_t inkOn(uint32_t ink, uint32_t background, float minimum) {
  // The high-contrast palette is used as the host gave it.
  if (systemColors()) return ink;
  if (contrastRatio(ink, background) >= minimum) return ink;
  const uint32_t target = relativeLuminance(background) < kDarkLuminance ? kInkOnDark : kInkOnLight;
  // Tries 5 to 95 percent of the way, each time mixing from the original ink so rounding does not
  // add up. The full 100 percent is the target itself, returned below even if it misses the
  // minimum.
  for (int i = 1; i < kInkSteps; ++i) {
    const uint32_t candidate = mixColour(ink, target, static_cast<double>(i) / kInkSteps);
    if (contrastRatio(candidate, background) >= minimum) return candidate;
  }
  return target;
}

// Judges by the ground colour, so it also answers for a high-contrast palette, which carries no
// light or dark flag.
bool themeIsDark(const Theme& theme) { return relativeLuminance(theme.ground) < kDarkLuminance; }

}  // namespace tvu
