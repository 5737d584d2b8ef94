// The one conversion Windows file names go through: every UTF-8 text and its UTF-16
// form turn into each other, and anything not valid in its encoding converts to
// nothing rather than to another name.
#include "platform/files/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test-support/utf8_cases.h"

namespace {

using tavlo_files::utf16FromUtf8;
using tavlo_files::utf8FromUtf16;

TEST(Utf16Text, ValidTextsGoThereAndBack) {
  const struct {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"empty", "", u""},
      {"a path", "C:\\Users\\Jos\xC3\xA9\\game.sav", u"C:\\Users\\Jos\u00E9\\game.sav"},
      {"three bytes", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", u"\u30B2\u30FC\u30E0"},
      {"a pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"just below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"just above them", "\xEE\x80\x80", u"\uE000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16) << c.what;
    EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8) << c.what;
  }
}

// Every case of the shared table converts exactly when it reads as a code point
// of its own: a replaced one makes the whole text convert to nothing, wherever it stands.
TEST(Utf16Text, BytesThatAreNotUtf8ConvertToNothing) {
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) {
    const bool valid = c.codePoint != tavlo_test::kReplaced;
    for (const std::string& text : {std::string(c.bytes), "game " + tavlo_test::utf8CaseFollowedBy(c, ".sav")}) {
      const std::optional<std::u16string> wide = utf16FromUtf8(text);
      EXPECT_EQ(wide.has_value(), valid) << c.name << " in \"" << text << "\"";
      if (wide) {
        EXPECT_EQ(utf8FromUtf16(*wide), text) << c.name;
      }
    }
  }
}

TEST(Utf16Text, ASurrogateWithoutItsPairConvertsToNothing) {
  const std::u16string cases[] = {
      {u'a', char16_t(0xD800)},                   // a high one at the end
      {char16_t(0xD83D), u'x'},                   // a high one before a letter
      {char16_t(0xDE00), char16_t(0xD83D)},       // low before high
      {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},  // two highs
  };
  for (const std::u16string& text : cases) EXPECT_EQ(utf8FromUtf16(text), std::nullopt) << text.size();
}

}  // namespace
