// Text shown from bytes that are not UTF-8, edited, made bytes again: the
// bytes of every part the edit did not touch are the ones it was shown from.
#include "shells/linux/host/kept_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "shells/linux/host/core_bytes.h"

namespace {

std::string kept(const std::string& raw, const std::string& text) {
  const auto bytes = tavlo_host::keptBytes({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()}, text);
  return {bytes.begin(), bytes.end()};
}

TEST(KeptBytes, WhatTheEditDidNotTouchKeepsItsBytes) {
  const std::string raw = "x = 1\n# caf\xE9\ny = 2\n";
  struct Case {
    const char* edit;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"none", "x = 1\n# caf\uFFFD\ny = 2\n", raw},
      {"a line added above", "z = 0\nx = 1\n# caf\uFFFD\ny = 2\n", "z = 0\n" + raw},
      {"the same line, after", "x = 1\n# caf\uFFFD au lait\ny = 2\n", "x = 1\n# caf\xE9 au lait\ny = 2\n"},
      {"the same line, before", "x = 1\n# un caf\uFFFD\ny = 2\n", "x = 1\n# un caf\xE9\ny = 2\n"},
      {"lines on both sides", "x = 10\n# caf\uFFFD\ny = 20\n", "x = 10\n# caf\xE9\ny = 20\n"},
      {"its line deleted", "x = 1\ny = 2\n", "x = 1\ny = 2\n"},
      {"its letter typed anew", "x = 1\n# caf\u00E9\ny = 2\n", "x = 1\n# caf\xC3\xA9\ny = 2\n"},
      {"everything replaced", "pass\n", "pass\n"},
      {"all deleted", "", ""},
  };
  for (const Case& test : cases) EXPECT_EQ(kept(raw, test.text), test.bytes) << test.edit;
}

TEST(KeptBytes, SequencesOfEveryKindKeepTheirBytes) {
  // A lone continuation byte, an overlong form, a surrogate and a sequence cut off at the end.
  const std::string raw = "a\x80\nb\xC0\xAF\nc\xED\xA0\x80\nd\xE2\x82";
  const std::string shown = tavlo_host::CoreBytes::text(raw);
  ASSERT_NE(shown, raw);
  EXPECT_EQ(kept(raw, shown), raw);
  EXPECT_EQ(kept(raw, "new\n" + shown + "!"), "new\n" + raw + "!");
}

}  // namespace
