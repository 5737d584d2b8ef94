/*
 * Checks the rounding, alignment and refusals of takeLargePages on real mappings.
 */
#include "platform/memory/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace tavlo_memory {
namespace {

TEST(LargePages, BlocksAreWholeAlignedLargePagesEveryByteOfWhichIsUsable) {
  struct Case {
    std::uint64_t asked;
    std::uint64_t granted;
  };
  // Both sides of the rounding: 1 byte and exactly 2 MiB get one page, one byte more gets two.
  const Case cases[] = {{1, kLargePage}, {kLargePage, kLargePage}, {kLargePage + 1, 2 * kLargePage},
                        {5 * kLargePage - 7, 5 * kLargePage}};
  for (const Case& c : cases) {
    std::uint64_t granted = 1;
    void* block = takeLargePages(c.asked, &granted);
    ASSERT_NE(block, nullptr) << c.asked;
    EXPECT_EQ(granted, c.granted) << c.asked;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kLargePage, 0u) << c.asked;
    std::memset(block, 0x5A, static_cast<std::size_t>(granted));
    EXPECT_EQ(static_cast<unsigned char*>(block)[granted - 1], 0x5A);
    giveLargePages(block, granted);
  }
}

TEST(LargePages, NothingAndTheImpossibleAreRefused) {
  // The limit is 1 << 40. Without it, the all-ones size would wrap to 0 when rounded up.
  for (const std::uint64_t asked : {std::uint64_t{0}, std::uint64_t{1} << 50, ~std::uint64_t{0}}) {
    // Starts nonzero, so the 0 expected below must come from the call.
    std::uint64_t granted = 1;
    EXPECT_EQ(takeLargePages(asked, &granted), nullptr) << asked;
    EXPECT_EQ(granted, 0u) << asked;
  }
  giveLargePages(nullptr, 0);
}

}  // namespace
}  // namespace tavlo_memory
