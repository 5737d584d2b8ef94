// Folding texts for the settings search, with offsets back into the input, and
// whether a query is ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/prefs/settings_search.h"

namespace tvu::prefs {
namespace {

TEST(SearchFold, CaseAccentsAndWidthsFoldAway) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"ÄRGER", "arger"},        {"Straße", "strasse"},     {"Œuvre", "oeuvre"},   {"ＡＢＣ", "abc"},
      {"ｶﾞ", "ガ"},              {"ﾊﾟﾝ", "パン"},            {"ｳﾞ", "ヴ"},           {"ｱﾞ", "ア゛"},
      {"ﾞ", "゛"},               {"Ĳssel Łódź", "issel lodz"}, {"Æ × þ", "ae × þ"},  {"a\u3000b", "a b"},
      {"Привет", "Привет"},      {"ｶﾟ", "カ゜"},            {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(searchFold(c.text, nullptr), c.folded) << c.text;
  EXPECT_EQ(searchFold(nullptr, nullptr), "");
}

TEST(SearchFold, OffsetsPointBackIntoTheInput) {
  std::vector<uint32_t> offsets{99, 99};
  EXPECT_EQ(searchFold("Ça ß", &offsets), "ca ss");
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 2, 3, 4, 4, 6}));
  // A combined katakana keeps the offsets of the one it replaced.
  EXPECT_EQ(searchFold("xｶﾞ", &offsets), "xガ");
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 1, 1, 1, 7}));
  searchFold(nullptr, &offsets);
  EXPECT_EQ(offsets, std::vector<uint32_t>{0});
}

TEST(SearchFold, BrokenSequencesAreOneCharacterEach) {
  // A lead byte without its continuation reads as the character of its value.
  const std::string text = "\xC3(\xE2\x82";
  std::vector<uint32_t> offsets;
  const std::string folded = searchFold(text.c_str(), &offsets);
  // Ã and â lose their accents; a stray continuation byte becomes U+0082, written whole.
  EXPECT_EQ(folded, "a(a\xC2\x82");
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 1, 2, 3, 3, 4}));
}

TEST(SearchReady, LongEnoughToSearch) {
  struct Case {
    const char* query;
    bool ready;
  };
  const Case cases[] = {
      {nullptr, false}, {"", false}, {" a ", false}, {"a\u3000", false}, {"ab", true}, {"a b", true},
      {"ア", true},     {"한", true},   {"字", true},  {"ｶ", true},       {"é", false}, {"éa", true},
  };
  for (const Case& c : cases) EXPECT_EQ(searchReady(c.query), c.ready) << (c.query ? c.query : "(null)");
}

}  // namespace
}  // namespace tvu::prefs
