// Straight-alpha blending and the checkerboard colours.
#include "editor/picture/blend.h"

#include <algorithm>

namespace tvu::pixel {
namespace {

constexpr uint32_t kAlphaByte = 0xFFu;
constexpr float kByteMax = 255.0f;

uint32_t channel(uint32_t word, int shift) { return (word >> shift) & 0xFFu; }

}  // namespace

// The opacity comes from `alpha` alone; the low byte of `src` is not read.
uint32_t over(uint32_t src, float alpha, uint32_t dst) {
  if (alpha <= 0.0f) return dst;
  const float destinationAlpha = static_cast<float>(dst & kAlphaByte) / kByteMax;
  const float inverse = 1.0f - alpha;
  const float outAlpha = alpha + destinationAlpha * inverse;
  if (outAlpha <= 0.0f) return dst;
  // The casts drop the fraction: white at 0.5 over 0x000000FF gives 127.5 per channel, so
  // 0x7F7F7FFF.
  const uint32_t alphaByte = static_cast<uint32_t>(std::min(kByteMax, outAlpha * kByteMax));
  // Transparent is 0 everywhere, whatever colour the blend would leave.
  if (alphaByte == 0) return 0;
  uint32_t result = alphaByte;
  for (int shift : {24, 16, 8}) {
    const float source = static_cast<float>(channel(src, shift));
    const float destination = static_cast<float>(channel(dst, shift));
    // Weights each colour by its alpha, then divides by the result's alpha to get back to straight
    // colour. The early returns keep that divisor above 0.
    const float blended = ((destination * destinationAlpha) * inverse + source * alpha) / outAlpha;
    result |= static_cast<uint32_t>(std::min(kByteMax, blended)) << shift;
  }
  return result;
}

void checkColorsOf(uint32_t surface, uint32_t fillPressed, uint32_t* first, uint32_t* second) {
  // The opaque base gives the blend a solid backdrop. A fill with alpha 0 makes both colours
  // equal.
  const uint32_t base = surface | kAlphaByte;
  const uint32_t blended = over(fillPressed, static_cast<float>(fillPressed & kAlphaByte) / kByteMax, base);
  if (first != nullptr) *first = base;
  if (second != nullptr) *second = blended;
}

}  // namespace tvu::pixel
