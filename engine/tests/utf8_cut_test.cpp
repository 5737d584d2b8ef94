// Texts cut to a byte limit end on a whole UTF-8 sequence.
#include "engine/utf8_cut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Utf8Cut, EndsOnTheLastWholeSequence) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::size_t expected;
  };
  const std::string euro = "\xE2\x82\xAC";       // three bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
  const Case cases[] = {
      {"abc", 5, 3},                   // fits whole
      {"abcdef", 3, 3},                // ASCII cut anywhere
      {"ab" + euro, 4, 2},             // inside a 3-byte sequence
      {"ab" + euro, 5, 5},             // exactly at its end
      {"a" + smile, 4, 1},             // one byte short of a 4-byte sequence
      {"a" + smile + "b", 5, 5},
      {"\xC3\xA9\xC3\xA9", 3, 2},      // between two 2-byte sequences
      {"ab\x80\x80\x80\x80", 4, 4},    // stray continuation bytes are not a sequence to keep whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tvUtf8FitLength(c.text, c.limit), c.expected) << c.text << " limit " << c.limit;
  }
}

TEST(Utf8Cut, CopyTerminatesAndZeroesTheRest) {
  char field[5];
  std::memset(field, 'x', sizeof field);
  tvCopyUtf8Cut(field, "ab\xE2\x82\xAC!");  // 4 bytes fit, the euro sign does not
  EXPECT_STREQ(field, "ab");
  for (std::size_t i = 2; i < sizeof field; ++i) EXPECT_EQ(field[i], 0);

  char exact[4];
  tvCopyUtf8Cut(exact, "abc");
  EXPECT_STREQ(exact, "abc");

  // An empty view without storage empties the field (sanitizer-clean: no null to memcpy).
  std::memset(exact, 'x', sizeof exact);
  tvCopyUtf8Cut(exact, std::string_view());
  for (char c : exact) EXPECT_EQ(c, 0);
}
