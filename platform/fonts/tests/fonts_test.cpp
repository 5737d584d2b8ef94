// Faces found by family and style, shaping split across substitutes, typographic
// metrics and glyph bitmaps, with the pinned interface fonts.
#include <gtest/gtest.h>

#include "platform/fonts/glyph_raster.h"
#include "platform/fonts/text_shaping.h"
#include "platform/fonts/utf8_decode.h"
#include "test-support/utf8_cases.h"

namespace tavlo_fonts {
namespace {

// Runs the font code against real faces, which have to be installed for fontconfig to find. Each
// test gets its faces by family, style name, weight and slant, and a face that is not found fails
// the test with the lookup's own message. The shaping test builds a chain of three faces and
// checks which one each character lands in; the raster test takes its glyph index from a shaped
// line, since bitmaps are asked for by glyph and not by character.
std::shared_ptr<Face> need(const FaceRequest& request) {
  std::string error;
  std::shared_ptr<Face> face = Face::find(request, error);
  EXPECT_NE(face, nullptr) << error;
  return face;
}

TEST(FontFace, FindsPinnedFacesAndRefusesOtherFamilies) {
  EXPECT_EQ(need({"Inter", "SemiBold", 180, false})->postScriptName(), "Inter-SemiBold");
  EXPECT_EQ(need({"DejaVu Sans Mono", "Oblique", 80, true})->postScriptName(), "DejaVuSansMono-Oblique");
  std::string error;
  // fontconfig offers its nearest face even for an unknown family, so a null here shows that the
  // family check refused it.
  EXPECT_EQ(Face::find({"No Such Family Anywhere", "Regular", 80, false}, error), nullptr);
  EXPECT_EQ(error, "no face No Such Family Anywhere Regular");
}

TEST(Utf8Decode, ReplacesEachBadSequence) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"A\xC3\xA9", {U'A', 0xE9}},
      {"\x80x", {kReplacementCharacter, U'x'}},  // stray continuation
  };
  std::vector<char32_t> out;
  for (const Case& c : cases) {
    // The same vector serves every case, so this also checks that decoding replaces the old
    // contents.
    decodeUtf8(c.bytes.data(), c.bytes.size(), out);
    EXPECT_EQ(out, c.expected) << c.bytes;
  }
  const auto read = [](std::string_view text) {
    std::vector<char32_t> decoded;
    decodeUtf8(text.data(), text.size(), decoded);
    return std::vector<std::uint32_t>(decoded.begin(), decoded.end());
  };
  std::vector<std::string> failures;
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) tavlo_test::expectReadsCaseAsSequence(c, read, failures);
  EXPECT_EQ(failures, std::vector<std::string>{});
  // A null pointer wins over the length: nothing is read, and the result of the last case is
  // cleared.
  decodeUtf8(nullptr, 5, out);
  EXPECT_TRUE(out.empty());
}

TEST(TextShaping, SplitsRunsAcrossSubstitutesAndTakesLargestMetrics) {
  auto inter = need({"Inter", "Regular", 80, false});
  auto dejavu = need({"DejaVu Sans", "Book", 80, false});
  auto wqy = need({"WenQuanYi Micro Hei", "Regular", 80, false});
  const std::vector<const Face*> chain = {inter.get(), dejavu.get(), wqy.get()};
  ShapedLine line;
  // The literal is broken before B because a hex escape takes every hex digit after it, and B is
  // one.
  const std::string text = "A\xE6\x97\xA5\xE2\x98\x83" "B";  // A 日 ☃ B
  shapeText(chain, text.data(), text.size(), 13, line);
  ASSERT_EQ(line.runs.size(), 4u);
  EXPECT_EQ(line.runs[0].face, 0u);
  // The chain's order decides: Inter lacks both middle characters, DejaVu Sans (1) has the
  // snowman, and only the third face (2) has the ideograph.
  EXPECT_EQ(line.runs[1].face, 2u);
  EXPECT_EQ(line.runs[2].face, 1u);
  EXPECT_EQ(line.runs[3].face, 0u);
  EXPECT_GT(line.width, 13 * 2);
  EXPECT_FLOAT_EQ(line.ascent, std::max({inter->ascent(13), dejavu->ascent(13), wqy->ascent(13)}));
  // Positions count from the start of the line, not of the run, so the pen must carry over.
  EXPECT_GT(line.runs[3].x[0], line.runs[2].x[0]);

  ShapedLine alone;
  shapeText({inter.get()}, "A", 1, 13, alone);
  EXPECT_FLOAT_EQ(alone.ascent, inter->ascent(13));
  EXPECT_GT(alone.descent, 0);
  // The line still holds the result for "A", so this shows that empty text clears it.
  shapeText(chain, "", 0, 13, alone);
  EXPECT_TRUE(alone.runs.empty());
  EXPECT_EQ(alone.width, 0);
}

TEST(GlyphRaster, BoxSitsOnTheBaselineAndScalesWithPixelSize) {
  auto inter = need({"Inter", "Regular", 80, false});
  ShapedLine line;
  shapeText({inter.get()}, "g", 1, 13, line);
  ASSERT_EQ(line.runs.size(), 1u);
  GlyphBitmap small, large;
  ASSERT_TRUE(rasteriseGlyph(*inter, line.runs[0].glyphs[0], 13, small));
  ASSERT_TRUE(rasteriseGlyph(*inter, line.runs[0].glyphs[0], 26, large));
  EXPECT_LT(small.bottom, 0);  // a descender reaches below the baseline
  // Box edges fall on whole pixels, so doubling the size doubles the height only roughly.
  EXPECT_NEAR(large.rows, small.rows * 2, 2);
  int ink = 0;
  for (std::uint8_t v : small.pixels) ink += v > 0;
  EXPECT_GT(ink, 10);
  EXPECT_FALSE(rasteriseGlyph(*inter, line.runs[0].glyphs[0], 0, small));
}

}  // namespace
}  // namespace tavlo_fonts
