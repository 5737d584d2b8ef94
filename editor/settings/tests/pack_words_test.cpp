// Byte counts in words: each unit's range and the rounding at its edges.
#include <gtest/gtest.h>

#include "editor/settings/pack_words.h"

namespace tvu::packs {
namespace {

TEST(PackWords, SizeWordsPicksTheUnitByRange) {
  const struct {
    uint64_t bytes;
    const char* words;
  } cases[] = {
      {0, "0 B"},          {999, "999 B"},         {1000, "1.0 KB"},        {9949, "9.9 KB"},
      {9999, "10.0 KB"},   {10000, "10 KB"},       {999499, "999 KB"},      {999999, "1000 KB"},
      {1000000, "1.0 MB"}, {2500000, "2.5 MB"},    {uint64_t{5} << 40, "5497558.1 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(sizeWords(c.bytes), c.words) << c.bytes;
}

}  // namespace
}  // namespace tvu::packs
