// The font set: base fonts and sized copies by key, the size tables, and the
// measuring callback the core lays its texts out with.
#include <gtest/gtest.h>

#include <cmath>

#include "shells/linux/render/font_set.h"

namespace {

using tavlo_render::FontSet;

// Checks the font set through its lookups by id and point size, its size-table switch and its C
// measuring callback. Each test gets a fresh set made with touch off. Lookups are compared by
// address, which tells the shared base font from a sized copy, while the count of sized copies
// shows when one was added or dropped. The measuring tests go through the platform struct, passing
// its context back by hand as a C caller would.
class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
  }
  std::shared_ptr<FontSet> fonts;
};

TEST_F(FontSetTest, BaseSizeAndNonPositiveSizesAnswerTheBaseFont) {
  const tavlo_render::Font& small = fonts->font(3, 0);
  EXPECT_EQ(&fonts->font(3, 11), &small);
  EXPECT_EQ(small.size, 11);
  EXPECT_EQ(small.face->postScriptName(), "Inter-Regular");
  EXPECT_EQ(&fonts->font(3, -2), &small);
  EXPECT_EQ(&fonts->font(3, std::nanf("")), &small);
  EXPECT_EQ(fonts->sizedCount(), 0u);
  EXPECT_EQ(fonts->font(8, 0).face->postScriptName(), "DejaVuSansMono-Oblique");
  EXPECT_EQ(fonts->font(6, 0).face->postScriptName(), "Inter-Bold");
}

TEST_F(FontSetTest, SizedCopiesAreKeyedByIdAndSixteenthsOfAPoint) {
  // Both ids lie outside the table and borrow the face of font 0, yet each keeps its own key, so
  // two copies are made. The first reference is read after the second lookup, so adding a copy
  // must not move earlier ones.
  const tavlo_render::Font& outOfRange = fonts->font(12, 14);
  const tavlo_render::Font& negative = fonts->font(-1, 14);
  EXPECT_NE(&outOfRange, &negative);
  EXPECT_EQ(outOfRange.size, 14);
  EXPECT_EQ(outOfRange.face, fonts->font(0, 0).face);
  EXPECT_EQ(negative.face, fonts->font(0, 0).face);
  EXPECT_EQ(fonts->sizedCount(), 2u);

  // In sixteenths, 12.01 is 192.16 and 12.02 is 192.32, which both round to 192; 12.0625 is
  // exactly 193 and gets its own copy.
  EXPECT_EQ(&fonts->font(0, 12.01f), &fonts->font(0, 12.02f));
  EXPECT_NE(&fonts->font(0, 12), &fonts->font(0, 12.0625f));
  EXPECT_EQ(fonts->sizedCount(), 4u);  // 12 rounds to the key of 12.01
}

TEST_F(FontSetTest, SetTouchRebuildsOnlyOnAChange) {
  fonts->font(0, 20);
  // The set was created with touch off, so this changes nothing and the copy at 20 survives.
  fonts->setTouch(false);
  EXPECT_EQ(fonts->sizedCount(), 1u);
  fonts->setTouch(true);
  EXPECT_EQ(fonts->sizedCount(), 0u);
  EXPECT_EQ(fonts->font(6, 0).size, 34);
  EXPECT_EQ(fonts->font(2, 0).size, 15);
}

TEST_F(FontSetTest, MeasuringCallbackDecodesAsTheRendererDraws) {
  const TVUPlatform platform = fonts->measurer();
  auto measure = [&](const char* text, std::uint32_t length) {
    return platform.measure(platform.context, 0, text, length, 13);
  };
  const TVUTextMetrics none = measure(nullptr, 5);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.ascent, 0);
  EXPECT_EQ(none.descent, 0);
  const TVUTextMetrics noContext = platform.measure(nullptr, 0, "A", 1, 13);
  EXPECT_EQ(noContext.width, 0);

  const TVUTextMetrics empty = measure("", 0);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.ascent, 0);

  // A lone FF byte is not valid UTF-8 and must measure like U+FFFD, whose three bytes follow.
  const TVUTextMetrics bad = measure("\xFF", 1);
  const TVUTextMetrics replacement = measure("\xEF\xBF\xBD", 3);
  EXPECT_GT(bad.width, 0);
  EXPECT_EQ(bad.width, replacement.width);
  EXPECT_EQ(bad.ascent, replacement.ascent);
  EXPECT_EQ(bad.descent, replacement.descent);

  const TVUTextMetrics word = measure("Run", 3);
  const TVUTextMetrics larger = platform.measure(platform.context, 0, "Run", 3, 26);
  EXPECT_GT(word.width, 13);
  EXPECT_NEAR(larger.width, word.width * 2, 0.05);  // advances are whole 64ths
  EXPECT_NEAR(larger.ascent, word.ascent * 2, 0.01);
  EXPECT_GT(word.ascent, 10);
  EXPECT_GT(word.descent, 2);
  // Text past the length is not measured.
  EXPECT_EQ(measure("Runway", 3).width, word.width);
}

}  // namespace
