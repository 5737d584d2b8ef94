// Bounded texts: shortened copies end on whole UTF-8 sequences, encoding and
// integers append within their capacity, and null reads as empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "webclient/text.h"

namespace {

// Checks the text helpers on small buffers where the exact capacity decides the result. The cases
// sit on either side of a limit: text that just fits with its terminator, and text one byte too
// long. Both the returned flag and the bytes left behind are checked, because a shortened result
// must still be a usable string.
TEST(WebTextTest, CopyShortensAtACharacterBoundary) {
  char out[8];
  // Fills the buffer so that the terminator found below must have been written by `copy`.
  std::memset(out, 'x', sizeof out);
  // Capacity 3 leaves two bytes for text, which would split the two-byte character after "h"; the
  // cut moves back to 1.
  EXPECT_FALSE(rk::copy(out, 3, "h\xC3\xA9xyz"));
  EXPECT_STREQ(out, "h");

  EXPECT_TRUE(rk::copy(out, 4, "h\xC3\xA9"));
  EXPECT_STREQ(out, "h\xC3\xA9");
  // Nothing fits but the terminator when the first character is too long.
  EXPECT_FALSE(rk::copy(out, 3, "\xE2\x82\xAC"));
  EXPECT_STREQ(out, "");

  out[0] = 'x';
  // With no capacity, success means only that there was nothing to copy.
  EXPECT_TRUE(rk::copyN(out, 0, "", 0));
  EXPECT_FALSE(rk::copyN(out, 0, "a", 1));
  EXPECT_EQ(out[0], 'x') << "capacity 0 writes nothing";
  EXPECT_TRUE(rk::copy(out, 8, nullptr));
  EXPECT_STREQ(out, "");
}

TEST(WebTextTest, AppendStopsAtAFullBuffer) {
  char out[6] = "abc";
  EXPECT_TRUE(rk::append(out, 6, "de"));
  EXPECT_STREQ(out, "abcde");
  EXPECT_FALSE(rk::append(out, 6, "f"));
  EXPECT_STREQ(out, "abcde");
  char full[3] = {'a', 'b', 'c'};  // no terminator within the capacity
  // The scan stops at the capacity and finds no end, so nothing is written.
  EXPECT_FALSE(rk::append(full, 3, "d"));
  EXPECT_EQ(full[2], 'c');
}

TEST(WebTextTest, AppendEncodedEscapesAllButTheUnreservedBytes) {
  char out[64] = "";
  EXPECT_TRUE(rk::appendEncoded(out, sizeof out, " /\xC3\xA9"));
  EXPECT_STREQ(out, "%20%2F%C3%A9");
  out[0] = '\0';
  EXPECT_TRUE(rk::appendEncoded(out, sizeof out, "Az09-._~"));
  EXPECT_STREQ(out, "Az09-._~");

  // An escape needs three bytes before the terminator: "a" and "%2F" need 5.
  char small[4] = "";
  EXPECT_FALSE(rk::appendEncoded(small, sizeof small, "a/"));
  EXPECT_STREQ(small, "a");
  char exact[5] = "";
  EXPECT_TRUE(rk::appendEncoded(exact, sizeof exact, "a/"));
  EXPECT_STREQ(exact, "a%2F");
}

TEST(WebTextTest, AppendIntPrintsEveryValueWhole) {
  struct Case {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {-7, "-7"}, {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    char out[32] = "n=";
    EXPECT_TRUE(rk::appendInt(out, sizeof out, c.value));
    EXPECT_EQ(std::string(out), std::string("n=") + c.text);
  }
  char tight[4] = "";
  // Shortened digits form a different number, so a caller must heed the false result.
  EXPECT_FALSE(rk::appendInt(tight, sizeof tight, 12345));
  EXPECT_STREQ(tight, "123");
}

TEST(WebTextTest, SameTellsNullFromEmpty) {
  EXPECT_FALSE(rk::same(nullptr, ""));
  EXPECT_FALSE(rk::same("", nullptr));
  EXPECT_TRUE(rk::same(nullptr, nullptr));
  EXPECT_TRUE(rk::same("", ""));
  EXPECT_TRUE(rk::same("ab", "ab"));
  EXPECT_FALSE(rk::same("ab", "abc"));
  EXPECT_EQ(rk::length(nullptr), 0u);
  // Length counts bytes, not characters.
  EXPECT_EQ(rk::length("\xC3\xA9"), 2u);
}

TEST(WebTextTest, WipeZeroesEveryByte) {
  // 15 characters and the terminator fill the array exactly.
  char secret[16] = "token-token-tok";
  rk::wipe(secret, sizeof secret);
  for (char c : secret) EXPECT_EQ(c, '\0');
}

}  // namespace
