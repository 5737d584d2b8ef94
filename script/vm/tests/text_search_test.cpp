#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "script/vm/text_search.h"

namespace tavlo_script::detail {
namespace {

// Every search agrees with std::string_view's own on random texts over a
// two-letter alphabet, where near misses are common.
TEST(TextSearch, AgreesWithTheStandardSearchOnRandomTexts) {
  std::mt19937 random(7);
  // Mostly 'a' in the long rounds, so that long needles nearly match everywhere.
  auto text_of = [&](std::size_t length, unsigned b_in) {
    std::string s(length, 'a');
    for (char& c : s) c = random() % b_in == 0 ? 'b' : 'a';
    return s;
  };
  for (int round = 0; round < 3200; ++round) {
    const bool long_round = round >= 3000;
    const std::string text = long_round ? text_of(2000 + random() % 2000, 200) : text_of(random() % 40, 2);
    const std::string needle = long_round ? text_of(100 + random() % 300, 150) : text_of(random() % 6, 2);
    const std::size_t at = random() % (text.size() + 2);
    ASSERT_EQ(find_text(text, needle, at), std::string_view(text).find(needle, at)) << text << " / " << needle;
    const std::size_t end = std::min(at, text.size());
    const std::size_t reference =
        needle.size() > end ? std::string_view::npos : std::string_view(text).rfind(needle, end - needle.size());
    ASSERT_EQ(rfind_text(text, needle, at), reference) << text << " / " << needle << " end " << at;
  }
}

// Long needles that keep almost matching send the search on past the plain scan;
// the answers must not change.
TEST(TextSearch, NearMissesOfLongNeedlesAreFoundExactly) {
  const std::string needle = std::string(300, 'a') + "b";
  const std::string reversed = "b" + std::string(300, 'a');
  std::string text(20000, 'a');
  EXPECT_EQ(find_text(text, needle), kTextNotFound);
  EXPECT_EQ(rfind_text(text, reversed, text.size()), kTextNotFound);
  text.replace(15000, needle.size(), needle);
  EXPECT_EQ(find_text(text, needle), 15000u);
  EXPECT_EQ(find_text(text, needle, 15001), kTextNotFound);
  std::string back(20000, 'a');
  back.replace(3000, reversed.size(), reversed);
  EXPECT_EQ(rfind_text(back, reversed, back.size()), 3000u);
  EXPECT_EQ(rfind_text(back, reversed, 3000 + reversed.size() - 1), kTextNotFound);
  EXPECT_EQ(find_text("abc", "", 3), 3u);
  EXPECT_EQ(find_text("abc", "", 4), kTextNotFound);
  EXPECT_EQ(rfind_text("abc", "", 9), 3u);
}

}  // namespace
}  // namespace tavlo_script::detail
