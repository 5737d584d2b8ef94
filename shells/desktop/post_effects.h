// The post effects one frame applies: how strong each one is after the master
// switch, and the composite's scanline count.
#pragma once

#include "engine/engine_records.h"

struct EffectAmounts {
  float bloom = 0;
  float scanlines = 0;
  float curvature = 0;
  float vignette = 0;
  float aberration = 0;
  friend bool operator==(const EffectAmounts&, const EffectAmounts&) = default;
};

// Each effect's intensity when it and the master switch are on, else 0.
EffectAmounts effectAmounts(const TvRenderFX& fx);

// The bright-pass and blur passes run only for a visible bloom.
constexpr bool runsBloomPasses(const EffectAmounts& amounts) { return amounts.bloom > 0; }

// Scanline pairs span two scene rows.
constexpr float scanlineRows(int sceneHeight) { return static_cast<float>(sceneHeight / 2); }
