#include "platform/memory/large_page_pieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace tavlo_memory {
namespace {

TEST(LargePagePieces, SmallBlocksShareAPageAndComeBackForTheNextTaker) {
  LargePagePieces pieces;
  std::uint64_t granted = 0;
  void* first = pieces.take(4096, &granted);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(granted, LargePagePieces::kPiece);
  void* second = pieces.take(LargePagePieces::kPiece, &granted);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pieces.pages(), 1u);
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  EXPECT_EQ(a / kLargePage, b / kLargePage);  // halves of one page
  EXPECT_EQ(a > b ? a - b : b - a, LargePagePieces::kPiece);
  std::memset(first, 1, LargePagePieces::kPiece);
  std::memset(second, 2, LargePagePieces::kPiece);

  pieces.give(first, LargePagePieces::kPiece);
  EXPECT_EQ(pieces.take(100, &granted), first);
  void* third = pieces.take(1, &granted);
  EXPECT_EQ(pieces.pages(), 2u);
  pieces.give(first, LargePagePieces::kPiece);
  pieces.give(second, LargePagePieces::kPiece);
  pieces.give(third, LargePagePieces::kPiece);
}

TEST(LargePagePieces, LargerBlocksAreWholePagesOfTheirOwn) {
  LargePagePieces pieces;
  std::uint64_t granted = 0;
  void* block = pieces.take(LargePagePieces::kPiece + 1, &granted);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(granted, kLargePage);
  EXPECT_EQ(pieces.pages(), 0u);
  std::memset(block, 3, static_cast<std::size_t>(granted));
  pieces.give(block, granted);
  EXPECT_EQ(pieces.take(0, &granted), nullptr);
  EXPECT_EQ(granted, 0u);
}

}  // namespace
}  // namespace tavlo_memory
