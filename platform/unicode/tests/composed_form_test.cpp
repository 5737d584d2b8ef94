// Two spellings of one name meet in their composed form; bytes that are no
// UTF-8 are never changed.
#include <gtest/gtest.h>

#include <string>

#include "platform/unicode/composed_form.h"

namespace {

TEST(ComposedForm, TwoSpellingsOfANameMeet) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"decomposed e and acute", "Cafe\xCC\x81.py", "Caf\xC3\xA9.py"},
      {"already composed", "Caf\xC3\xA9.py", "Caf\xC3\xA9.py"},
      {"two marks in canonical order", "a\xCC\xA3\xCC\x81", "\xE1\xBA\xA1\xCC\x81"},
      {"Hangul jamo", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},
      {"plain ASCII", "main.py", "main.py"},
      {"not UTF-8 (code page 437)", "Caf\x82.py", "Caf\x82.py"},
      {"a lone continuation byte", "a\x80", "a\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tavlo_unicode::composedForm(c.text), c.expected) << c.name;
}

}  // namespace
