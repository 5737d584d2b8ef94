// Effect amounts from the frame's post-effect settings.

#include "shells/desktop/post_effects.h"

namespace {

float amountOf(const TvRenderEffect& effect) { return effect.enabled ? effect.intensity : 0.0f; }

}  // namespace

EffectAmounts effectAmounts(const TvRenderFX& fx) {
  if (!fx.enabled) return {};
  return {amountOf(fx.bloom), amountOf(fx.scanlines), amountOf(fx.curvature), amountOf(fx.vignette),
          amountOf(fx.aberration)};
}
