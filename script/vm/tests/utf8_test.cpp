/*
 * Checks UTF-8 decoding, encoding, escaping and counting on short strings, with a shared case
 * table as the reference for what a decode yields. The encoder is checked through the decoder: an
 * appended code point is read back and its width compared with the bytes written, so a decoding
 * fault can surface in the append test too. No state passes between the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/vm/utf8.h"
#include "test-support/utf8_cases.h"

namespace tavlo_script::detail {
namespace {

TEST(Utf8, DecodeReadsOneToFourBytesAndRefusesWhatIsCutOff) {
  // The characters take 1, 2, 3 and 4 bytes, so they start at offsets 0, 1, 3 and 6.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  EXPECT_EQ(utf8_decode(text, 0), 0x61u);
  EXPECT_EQ(utf8_decode(text, 1), 0xE9u);
  EXPECT_EQ(utf8_decode(text, 3), 0x20ACu);
  EXPECT_EQ(utf8_decode(text, 6), 0x1F600u);
  EXPECT_EQ(utf8_decode(text, text.size()), kUtf8Invalid);
  EXPECT_EQ(utf8_decode("x\xC3", 1), kUtf8Invalid);
  EXPECT_EQ(utf8_decode("\xF8\x80\x80\x80\x80", 0), kUtf8Invalid);  // five bytes
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) {
    std::uint64_t length = 0;
    const std::uint32_t code_point = utf8_decode(c.bytes, 0, &length);
    // The decoder reports a refusal as kUtf8Invalid where the table holds kReplaced, so the result
    // is mapped before the comparison.
    EXPECT_EQ(code_point == kUtf8Invalid ? tavlo_test::kReplaced : code_point, c.codePoint) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
  }
}

TEST(Utf8, AppendEncodesEveryLengthAndRefusesOutsideUnicode) {
  std::string out;
  for (std::int64_t c : {0x41, 0xE9, 0x20AC, 0x1F600, 0x10FFFF}) {
    out.clear();
    ASSERT_TRUE(utf8_append(out, c));
    EXPECT_EQ(utf8_decode(out, 0), static_cast<std::uint32_t>(c));
    EXPECT_EQ(utf8_width(out, 0), out.size());
  }
  // A refused append must leave the bytes already in the string alone.
  out = "ab";
  EXPECT_FALSE(utf8_append(out, 0x110000));
  EXPECT_FALSE(utf8_append(out, -1));
  EXPECT_EQ(out, "ab");
}

TEST(Utf8, AsciiEscapedWritesEachCodePointInTheShortestEscapeThatHoldsIt) {
  EXPECT_EQ(ascii_escaped("'a\\n'"), "'a\\n'");
  EXPECT_EQ(ascii_escaped("\xC3\xA9\xC3\xBF\xE2\x82\xAC\xF0\x9F\x98\x80"), "\\xe9\\xff\\u20ac\\U0001f600");
  // A lead byte cut off at the end starts no character: it shows as its own value.
  EXPECT_EQ(ascii_escaped("x\xC3"), "x\\xc3");
}

}  // namespace
TEST(Utf8, CountGivesCodePointsWhereverTheWideOnesFallInTheText) {
  // Every alignment of one- to four-byte characters against the eight-byte steps,
  // and the tail behind the last whole step.
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  // Leads of 0 to 16 shift the same pieces through two whole eight-byte steps.
  for (std::size_t lead = 0; lead < 17; ++lead) {
    std::string text(lead, 'x');
    std::uint32_t expected = static_cast<std::uint32_t>(lead);
    for (int round = 0; round < 3; ++round) {
      for (const std::string& piece : pieces) {
        text += piece;
        ++expected;
        ASSERT_EQ(utf8_count(text), expected) << lead << " " << text.size();
      }
    }
  }
  EXPECT_EQ(utf8_count(""), 0u);
}

}  // namespace tavlo_script::detail
