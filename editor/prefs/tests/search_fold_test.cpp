// Folding texts for the settings search, with offsets back into the input, and
// whether a query is ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/prefs/settings_search.h"
#include "script/values/utf8_form.h"
#include "test-support/utf8_cases.h"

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

TEST(SearchFold, ReadsTheSharedUtf8Cases) {
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) {
    // The first code point folds as its own UTF-8 would; the next one starts after its length.
    std::string alone;
    tavlo_script::append_utf8(alone, c.codePoint);
    const std::string text = tavlo_test::utf8CaseFollowedBy(c, "z");
    std::vector<uint32_t> offsets;
    const std::string folded = searchFold(text.c_str(), &offsets);
    const std::string expected = searchFold(alone.c_str(), nullptr);
    EXPECT_EQ(folded.substr(0, expected.size()), expected) << c.name;
    ASSERT_GT(offsets.size(), expected.size()) << c.name;
    EXPECT_EQ(offsets[expected.size()], c.length) << c.name;
  }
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
