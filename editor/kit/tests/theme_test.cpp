// Stored, accent and high-contrast themes, the generation, and the colour arithmetic.
#include <gtest/gtest.h>

#include <string>

#include "editor/kit/theme.h"

namespace tvu {
namespace {

// Every test starts and ends with no accent and no system colours.
class ThemeState : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // Accent and system colours are global. The plain TESTs below do not reset them, and inkOn gives
  // other results while system colours are set, so nothing may be left behind.
  void TearDown() override { reset(); }
  static void reset() {
    setAccent(0, 0);
    setSystemColors(nullptr);
  }
};

TEST_F(ThemeState, AccentDerivesBothThemesWithOneGenerationStep) {
  // Tests compare with the generation at their start, because earlier tests have already advanced
  // it.
  const uint32_t before = themeGeneration();
  setAccent(0x3478F6FF, 0);
  EXPECT_EQ(themeGeneration(), before + 1);
  const Theme& light = *themeFor(false);
  const Theme& dark = *themeFor(true);
  EXPECT_EQ(light.accent, 0x3478F6FFu);
  // Light hover and pressed are the accent at 90 and 80 percent: 0x78 is 120, giving 108 (0x6C)
  // and 96 (0x60).
  EXPECT_EQ(light.accentHover, 0x2F6CDDFFu);
  EXPECT_EQ(light.accentPressed, 0x2A60C5FFu);
  // Black is chosen because it contrasts more with this blue than white does, about 5.2 against
  // 4.1.
  EXPECT_EQ(light.onAccent, 0x000000FFu);
  EXPECT_EQ(light.accentTint, 0x3478F61Fu);
  EXPECT_EQ(light.accentInk, 0x2A61C7FFu);
  EXPECT_EQ(light.accentOutline, 0x3478F673u);
  EXPECT_EQ(light.textSelection, 0x3478F638u);
  EXPECT_EQ(light.ground, storedLightTheme().ground);
  // The dark theme's hover goes 12 percent toward white instead: 0x34 is 52, and 52 + 0.12 * 203
  // gives 76 (0x4C).
  EXPECT_EQ(dark.accentHover, 0x4C88F7FFu);
  EXPECT_EQ(dark.accentPressed, 0x2E6AD8FFu);
  EXPECT_EQ(dark.accentInk, 0x3478F6FFu);
  EXPECT_EQ(dark.accentTint, 0x3478F62Eu);
  EXPECT_EQ(dark.accentOutline, 0x3478F680u);
  EXPECT_EQ(dark.textSelection, 0x3478F64Du);
  setAccent(0x3478F6FF, 0);
  // A second colour of 0 means the first serves the dark theme too, so this equals the pair
  // already set and takes no step.
  setAccent(0x3478F600, 0x3478F6FF);  // alpha is forced: the same pair
  EXPECT_EQ(themeGeneration(), before + 1);

  setAccent(0xFFD60AFF, 0);
  // Yellow has to be darkened much further than the blue above to be legible on the light theme.
  EXPECT_EQ(themeFor(false)->accentInk, 0x7A6705FFu);
  EXPECT_EQ(themeGeneration(), before + 2);
  // A held pointer therefore shows the new colours without changing itself; only the generation
  // tells a cache to refresh.
  EXPECT_EQ(themeFor(false), &light);  // derived themes are rebuilt in place

  setAccent(0, 0);
  EXPECT_EQ(themeGeneration(), before + 3);
  EXPECT_EQ(themeFor(false), &storedLightTheme());
  EXPECT_EQ(themeFor(true), &storedDarkTheme());
  setAccent(0, 0);
  EXPECT_EQ(themeGeneration(), before + 3);
}

TEST_F(ThemeState, SystemColorsGiveOneHighContrastTheme) {
  const SystemColors colours{0x000000FF, 0xFFFFFF00, 0xFFFF00FF, 0x000000FF, 0x00FFFFFF, 0x808080FF, 0x303030FF, 0};
  const uint32_t before = themeGeneration();
  setSystemColors(nullptr);
  EXPECT_EQ(themeGeneration(), before);
  setSystemColors(&colours);
  EXPECT_EQ(themeGeneration(), before + 1);
  // A copy at another address takes no step: the colours are compared by value.
  const SystemColors copy = colours;
  setSystemColors(&copy);
  EXPECT_EQ(themeGeneration(), before + 1);
  ASSERT_NE(systemColors(), nullptr);

  const Theme* hc = themeFor(false);
  EXPECT_EQ(themeFor(true), hc);
  EXPECT_EQ(hc->accentTint, 0u);
  EXPECT_EQ(hc->shadow, 0u);
  EXPECT_EQ(hc->text, 0xFFFFFFFFu);  // alpha forced opaque
  EXPECT_EQ(hc->segmentSelected, 0x303030FFu);
  EXPECT_EQ(hc->hairline, 0x808080FFu);
  EXPECT_TRUE(isHighContrast(*hc));
  EXPECT_TRUE(themeIsDark(*hc));
  EXPECT_FALSE(isHighContrast(storedLightTheme()));
  // The accent is kept up to date but not returned while system colours are set.
  setAccent(0x3478F6FF, 0);
  EXPECT_EQ(themeFor(false), hc);
  // Legible ink is not searched: the palette is used as given.
  EXPECT_EQ(inkOn(0x777777FF, 0x777777FF, 4.5f), 0x777777FFu);

  setSystemColors(nullptr);
  // The same theme object no longer counts as high contrast, so the answer depends on system
  // colours being set now.
  EXPECT_FALSE(isHighContrast(*hc));
  EXPECT_EQ(systemColors(), nullptr);
  // The accent set while system colours were active appears as soon as they are gone.
  EXPECT_EQ(themeFor(false)->accent, 0x3478F6FFu);
}

TEST(ThemeColour, Arithmetic) {
  // White on this grey reaches only 4.48, so the search goes toward black. 0x070707 gives 4.498
  // and just fails; 0x060606 gives 4.52.
  EXPECT_EQ(inkOn(0x777777FF, 0x777777FF, 4.5f), 0x060606FFu);
  EXPECT_EQ(inkOn(0x11223344, 0xFFFFFFFF, 4.5f), 0x11223344u);  // passes: unchanged, alpha included
  EXPECT_EQ(inkOn(0xFFFFFFFF, 0xFFFFFFFF, 30), 0x000000FFu);    // nothing reaches 30: the target
  // Alpha 0x1F is 31 of 255, so white keeps 224 of 255, 0xE0.
  EXPECT_EQ(over(0x0000001F, 0xFFFFFFFF), 0xE0E0E0FFu);
  // A fully transparent top leaves the lower colour, and the result is opaque whatever the lower
  // alpha was.
  EXPECT_EQ(over(0xFF000000, 0x00FF0080), 0x00FF00FFu);
  EXPECT_EQ(contrastRatio(0xFFFFFFFF, 0x000000FF), 21.0f);
  EXPECT_EQ(contrastRatio(0x00000000, 0xFFFFFF00), 21.0f);  // alpha never changes a ratio
  EXPECT_EQ(contrastRatio(0x3478F6FF, 0xF3F5ECFF), contrastRatio(0xF3F5ECFF, 0x3478F6FF));
  EXPECT_FALSE(themeIsDark(storedLightTheme()));
  EXPECT_TRUE(themeIsDark(storedDarkTheme()));
  EXPECT_NEAR(relativeLuminance(storedLightTheme().ground), 0.904, 0.001);
}

TEST(ThemeColour, TokenTableNamesEveryMemberInOrder) {
  uint32_t count = 0;
  const ThemeToken* tokens = themeTokens(&count);
  ASSERT_EQ(count, 31u);
  EXPECT_STREQ(tokens[0].name, "ground");
  EXPECT_STREQ(tokens[16].name, "accentInk");
  EXPECT_STREQ(tokens[30].name, "shadow");
  const Theme& light = storedLightTheme();
  // Reading the theme as an array needs it to be nothing but consecutive 32-bit colours. A member
  // added to the struct but not to the table shifts the words after it.
  const uint32_t* words = reinterpret_cast<const uint32_t*>(&light);
  for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(light.*(tokens[i].member), words[i]) << tokens[i].name;
  EXPECT_EQ(storedDarkTheme().textSelection, 0x9BBC0F4Du);
  EXPECT_EQ(storedLightTheme().fieldEdge, 0x00000029u);
}

}  // namespace
}  // namespace tvu
