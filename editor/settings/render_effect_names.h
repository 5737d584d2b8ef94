// The render effects' stored keys and shown titles, in effect order: bloom,
// scanlines, curvature, vignette, aberration.
#pragma once

#include <cstdint>

namespace tvu::settings {

inline constexpr uint32_t kEffectCount = 5;

// "bloom" ... "aberration"; "" past the last effect.
const char* effectKey(uint32_t index);
// The localised title ("Bloom" ... "Aberration"); "" past the last effect.
const char* effectName(uint32_t index);

}  // namespace tvu::settings
