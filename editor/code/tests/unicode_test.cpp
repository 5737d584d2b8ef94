// UTF-8 decoding, UTF-16 counts, grapheme steps and character classes.
#include <gtest/gtest.h>

#include <string>

#include "editor/code/unicode_classes.h"
#include "editor/code/utf8_text.h"
#include "test-support/utf8_cases.h"

namespace tvu::code {
namespace {

const std::string kEmoji = "\xf0\x9f\x98\x80";           // U+1F600
const std::string kAcute = "\xcc\x81";                   // U+0301
const std::string kJoiner = "\xe2\x80\x8d";              // U+200D
const std::string kPerson = "\xf0\x9f\xa7\x91";          // U+1F9D1
const std::string kIndicatorA = "\xf0\x9f\x87\xa6";      // U+1F1E6
const std::string kIndicatorB = "\xf0\x9f\x87\xa7";      // U+1F1E7

// Malformed input gives U+FFFD with a length of 1. A caller that adds the length therefore moves
// on by a single byte and sees the next one again, as with the x after the lone lead byte.
TEST(Utf8Text, DecodeIsForgivingAndByteExact) {
  struct Case {
    std::string bytes;
    size_t at;
    uint32_t code_point;
    int length;
  };
  const Case cases[] = {
      {"\xe2\x82", 1, 0xFFFD, 1},
      {"\xc3x", 0, 0xFFFD, 1},
      {"ab", 2, 0xFFFD, 1},  // at the end: one step, so no walk stalls
  };
  for (const Case& c : cases) {
    int length = 0;
    EXPECT_EQ(decode(c.bytes, c.at, &length), c.code_point) << c.bytes;
    EXPECT_EQ(length, c.length) << c.bytes;
  }
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) {
    int length = 0;
    EXPECT_EQ(decode(c.bytes, 0, &length), c.codePoint) << c.name;
    EXPECT_EQ(static_cast<size_t>(length), c.length) << c.name;
  }
}

TEST(Utf8Text, CountsAndEncoding) {
  EXPECT_EQ(utf16_length(kEmoji), 2u);
  // The stray byte counts as one unit, like the replacement character it decodes to: 1 + 1 + 1 =
  // 3.
  EXPECT_EQ(utf16_length("a\xc3\xa9\xff"), 3u);
  // Unit 1 lies between the two halves of the surrogate pair, so the result falls back to the
  // first byte of the character.
  EXPECT_EQ(byte_for_utf16(kEmoji, 1), 0u);
  EXPECT_EQ(byte_for_utf16(kEmoji, 2), 4u);
  // The letter takes 1 unit and the emoji 2, so 3 units cover 1 + 4 = 5 bytes.
  EXPECT_EQ(byte_for_utf16("a" + kEmoji + "b", 3), 5u);
  EXPECT_EQ(code_points("a\xc3\xa9" + kEmoji), 3u);
  EXPECT_EQ(byte_for_code_points("a\xc3\xa9" + kEmoji, 2), 3u);
  // A count past the end stops at the text's size.
  EXPECT_EQ(byte_for_code_points("a\xc3\xa9", 9), 3u);
  EXPECT_EQ(byte_for_code_points("", 1), 0u);
  // These values cover each encoded length from one to four bytes, with both ends of the
  // three-byte range.
  for (const uint32_t cp : {0x41u, 0xE9u, 0x800u, 0xFFFFu, 0x1F600u}) {
    std::string out;
    append_utf8(out, cp);
    int length = 0;
    EXPECT_EQ(decode(out, 0, &length), cp);
    EXPECT_EQ(static_cast<size_t>(length), out.size());
  }
}

TEST(Unicode, GraphemeSteps) {
  struct Case {
    std::string text;
    std::vector<size_t> forward;   // boundaries next_cluster visits from 0
    std::vector<size_t> backward;  // boundaries prev_cluster visits from the end
  };
  // A flag is two indicators of 4 bytes each, 8 in all; the family is 4 + 3 + 4 = 11 bytes.
  const std::string flag = kIndicatorA + kIndicatorB;
  const std::string family = kPerson + kJoiner + kPerson;
  const Case cases[] = {
      {"e" + kAcute + "x", {3, 4}, {3, 0}},
      {flag, {8}, {0}},
      {flag + kIndicatorA, {8, 12}, {8, 0}},
      {flag + flag, {8, 16}, {8, 0}},
      {family, {11}, {0}},
      {"a" + family + "b", {1, 12, 13}, {12, 1, 0}},
      // A stray continuation byte is one step forward, but backward it is part of the character before.
      {"\xff\x80", {1, 2}, {0}},
  };
  // Both walks must land on the same boundaries for well-formed text. With three indicators,
  // stepping back from 12 has to give 8, not 4: pairs are counted from the start of the run, not
  // from the caret.
  for (const Case& c : cases) {
    std::vector<size_t> forward;
    // The step is assigned to i inside the call, so the loop ends only if each step makes
    // progress.
    for (size_t i = 0; i < c.text.size();) forward.push_back(i = next_cluster(c.text, i));
    EXPECT_EQ(forward, c.forward) << c.text;
    std::vector<size_t> backward;
    for (size_t i = c.text.size(); i > 0;) backward.push_back(i = prev_cluster(c.text, i));
    EXPECT_EQ(backward, c.backward) << c.text;
  }
  EXPECT_EQ(next_cluster("ab", 2), 2u);
  EXPECT_EQ(prev_cluster("ab", 0), 0u);
}

TEST(Unicode, CharacterClassesAndWidth) {
  struct Case {
    uint32_t code_point;
    int cls;
  };
  // Class 1 is blanks, 0 is word characters and 2 is the rest. Full-width forms follow their
  // meaning: the digit 0xFF10 is 0 and the exclamation mark 0xFF01 is 2.
  const Case cases[] = {
      {'\t', 1}, {' ', 1},  {0x3000, 1}, {'a', 0},    {'7', 0},    {'_', 0},    {0xE9, 0},
      {'(', 2},  {0x01, 2}, {0x7F, 2},   {0x3001, 2}, {0xFF01, 2}, {0xFF10, 0}, {0x4E2D, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(char_class(c.code_point), c.cls) << std::hex << c.code_point;
  EXPECT_TRUE(is_wide(0x4E2D));
  EXPECT_TRUE(is_wide(0x1F600));
  EXPECT_FALSE(is_wide('a'));
  // This code point sits among wide CJK punctuation but is itself narrow, so a plain range check
  // would get it wrong.
  EXPECT_FALSE(is_wide(0x303F));
}

}  // namespace
}  // namespace tvu::code
