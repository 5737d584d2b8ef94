// The text buffer: sanitising, replacing with its change records, clamping and
// the offset conversions against a straightforward walk of the joined text.
#include "editor/code/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvu::code {
namespace {

using Lines = std::vector<std::string>;

TEST(TextBuffer, SetTextSanitisesLineEndsAndControlBytes) {
  struct Case {
    std::string in;
    Lines lines;
  };
  const Case cases[] = {
      {std::string("a\rb\r\nc\n"), {"a", "b", "c", ""}},
      {std::string("a\r\r\nb"), {"a", "", "b"}},
      {std::string("x\0y\x1bz\x7f\tq", 9), {"xyz\tq"}},
      {"\xc3\xa9\xff", {"\xc3\xa9\xff"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.set_text(c.in);
    EXPECT_EQ(buffer.lines, c.lines);
    EXPECT_EQ(buffer.utf16_lengths.size(), buffer.lines.size());
  }
  TextBuffer buffer;
  buffer.set_text(std::string("a\rb\r\nc\n"));
  EXPECT_EQ(buffer.text(), "a\nb\nc\n");
  EXPECT_EQ(buffer.byte_size(), 6u);
  buffer.set_text("");
  EXPECT_EQ(buffer.text(), "");
  EXPECT_EQ(buffer.byte_size(), 0u);
}

TEST(TextBuffer, ClampLandsOnACharacterStart) {
  TextBuffer buffer;
  buffer.set_text("h\xc3\xa9llo\nab");
  EXPECT_EQ(buffer.clamp({-3, 99}), (Pos{0, 6}));
  EXPECT_EQ(buffer.clamp({0, 2}), (Pos{0, 1}));
  EXPECT_EQ(buffer.clamp({7, -1}), (Pos{1, 0}));
  EXPECT_EQ(buffer.text_in({{1, 1}, {0, 2}}), "\xc3\xa9llo\na");
}

// Stray continuation bytes decode one by one, so each is a place of its own; a
// cut-short sequence is one place, as the one UTF-8 decoder reads it.
TEST(TextBuffer, ClampKeepsAColumnBeforeAStrayContinuationByte) {
  TextBuffer buffer;
  buffer.set_text(" \x9b\x99 \xe4\xbd! \xf0\x9f\x98\x80");
  EXPECT_EQ(buffer.clamp({0, 1}), (Pos{0, 1}));
  EXPECT_EQ(buffer.clamp({0, 2}), (Pos{0, 2}));
  EXPECT_EQ(buffer.clamp({0, 5}), (Pos{0, 4}));
  EXPECT_EQ(buffer.clamp({0, 9}), (Pos{0, 8}));
  EXPECT_EQ(buffer.clamp({0, 11}), (Pos{0, 8}));
  LineChange change;
  EXPECT_EQ(buffer.replace({{0, 1}, {0, 1}}, "x", &change), (Pos{0, 2}));
  EXPECT_EQ(buffer.text_in({{0, 0}, {0, 2}}), " x");
}

TEST(TextBuffer, ReplaceReportsTheLinesItTouched) {
  TextBuffer buffer;
  buffer.set_text("abcd");
  LineChange change;
  EXPECT_EQ(buffer.replace({{0, 2}, {0, 2}}, "X\nY", &change), (Pos{1, 1}));
  EXPECT_EQ(buffer.lines, (Lines{"abX", "Ycd"}));
  EXPECT_EQ(change, (LineChange{0, 1, 2}));

  for (const Range range : {Range{{1, 0}, {3, 5}}, Range{{3, 5}, {1, 0}}}) {
    buffer.set_text("zero\none\ntwo\nthree\nfour");
    EXPECT_EQ(buffer.replace(range, "x", &change), (Pos{1, 1}));
    EXPECT_EQ(change, (LineChange{1, 3, 1}));
    EXPECT_EQ(buffer.lines, (Lines{"zero", "x", "four"}));
  }

  // The replacement is sanitised and the UTF-16 cache follows every line touched.
  buffer.set_text("ab");
  buffer.replace({{0, 1}, {0, 1}}, "\xf0\x9f\x98\x80\r\n\xc3\xa9\r", &change);
  EXPECT_EQ(buffer.lines, (Lines{"a\xf0\x9f\x98\x80", "\xc3\xa9", "b"}));
  EXPECT_EQ(buffer.utf16_lengths, (std::vector<int32_t>{3, 1, 1}));
  EXPECT_EQ(change, (LineChange{0, 1, 3}));
}

TEST(TextBuffer, OffsetsRoundTripThroughPositions) {
  TextBuffer buffer;
  buffer.set_text("h\xc3\xa9\n\xf0\x9f\x98\x80x\n\nend");
  const std::string whole = buffer.text();
  EXPECT_EQ(buffer.utf16_size(), 2u + 1 + 3 + 1 + 0 + 1 + 3);
  // Every byte offset maps to a clamped position and back, and the UTF-16
  // offset of each character start is the count of units before it.
  size_t units = 0;
  for (size_t offset = 0; offset <= whole.size(); ++offset) {
    const Pos p = buffer.pos_at_byte(offset);
    const bool continuation = offset < whole.size() && (static_cast<unsigned char>(whole[offset]) & 0xC0) == 0x80;
    if (!continuation) {
      EXPECT_EQ(buffer.byte_offset(p), offset);
      EXPECT_EQ(buffer.utf16_offset(p), units);
      EXPECT_EQ(buffer.pos_at_utf16(units), p);
      if (offset < whole.size()) {
        const auto lead = static_cast<unsigned char>(whole[offset]);
        units += lead >= 0xF0 ? 2 : 1;
      }
    }
  }
  EXPECT_EQ(buffer.pos_at_byte(999), (Pos{3, 3}));
  EXPECT_EQ(buffer.pos_at_utf16(2), (Pos{0, 3}));  // exactly line 0's length: its end
  EXPECT_EQ(buffer.pos_at_utf16(3), (Pos{1, 0}));
  EXPECT_EQ(buffer.pos_at_utf16(4), (Pos{1, 0}));  // between the emoji's two units: its start
  EXPECT_EQ(buffer.pos_at_utf16(5), (Pos{1, 4}));
  EXPECT_EQ(buffer.pos_at_utf16(99), (Pos{3, 3}));
}

TEST(TextBuffer, NextAndPrevStepClustersAndLineBreaks) {
  TextBuffer buffer;
  buffer.set_text("e\xcc\x81x\ny");
  EXPECT_EQ(buffer.next({0, 0}), (Pos{0, 3}));
  EXPECT_EQ(buffer.next({0, 4}), (Pos{1, 0}));
  EXPECT_EQ(buffer.next({1, 1}), (Pos{1, 1}));
  EXPECT_EQ(buffer.next({5, 9}), (Pos{5, 9}));  // at the end: the argument itself
  EXPECT_EQ(buffer.prev({0, 3}), (Pos{0, 0}));
  EXPECT_EQ(buffer.prev({1, 0}), (Pos{0, 4}));
  EXPECT_EQ(buffer.prev({0, 0}), (Pos{0, 0}));
}

}  // namespace
}  // namespace tvu::code
