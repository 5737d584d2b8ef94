// Effect amounts after the master switch, the bloom passes and the scanline count.

#include <gtest/gtest.h>

#include "shells/desktop/post_effects.h"

namespace {

// Checks how effect settings turn into the amounts used for drawing. everyEffectOn gives the
// effects rising intensities from 0.1 to 0.5, all different, so amounts that end up in the wrong
// field are noticed; each test then changes the switches or intensities it is about.
TvRenderFX everyEffectOn() {
  TvRenderFX fx;
  float intensity = 0.1f;
  for (TvRenderEffect* effect : {&fx.bloom, &fx.scanlines, &fx.curvature, &fx.vignette, &fx.aberration}) {
    effect->enabled = 1;
    effect->intensity = intensity;
    intensity += 0.1f;
  }
  return fx;
}

TEST(PostEffects, EachEnabledEffectKeepsItsIntensityAndDisabledOnesAreZero) {
  TvRenderFX fx = everyEffectOn();
  fx.curvature.enabled = 0;
  EXPECT_EQ(effectAmounts(fx), (EffectAmounts{0.1f, 0.2f, 0, 0.4f, 0.5f}));
}

TEST(PostEffects, MasterSwitchOffZeroesEveryEffect) {
  TvRenderFX fx = everyEffectOn();
  fx.enabled = 0;
  EXPECT_EQ(effectAmounts(fx), EffectAmounts{});
}

TEST(PostEffects, BloomPassesRunOnlyForAVisibleBloom) {
  TvRenderFX fx;
  fx.bloom.enabled = 1;
  // Enabled but at zero intensity, bloom would show nothing, so its passes are skipped.
  fx.bloom.intensity = 0;
  EXPECT_FALSE(runsBloomPasses(effectAmounts(fx)));
  fx.bloom.intensity = 0.3f;
  EXPECT_TRUE(runsBloomPasses(effectAmounts(fx)));
  fx.enabled = 0;
  EXPECT_FALSE(runsBloomPasses(effectAmounts(fx)));
}

TEST(PostEffects, ScanlinesPairTwoSceneRows) {
  EXPECT_EQ(scanlineRows(180), 90.0f);
  // An odd last row has no partner: 181 gives 90, not 90.5.
  EXPECT_EQ(scanlineRows(181), 90.0f);
}

}  // namespace
