// The render effects' keys and titles, in effect order.
#include "editor/settings/render_effect_names.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectNames, KeysAndTitlesInEffectOrder) {
  EXPECT_STREQ(tvu::settings::effectKey(0), "bloom");
  EXPECT_STREQ(tvu::settings::effectKey(4), "aberration");
  EXPECT_STREQ(tvu::settings::effectName(1), "Scanlines");
  EXPECT_STREQ(tvu::settings::effectKey(5), "");
  EXPECT_STREQ(tvu::settings::effectName(5), "");
}

}  // namespace
