// Wrapping, shortening and regrouping text, measured with the fixed metrics
// (7 points a byte, "…" three bytes) unless a case brings its own measurer.
#include "editor/kit/kit_text_fit.h"

#include <string>
#include <vector>

#include "editor/kit/tests/kit_fixture.h"

namespace tvu::kit {
namespace {

class TextFit : public testing::KitTest {};
using Lines = std::vector<std::string>;

const Type kBody{0, 13};

Lines wrapped(const Painter& p, const char* text, float width, uint32_t maxLines) {
  uint32_t starts[kWrapLinesLimit];
  uint32_t lengths[kWrapLinesLimit];
  const uint32_t n = wrap(p, kBody, text, width, starts, lengths, maxLines);
  Lines lines;
  for (uint32_t i = 0; i < n; ++i) lines.emplace_back(text + starts[i], lengths[i]);
  return lines;
}

std::string numberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(i ? "\n" : "") + static_cast<char>('a' + i);
  return text;
}

TEST_F(TextFit, WrapBreaksAtSpacesAndLineBreaks) {
  const Painter p = fixed();
  struct Case {
    const char* text;
    float width;
    uint32_t maxLines;
    Lines lines;
  };
  const Case cases[] = {
      {"aa bb cc", 35, 8, {"aa bb", "cc"}},
      {"aa bb cc", 10, 8, {"aa", "bb", "cc"}},  // every word overflows alone
      {"aa  \nbb", 100, 8, {"aa  ", "bb"}},     // spaces before a break stay
      {"abc\n", 100, 8, {"abc", ""}},
      {"", 100, 8, {""}},
      {"aa\nbb\ncc", 100, 2, {"aa", "bb"}},
      {"  aa bb  ", 100, 8, {"  aa bb  "}},  // the last line keeps its spaces
      {"aa bb", 0, 8, {"aa", "bb"}},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 14, 8, {"\xe6\x97\xa5", "\xe6\x9c\xac", "\xe8\xaa\x9e"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapped(p, c.text, c.width, c.maxLines), c.lines) << '"' << c.text << "\" at " << c.width;
  }
  EXPECT_EQ(wrapped(p, nullptr, 100, 8), Lines{});
  EXPECT_EQ(wrapped(p, "aa", 100, 0), Lines{});
}

TEST_F(TextFit, WrapLinesShortensWhatDoesNotFit) {
  const Painter p = fixed();
  EXPECT_EQ(wrapLines(p, kBody, "aa\nbb\ncc", 100, 3), (Lines{"aa", "bb", "cc"}));
  // The rest "bb\ncc" is 35 points, too wide for 30: it ends with "…".
  EXPECT_EQ(wrapLines(p, kBody, "aa\nbb\ncc", 30, 2), (Lines{"aa", "b\u2026"}));
  EXPECT_EQ(wrapLines(p, kBody, "", 100, 2), Lines{});
  EXPECT_EQ(wrapLines(p, kBody, nullptr, 100, 2), Lines{});
  EXPECT_EQ(wrapLines(p, kBody, "aa", 100, 0), Lines{});

  // 20 one-letter lines: 16 are kept, the 16th holds the rest "p\nq\nr\ns\nt" shortened to 40 points.
  const std::string twenty = numberedLines(20);
  for (const uint32_t maxLines : {16u, 40u}) {
    const Lines lines = wrapLines(p, kBody, twenty.c_str(), 40, maxLines);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[14], "o");
    EXPECT_EQ(lines[15], "p\n\u2026");
  }
  // Exactly 16 lines: nothing continues, nothing is shortened.
  const std::string sixteen = numberedLines(16);
  EXPECT_EQ(wrapLines(p, kBody, sixteen.c_str(), 40, 16).back(), "p");
}

TEST_F(TextFit, EllipsizedKeepsWholeCharactersAndTheBuffer) {
  const Painter p = fixed();
  struct Case {
    const char* text;
    float width;
    uint32_t capacity;
    const char* expected;
  };
  const Case cases[] = {
      {"abcdef", 42, 64, "abcdef"},
      {"abcdef", 40, 64, "ab\u2026"},    // 2 bytes and "…" make 35 points
      {"ab  cdef", 40, 64, "ab\u2026"},  // spaces before the cut go
      {"abcdef", 100, 6, "ab\u2026"},    // never the silently cut "abcde"
      {"abcd\xc3\xa9", 100, 6, "ab\u2026"},
      {"abcd\xc3\xa9", 40, 64, "ab\u2026"},
      {"abcdef", 10, 64, "\u2026"},  // not even "…" fits
      {"", -1, 64, "\u2026"},
      {nullptr, 10, 64, ""},
      {"abcdef", 10, 3, ""},  // "…" cannot be written whole
      {"abcdef", 100, 0, ""},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    const char* result = ellipsized(p, kBody, c.text, c.width, buffer, c.capacity);
    EXPECT_STREQ(result, c.expected) << (c.text ? c.text : "null") << " at " << c.width << " in " << c.capacity;
    if (c.capacity > 0) {
      EXPECT_LT(std::strlen(result), c.capacity);
    }
  }
}

TEST_F(TextFit, DotLinesRegroupsParts) {
  const Painter p = fixed();
  const char* summary = "Sprites \u00b7 Sounds \u00b7 Music";  // 26 bytes
  EXPECT_EQ(dotLines(p, kBody, summary, 200), Lines{summary});
  EXPECT_EQ(dotLines(p, kBody, summary, 150), (Lines{"Sprites \u00b7 Sounds", "Music"}));
  // A part wider than the width stands alone, unshortened.
  EXPECT_EQ(dotLines(p, kBody, summary, 40), (Lines{"Sprites", "Sounds", "Music"}));
  EXPECT_EQ(dotLines(p, kBody, nullptr, 10), Lines{""});
}

TEST_F(TextFit, CellNameGrowsUpwardsFromItsBaseline) {
  const Painter p = fixed();
  EXPECT_EQ(cellName(p, kBody, 50, 100, 60, "hero", 0x112233FF), 1u);
  ASSERT_EQ(buffer.count, 1u);
  EXPECT_EQ(textOf(at(0)), "hero");
  EXPECT_EQ(at(0).flags, TVU_TEXT_CENTER);
  EXPECT_EQ(at(0).x0, 50);
  EXPECT_EQ(at(0).y0, 100);
  buffer.clear();

  // Two lines, the first one line (8 + 2 + 1) higher; the third word is dropped.
  EXPECT_EQ(cellName(p, kBody, 50, 100, 40, "hero idle walk", 0x112233FF), 2u);
  ASSERT_EQ(buffer.count, 2u);
  EXPECT_EQ(textOf(at(0)), "hero");
  EXPECT_EQ(at(0).y0, 89);
  EXPECT_EQ(textOf(at(1)), "idle");
  EXPECT_EQ(at(1).y0, 100);
}

}  // namespace
}  // namespace tvu::kit
